#pragma once

#include "calc/CKervPrefData.h"
#include "reports/core/OutputSelection.h"

#include <QString>

#include <functional>

class CKervDoc;
class KervData;

namespace Pelix::Data {
class CPrefData;
class CUnit;
} // namespace Pelix::Data

// Where a report's messages to the user go (a warning shown once per
// report by the window, the log under automation; tests record them).
class IReportMessages
{
public:
    virtual ~IReportMessages() = default;
    virtual void ReportMessage(const QString& text) = 0;
};

// What a report is written from: the model, the result set shown, the
// output selection, the job notes, the unit set, the preferences (number
// formats) and the message sink. Nothing here needs a window.
struct ReportContext
{
    KervData* model = nullptr;
    int resultSet = 0;
    OutputSelection selection;
    QString notes;
    const Pelix::Data::CUnit* units = nullptr;
    const Pelix::Data::CPrefData* prefs = nullptr;
    IReportMessages* messages = nullptr;
    bool automation = false;
    // Whether a kind of stage data (StageDataKind) of a stage differs from
    // the stage before; none: never.
    std::function<bool(int stage, int kind)> stageDataChanged;

    // The context of a document: its model, current result set, selection,
    // notes, units and automation mode.
    static ReportContext Of(CKervDoc& doc, const Pelix::Data::CPrefData& prefs, IReportMessages* messages);
};

// The view's state that the Output report reads and writes.
struct ReportViewState
{
    int summary = 1; // 1 while the frame's "Summary" tab is selected
};

// The program's preferences as stored in the application profile.
CKervPrefData StoredPreferences();
