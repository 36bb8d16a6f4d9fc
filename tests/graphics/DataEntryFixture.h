#pragma once

#include "app/KervDoc.h"
#include "graphics/core/DataEntryEditor.h"
#include "graphics/core/DataEntryPlot.h"
#include "input/core/InputDialogs.h"

#include <QObject>

#include <vector>

// A surcharge at 10 m from stage 0 on, side 0 left, offset -1 for the whole
// side, pressure in Pa.
Pelix::Data::VekSurcharge SurchargeStrip(int side, double offset, double width, double pressure = 10000.0);

// A manual-node model for the data-entry view: materials "Clay" (drained)
// and "Silt" (undrained), three stages of the nodes given (top first;
// default 10, 8, 5 and 0 m, EI 1e5 but none at the bottom node, left zones
// 0 1 1 2 and right zones 1 1 2 2), left water at 6 m and 2 m. The editor
// answers through scripted dialogs; the document's questions through queued answers.

struct DataEntryModel
{
    explicit DataEntryModel(std::vector<double> levels = {10.0, 8.0, 5.0, 0.0});

    KervData& Model() { return doc.ModelData(); }
    Pelix::Data::VekKervStage& Stage(int s) { return Model().m_stages[static_cast<std::size_t>(s)]; }
    std::vector<double> Levels(int s);
    // Results that an edit must ask about before deleting.
    void AddResults();
    bool HasResults() const { return !doc.ModelData().m_setResults.empty(); }
    void Press(double x, double level, bool shift = false);
    void RightPress(double x, double level);
    // The update hints broadcast since the last call.
    QList<long> TakeHints();

    SilentDocUIServices ui;
    CKervDoc doc{&ui};
    ScriptedInputDialogs dialogs;
    DataEntryPlot plot{doc};
    DataEntryEditor editor{doc, plot, dialogs};
    QList<long> hints;
    QObject receiver;
};
