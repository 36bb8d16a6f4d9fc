#pragma once

#include "app/KervDoc.h"
#include "graphics/core/TolvanGraphicsDataPlot.h"
#include "graphics/core/TolvanInputEditor.h"
#include "input/core/InputDialogs.h"

#include <QList>

#include <vector>

// A two-stage model for the graphical input: materials "Clay", "Sand" and
// "Gravel"; ground topped 10, 5 and 0 on both sides in stage 0; in stage 1
// ("Dig") the same, with left water points at 5 and 3. The document shows
// stage 1; its plot has been drawn once; the dialogs are scripted and the
// hints broadcast are recorded.
struct TolvanInputFixture
{
    TolvanInputFixture();

    KervData& Model() { return doc.ModelData(); }
    Pelix::Data::VekKervStage& Stage(int k) { return Model().m_stages[static_cast<std::size_t>(k)]; }
    std::vector<double> Tops(int stage, int side);
    std::vector<int> Materials(int stage, int side);
    std::vector<double> WaterLevels(int stage, int side);
    // Draws the plot on a recorder (sets its mapping).
    void Draw();

    // Results of one factor set and a generated seismic load.
    void AddResults();
    bool HasResults() const;
    // The next results question is answered Cancel.
    void CancelNextQuestion() { ui.m_queuedAnswers.append(IKervDocUIServices::Answer::Cancel); }

    // Mouse gestures at world points (display units).
    void Drag(QPointF from, QPointF to, TolvanInputEditMode mode);
    void Click(QPointF at, TolvanInputEditMode mode, bool shift = false);
    void RightClick(QPointF at, TolvanInputEditMode mode);

    SilentDocUIServices ui;
    CKervDoc doc{&ui};
    ScriptedInputDialogs dialogs;
    TolvanGraphicsDataPlot plot{doc};
    TolvanInputEditor editor{doc, plot, dialogs};
    QList<long> hints;
};
