#pragma once

#include "graphics/core/TolvanInputEditMode.h"
#include "input/core/InputDialogs.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

class CKervDoc;
class KervData;
class QObject;
class TolvanGraphicsDataPlot;
namespace Pelix::Data {
class VekGroundWater;
class VekKervStage;
} // namespace Pelix::Data

// What the mouse means in the "Graphical input" view, without its window:
// tracking and the pane's read-out, the left press, drag and release, the
// right press, the edit modes' changes to the model and the results
// question before them. Points are world points (display units, x 0 at the
// wall and negative on the left, levels up). Every edit asks its dialog
// first and deletes the results only for a real, confirmed change.
class TolvanInputEditor
{
public:
    // sender: the view, named as the sender of the hints it broadcasts.
    TolvanInputEditor(CKervDoc& doc, TolvanGraphicsDataPlot& plot, IInputDialogs& dialogs,
                      QObject* sender = nullptr);

    // --- Mouse -------------------------------------------------------------------
    // inPlot: the point lies inside the plot area; leftDown: the left button is held.
    void OnMouseMove(QPointF world, bool inPlot, bool leftDown, bool shift);
    void OnLButtonDown(QPointF world, bool inPlot, bool shift);
    void OnLButtonUp(QPointF world, bool inPlot);
    void OnRButtonDown(QPointF world, bool inPlot);
    // Activation of the view (either way) releases the mouse.
    void OnActivateView(bool active);

    // --- Commands ----------------------------------------------------------------
    // A mode's command: the mode becomes None when it is on, else that mode.
    void ToggleMode(TolvanInputEditMode mode);
    // Dig/fill is offered after stage 0 while the stage has zones on both sides.
    bool CanDigFill() const;
    // Asks the problem range and snap interval; no hint, not a modification.
    void OnProblemRange();

    // --- Fields ------------------------------------------------------------------
    TolvanInputEditMode m_nEditMode = TolvanInputEditMode::None;
    float m_fSnapInterval = 0.1f;
    float m_fSnappedLevel = 0.0f;
    float m_fPressLevel = 0.0f;
    float m_fMouseX = 0.0f;
    float m_fMouseLevel = 0.0f;
    int m_bActive = 1;
    int m_bLeftSide = 0;
    int m_bCaptured = 0;
    QPointF m_ptStart;   // the drag's start
    QPointF m_ptEnd;     // its end so far
    // The pane's read-out: the level under the mouse and the picked level.
    QString m_sLevelText;
    QString m_sSelectionFrom;
    QString m_sSelectionTo;

private:
    KervData& Model() const;
    Pelix::Data::VekKervStage& ShownStage() const;
    double Conversion(int dimension) const;
    // Force per run as shown: force unit over length unit.
    double ForcePerRunConversion() const;
    float Snapped(float value) const;

    // Whether the model has a stage to edit (an unreadable file leaves none).
    bool HasStages() const;
    int EditedStage() const;
    // The mouse position of an event inside the plot area.
    void UpdatePosition(QPointF world, bool inPlot);
    void TrackMouse(QPointF world, bool inPlot);
    void Capture();
    void Release();
    void ClearSelection();
    // The rubber band of the mode from the drag's start to a point.
    void DrawRubberBand(QPointF end);
    bool HasRubberBand() const;
    void DeleteRubberBand();

    // Deletes the results when there are any and the user agrees; false
    // (nothing changed) after a Cancel.
    bool ConfirmResultsDeletion();
    // The document modified and the views told (sender: this view or none).
    void AfterChange(bool fromThisView);

    // Soil zones and dig/fill.
    QStringList MaterialChoices() const;
    void AddSoilZone();
    void EditZoneMaterial();
    void DigFill();
    // Water, surcharges and struts.
    void AddOrEditWaterPoint();
    void EditWaterPoint();
    void DeleteWaterPoint();
    void AddSurcharge();
    void AddStrut();
    void DeleteStrut();
    // The side's water point nearest in level to the mouse, searched from
    // start (a distance); -1 when none is nearer.
    int NearestWaterPoint(const Pelix::Data::VekGroundWater& water, double start) const;
    // The point (and the unit weight) in display units for "Water data".
    PiezoValues ShownWaterPoint(const Pelix::Data::VekGroundWater& water, int point) const;
    // Stores the dialog's answer in the point (level and pressure) and the unit weight.
    void StoreWaterPoint(Pelix::Data::VekGroundWater& water, int point, const PiezoValues& shown) const;
    // Replaces the shown stage's water of a side after the results question.
    void ReplaceWater(int side, const Pelix::Data::VekGroundWater& water, bool fromThisView);

    CKervDoc& m_doc;
    TolvanGraphicsDataPlot& m_plot;
    IInputDialogs& m_dialogs;
    QObject* m_pSender;
};
