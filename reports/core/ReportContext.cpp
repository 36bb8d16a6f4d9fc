/*
 * Collects what a report needs from the document and the stored preferences.
 */
#include "reports/core/ReportContext.h"

#include "app/KervDoc.h"

ReportContext ReportContext::Of(CKervDoc& doc, const Pelix::Data::CPrefData& prefs, IReportMessages* messages)
{
    // The selection and notes are copies, but the model, units, preferences and messages are
    // borrowed and the callback refers to the document, so all of these must outlive the context.
    ReportContext context;
    context.model = &doc.ModelData();
    context.resultSet = doc.m_nCurrentResultSet;
    context.selection = OutputSelection::Of(doc);
    context.notes = doc.ModelData().Titles().Notes();
    context.units = &doc.ModelData().Units();
    context.prefs = &prefs;
    context.messages = messages;
    context.automation = doc.AutomationMode();
    context.stageDataChanged = [&doc](int stage, int kind) { return doc.StageDataChanged(stage, kind); };
    return context;
}

CKervPrefData StoredPreferences()
{
    CKervPrefData prefs;
    prefs.RestoreFromRegistry();
    return prefs;
}
