/*
 * Turns mouse events in the plot into edits of the shown stage. A left press records the start
 * point, moves stretch a rubber band kept in the plot, and the release runs the edit of the
 * current mode, provided a band exists; a right press edits what is already there. Positions,
 * levels and the snap interval stay in display units until an edit divides them by a conversion
 * factor to store them. An edit works out its new value first, asks the results question next, and
 * changes the model after that.
 */
#include "graphics/core/TolvanInputEditor.h"

#include "app/KervDoc.h"
#include "graphics/core/TolvanGraphicsDataPlot.h"
#include "graphics/core/TolvanInputZones.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"

#include <cmath>

using namespace Pelix;
using namespace Pelix::Data;

TolvanInputEditor::TolvanInputEditor(CKervDoc& doc, TolvanGraphicsDataPlot& plot, IInputDialogs& dialogs,
                                     QObject* sender)
    : m_doc(doc), m_plot(plot), m_dialogs(dialogs), m_pSender(sender)
{
}

KervData& TolvanInputEditor::Model() const { return m_doc.ModelData(); }

int TolvanInputEditor::EditedStage() const { return m_plot.CurrentStage(); }

VekKervStage& TolvanInputEditor::ShownStage() const
{
    // The index is not checked here. Callers test HasStages first, or dispatch on mode None when
    // the model has no stage.
    return Model().m_stages[static_cast<std::size_t>(EditedStage())];
}

// The factor leads from stored to displayed values: multiply to show, divide to store.
double TolvanInputEditor::Conversion(int dimension) const { return Model().Units().Conversion(dimension); }

double TolvanInputEditor::ForcePerRunConversion() const
{
    // A force per run scales by both units. With a force factor of 2 and a length factor of 4 the
    // result is 0.5, so a stored 10 is shown as 5.
    return Conversion(Dimension::Force) / Conversion(Dimension::Length);
}

float TolvanInputEditor::Snapped(float value) const { return TolvanInputZones::SnapToInterval(value, m_fSnapInterval); }

// --- Mouse protocol -----------------------------------------------------------------

void TolvanInputEditor::UpdatePosition(QPointF world, bool inPlot)
{
    // Outside the plot the last position inside it stays, so a release beyond the edge still uses
    // a level from within the plot.
    if (!inPlot)
        return;
    m_fMouseX = static_cast<float>(world.x());
    m_fMouseLevel = static_cast<float>(world.y());
}

void TolvanInputEditor::Capture() { m_bCaptured = 1; }

void TolvanInputEditor::Release() { m_bCaptured = 0; }

void TolvanInputEditor::TrackMouse(QPointF world, bool inPlot)
{
    UpdatePosition(world, inPlot);
    // Leaving the plot or switching the mode off ends the capture on the next move. The read-out
    // is cleared once, at that moment, and not again on later moves.
    if (inPlot && m_nEditMode != TolvanInputEditMode::None) {
        Capture();
        m_sLevelText = QString::asprintf("%6.1f", m_fMouseLevel);
    } else if (m_bCaptured) {
        Release();
        m_sLevelText.clear();
    }
}

void TolvanInputEditor::OnMouseMove(QPointF world, bool inPlot, bool leftDown, bool shift)
{
    if (!m_bActive)
        return;
    TrackMouse(world, inPlot);
    // TrackMouse has to run first because it sets m_bCaptured for this very point. Once the drag
    // leaves the plot the band stays as last drawn. Shift draws no band, as a press with shift
    // deletes instead.
    if (leftDown && m_bCaptured && m_nEditMode != TolvanInputEditMode::None && !shift)
        DrawRubberBand(world);
}

bool TolvanInputEditor::HasRubberBand() const { return m_plot.m_rubber.has_value(); }

void TolvanInputEditor::DeleteRubberBand() { m_plot.m_rubber.reset(); }

void TolvanInputEditor::DrawRubberBand(QPointF end)
{
    // Kept as a field because AddSurcharge and AddStrut read the drag's end after the release.
    m_ptEnd = end;
    if (m_nEditMode == TolvanInputEditMode::Surcharges)
        m_ptEnd.setY(m_ptStart.y());   // a surcharge lies level
    // Without a band OnLButtonUp returns early, so dig/fill acts on the right press and not on the
    // left release.
    if (m_nEditMode == TolvanInputEditMode::None || m_nEditMode == TolvanInputEditMode::DigFill) {
        DeleteRubberBand();
        return;
    }
    m_plot.m_rubber = TolvanRubberBand{m_nEditMode, m_ptStart, m_ptEnd};
}

void TolvanInputEditor::ClearSelection()
{
    m_sSelectionFrom = QStringLiteral(" ");
    m_sSelectionTo = QStringLiteral(" ");
}

bool TolvanInputEditor::HasStages() const { return !Model().m_stages.empty(); }

void TolvanInputEditor::OnLButtonDown(QPointF world, bool inPlot, bool shift)
{
    UpdatePosition(world, inPlot);
    if (!HasStages())
        return;
    switch (m_nEditMode) {
    case TolvanInputEditMode::None:
        return;
    case TolvanInputEditMode::SoilZones:
    case TolvanInputEditMode::DigFill:
        // A pick: the snapped level is marked and shown, the side kept.
        m_ptStart = world;
        m_fSnappedLevel = Snapped(m_fMouseLevel);
        // Both texts are blanked before the first is filled, so no older second level stays beside
        // the new pick.
        ClearSelection();
        m_plot.m_fMarkLevel = m_fSnappedLevel;
        m_sSelectionFrom = QString::asprintf("%.2f", m_fSnappedLevel);
        // An x of exactly 0 counts as the right side here.
        m_bLeftSide = m_fMouseX < 0.0f;
        // The unsnapped level is kept so that AddSoilZone can measure how far the drag went. No
        // band is drawn yet: a zone is added only if a move with the button held follows this
        // press.
        m_fPressLevel = m_fMouseLevel;
        return;
    default:
        break;
    }
    // A press with shift deletes at once and starts no drag. Surcharges have no such deletion, so
    // there it does nothing.
    if (shift) {
        if (m_nEditMode == TolvanInputEditMode::Water)
            DeleteWaterPoint();
        else if (m_nEditMode == TolvanInputEditMode::Struts)
            DeleteStrut();
        return;
    }
    m_ptStart = world;
    Capture();
    if (HasRubberBand())
        return;
    // Struts and water points get their band at the press, so a click without a drag is enough for
    // the release to act. A surcharge needs a drag, as its width comes from it. The strut's first
    // band is a quarter of xmax long: with xmax 8, a press at x 1 draws to x 3.
    if (m_nEditMode == TolvanInputEditMode::Struts)
        DrawRubberBand(QPointF(m_ptStart.x() + 0.25 * m_plot.Mapping().Extents().xmax, m_ptStart.y()));
    else if (m_nEditMode == TolvanInputEditMode::Water)
        DrawRubberBand(m_ptStart);
}

void TolvanInputEditor::OnLButtonUp(QPointF world, bool inPlot)
{
    UpdatePosition(world, inPlot);
    // A surcharge press captures without drawing a band, so a plain click must give up the capture
    // before the return below.
    if (m_nEditMode == TolvanInputEditMode::Surcharges && m_bCaptured)
        Release();
    if (!HasRubberBand())
        return;
    // A model without stages is handled as mode None: no edit indexes a stage, yet the band is
    // still removed.
    switch (HasStages() ? m_nEditMode : TolvanInputEditMode::None) {
    case TolvanInputEditMode::SoilZones: AddSoilZone(); break;
    case TolvanInputEditMode::Water: AddOrEditWaterPoint(); break;
    case TolvanInputEditMode::Surcharges: AddSurcharge(); break;
    case TolvanInputEditMode::Struts: AddStrut(); break;
    default: break;
    }
    // Reached after a cancelled dialog too, so no band outlives its drag.
    Release();
    DeleteRubberBand();
}

void TolvanInputEditor::OnRButtonDown(QPointF world, bool inPlot)
{
    UpdatePosition(world, inPlot);
    Release();
    // EditZoneMaterial looks up its zone from this unsnapped mark and DigFill takes its side from
    // m_bLeftSide, so both are set before the dispatch.
    m_plot.m_fMarkLevel = m_fMouseLevel;
    m_bLeftSide = m_fMouseX < 0.0f;
    switch (HasStages() ? m_nEditMode : TolvanInputEditMode::None) {
    case TolvanInputEditMode::SoilZones: EditZoneMaterial(); break;
    case TolvanInputEditMode::Water: EditWaterPoint(); break;
    case TolvanInputEditMode::DigFill: DigFill(); break;
    default: break;
    }
    // Sent even when the edit was cancelled. DigFill sets just the modified flag and relies on
    // this broadcast to refresh the views.
    m_doc.UpdateViewsAndGateway(nullptr, UpdateHint::NodeDataChanged);
}

void TolvanInputEditor::OnActivateView(bool active)
{
    m_bActive = active ? 1 : 0;
    Release();
}

// --- Commands -----------------------------------------------------------------------

void TolvanInputEditor::ToggleMode(TolvanInputEditMode mode)
{
    m_nEditMode = m_nEditMode == mode ? TolvanInputEditMode::None : mode;
}

bool TolvanInputEditor::CanDigFill() const
{
    if (m_doc.m_nCurrentStage == 0 || !HasStages())
        return false;
    const VekKervStage& stage = ShownStage();
    return !stage.m_vLeftLayers.empty() && !stage.m_vRightLayers.empty();
}

void TolvanInputEditor::OnProblemRange()
{
    // The dialog proposes the current extents, so they are worked out afresh before being read.
    m_plot.CalcExtents();
    ParamsValues range;
    range.m_fMaxLevel = static_cast<float>(m_plot.m_extents.ymax);
    range.m_fMinLevel = static_cast<float>(m_plot.m_extents.ymin);
    range.m_fSnapInterval = m_fSnapInterval;
    if (!m_dialogs.RunParams(range))
        return;
    // An interval that is zero, negative or not a number leaves the old one in force, while the
    // levels below are still taken over.
    if (range.m_fSnapInterval > 0.0f)
        m_fSnapInterval = range.m_fSnapInterval;
    // The dialog's levels are display units, the document's are stored units: with a factor of 2,
    // a top of 30 is stored as 15.
    const double conv = Conversion(Dimension::Length);
    m_doc.m_fProblemBottom = static_cast<float>(range.m_fMinLevel / conv);
    m_doc.m_fProblemTop = static_cast<float>(range.m_fMaxLevel / conv);
}

// --- Changes ------------------------------------------------------------------------

bool TolvanInputEditor::ConfirmResultsDeletion() { return m_doc.ConfirmAndDeleteResults(true, false, false, true); }

void TolvanInputEditor::AfterChange(bool fromThisView)
{
    m_doc.SetModifiedFlag();
    m_doc.UpdateViewsAndGateway(fromThisView ? m_pSender : nullptr, UpdateHint::NodeDataChanged);
}

// --- Soil zones and dig/fill --------------------------------------------------------

QStringList TolvanInputEditor::MaterialChoices() const
{
    // With "None" as entry 0, an entry's index is the material number counted from 1; the second
    // material is entry 2.
    QStringList names{QStringLiteral("None")};
    for (const VekKervMaterial& material : Model().m_materials)
        names << material.Name();
    return names;
}

void TolvanInputEditor::AddSoilZone()
{
    // A drag of more than two snap intervals is not a pick.
    if (std::fabs(m_fPressLevel - m_fMouseLevel) > 2.0f * m_fSnapInterval)
        return;
    // The zone starts at the level of the release, not at that of the press.
    m_fSnappedLevel = Snapped(m_fMouseLevel);
    SoilValues soil;
    soil.m_sPrompt = QStringLiteral("Material for new soil zone:");
    soil.m_entries = MaterialChoices();
    // The results question comes last in the chain, so a cancelled dialog or an index outside the
    // list deletes nothing.
    if (!m_dialogs.RunSoilDlg(soil) || soil.m_nIndex < 0 || soil.m_nIndex >= soil.m_entries.size() ||
        !ConfirmResultsDeletion())
        return;
    std::vector<VekLayer>& zones = ShownStage().Layers(m_bLeftSide ? 0 : 1);
    const double top = static_cast<float>(m_fSnappedLevel / Conversion(Dimension::Length));
    // Keeps the zones top first: with tops at 5 and 2, a new top of 3 goes to index 1.
    zones.insert(zones.begin() + TolvanInputZones::InsertPosition(zones, top), VekLayer(top, soil.m_nIndex));
    AfterChange(false);
}

void TolvanInputEditor::EditZoneMaterial()
{
    const bool left = m_fMouseX < 0.0f;
    const int side = left ? 0 : 1;
    const std::vector<VekLayer>& zones = ShownStage().Layers(side);
    const int zone = TolvanInputZones::ZoneAtOrAbove(zones, m_plot.m_fMarkLevel, Conversion(Dimension::Length));
    SoilValues soil;
    soil.m_sPrompt =
        left ? QStringLiteral("LEFT material for this soil zone:") : QStringLiteral("RIGHT material for this soil zone:");
    soil.m_entries = MaterialChoices();
    // With no zone at or above the mark "None" is proposed, and a valid answer then changes
    // nothing.
    soil.m_nIndex = zone >= 0 ? zones[static_cast<std::size_t>(zone)].GetMaterial() : 0;
    if (!m_dialogs.RunSoilDlg(soil))
        return;
    const int material = soil.m_nIndex;
    // Entry 0 is refused here, so a zone cannot be set to "None" by this edit.
    if (material < 1 || material > static_cast<int>(Model().m_materials.size())) {
        m_doc.UI().MessageBox(QStringLiteral("Invalid material:changes ignored"));
    } else if (zone >= 0 && zones[static_cast<std::size_t>(zone)].GetMaterial() != material &&
               ConfirmResultsDeletion()) {
        // The list is fetched again and the index checked once more, so the write does not depend
        // on the question having left the zones alone.
        std::vector<VekLayer>& edited = ShownStage().Layers(side);
        if (zone < static_cast<int>(edited.size())) {
            edited[static_cast<std::size_t>(zone)].SetMaterial(material);
            m_doc.MergeRepeatedSoilZones(EditedStage(), left);
            AfterChange(false);
        }
    }
    // Reached after an answer, valid or not; a cancelled dialog has returned above and keeps the
    // mark.
    m_plot.m_fMarkLevel = TolvanGraphicsDataPlot::c_fNoMark;
    ClearSelection();
}

void TolvanInputEditor::DigFill()
{
    LevelValues level;
    level.m_nDigFill = 1;
    level.m_fLevel = Snapped(m_fMouseLevel);   // proposed: the clicked level
    level.m_sPrompt = QStringLiteral("Excavate/fill to level") + Model().Units().Label(Dimension::Length, true, false);
    if (!m_dialogs.RunLevelDlg(level))
        return;
    const int side = m_bLeftSide ? 0 : 1;
    // Worked out on a copy, so a dig that changes nothing asks no question and a refusal leaves
    // the stage as it was.
    std::vector<VekLayer> zones = ShownStage().Layers(side);
    if (!TolvanInputZones::DigFill(zones, level.m_fLevel / Conversion(Dimension::Length)) || !ConfirmResultsDeletion())
        return;
    ShownStage().Layers(side) = std::move(zones);
    // No broadcast here, as OnRButtonDown sends one after this returns.
    m_doc.SetModifiedFlag();
}
