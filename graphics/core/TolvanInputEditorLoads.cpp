// The water, surcharge and strut edits of the graphical input.
#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "graphics/core/TolvanGraphicsDataPlot.h"
#include "graphics/core/TolvanInputEditor.h"
#include "graphics/core/TolvanInputZones.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Pelix;
using namespace Pelix::Data;

namespace {

// The start distance for a search without a practical limit. A point whose level is not a number
// is not found, since its distance compares as not smaller.
constexpr double c_anyDistance = 1e37;
// The right press edits only a point this near in level.
constexpr double c_editDistance = 99999.0;

// NaN is unequal to itself. With a plain comparison, water holding such a value would look changed
// and bring up the results question for nothing.
bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameWater(const VekGroundWater& a, const VekGroundWater& b)
{
    // The counts are compared first because std::equal below walks the second list for the length
    // of the first.
    if (a.GetUnitWeight() != b.GetUnitWeight() || a.NumPoints() != b.NumPoints())
        return false;
    return std::equal(a.m_vPoints.begin(), a.m_vPoints.end(), b.m_vPoints.begin(),
                      [](const VekGroundWater::Point& p, const VekGroundWater::Point& q) {
                          return SameValue(p.m_dX, q.m_dX) && SameValue(p.m_dLevel, q.m_dLevel) &&
                                 SameValue(p.m_dPressure, q.m_dPressure) && SameValue(p.m_dValue4, q.m_dValue4);
                      });
}

} // namespace

// --- Water ----------------------------------------------------------------------------

int TolvanInputEditor::NearestWaterPoint(const VekGroundWater& water, double start) const
{
    // Distances are taken in display units, like the mouse level.
    const double conv = Conversion(Dimension::Length);
    double nearest = start;
    int found = -1;
    for (int k = 0; k < water.NumPoints(); ++k) {
        const double distance = std::fabs(m_fMouseLevel - conv * water.m_vPoints[static_cast<std::size_t>(k)].m_dLevel);
        // Strictly smaller, so of two equally near points the first wins: with levels 4 and 2 and
        // the mouse at 3, index 0 is returned.
        if (distance < nearest) {
            nearest = distance;
            found = k;
        }
    }
    return found;
}

// The point must be a valid index. StoreWaterPoint is the way back, dividing by the same factors,
// and m_nAdd 0 marks an existing point where AddOrEditWaterPoint uses 1 for a new one.
PiezoValues TolvanInputEditor::ShownWaterPoint(const VekGroundWater& water, int point) const
{
    const VekGroundWater::Point& p = water.m_vPoints[static_cast<std::size_t>(point)];
    PiezoValues shown;
    shown.m_fLevel = static_cast<float>(Conversion(Dimension::Length) * p.m_dLevel);
    shown.m_fPressure = static_cast<float>(p.m_dPressure * Conversion(Dimension::Stress));
    shown.m_fUnitWeight = static_cast<float>(water.GetUnitWeight() * Conversion(Dimension::UnitWeight));
    shown.m_nAdd = 0;
    return shown;
}

void TolvanInputEditor::StoreWaterPoint(VekGroundWater& water, int point, const PiezoValues& shown) const
{
    VekGroundWater::Point& p = water.m_vPoints[static_cast<std::size_t>(point)];
    p.m_dLevel = static_cast<float>(shown.m_fLevel / Conversion(Dimension::Length));
    p.m_dPressure = static_cast<float>(shown.m_fPressure / Conversion(Dimension::Stress));
    // The unit weight belongs to the side's water as a whole, so editing one point changes it for
    // the others too. The point's m_dX and m_dValue4 are not touched here.
    water.SetUnitWeight(static_cast<float>(shown.m_fUnitWeight / Conversion(Dimension::UnitWeight)));
}

void TolvanInputEditor::ReplaceWater(int side, const VekGroundWater& water, bool fromThisView)
{
    // Callers pass an edited copy. Water that equals the stage's asks no question, and a refusal
    // leaves the stage untouched because the copy is assigned after it.
    if (SameWater(ShownStage().Water(side), water) || !ConfirmResultsDeletion())
        return;
    ShownStage().Water(side) = water;
    AfterChange(fromThisView);
}

void TolvanInputEditor::AddOrEditWaterPoint()
{
    if (m_fMouseX == 0.0f)
        return;   // on the wall: neither side
    const int side = m_fMouseX < 0.0f ? 0 : 1;
    VekGroundWater water = ShownStage().Water(side);
    m_fSnappedLevel = Snapped(m_fMouseLevel);
    PiezoValues values;
    values.m_fLevel = m_fSnappedLevel;
    values.m_fPressure = 0.0f;
    // The proposal is in stored units and is converted for the dialog like the other values.
    values.m_fUnitWeight =
        static_cast<float>(FieldRules::ProposedWaterUnitWeight(water, Model().Units()) * Conversion(Dimension::UnitWeight));
    values.m_nAdd = 1;
    // A release within a snap interval of a point edits it.
    int point = NearestWaterPoint(water, c_anyDistance);
    // Measured from the raw release level, not the snapped one. With an interval of 0.1 and a
    // point at 3.00, a release at 3.07 edits that point and one at 3.12 adds another.
    if (point >= 0 && std::fabs(m_fMouseLevel - Conversion(Dimension::Length) *
                                                    water.m_vPoints[static_cast<std::size_t>(point)].m_dLevel) <
                          m_fSnapInterval)
        values = ShownWaterPoint(water, point);
    else
        point = -1;
    if (!m_dialogs.RunPiezoDlg(values))
        return;
    if (point < 0) {
        water.m_vPoints.emplace_back();
        point = water.NumPoints() - 1;
    } else {
        // An existing point starts over from a default one, so apart from the dialog's level and
        // pressure nothing of its old content remains. EditWaterPoint keeps the other fields
        // instead.
        water.m_vPoints[static_cast<std::size_t>(point)] = VekGroundWater::Point();
    }
    water.m_vPoints[static_cast<std::size_t>(point)].m_dValue4 = 0.0;
    StoreWaterPoint(water, point, values);
    // Sorting can move the point, so its index is not used after this.
    water.Sort();
    ReplaceWater(side, water, true);
}

void TolvanInputEditor::EditWaterPoint()
{
    // On the wall the press belongs to neither side.
    if (m_fMouseX == 0.0f)
        return;
    const int side = m_fMouseX < 0.0f ? 0 : 1;
    VekGroundWater water = ShownStage().Water(side);
    const int point = NearestWaterPoint(water, c_editDistance);
    if (point < 0)
        return;
    PiezoValues values = ShownWaterPoint(water, point);
    if (!m_dialogs.RunPiezoDlg(values))
        return;
    StoreWaterPoint(water, point, values);
    water.Sort();   // a level moved past a neighbour keeps the points in level order
    ReplaceWater(side, water, false);
}

// Deletes without a dialog; the results question in ReplaceWater is the one chance to refuse. An x
// of 0 counts as the right side here, unlike when adding a point.
void TolvanInputEditor::DeleteWaterPoint()
{
    const int side = m_fMouseX < 0.0f ? 0 : 1;
    VekGroundWater water = ShownStage().Water(side);
    const int point = NearestWaterPoint(water, c_anyDistance);
    if (point < 0)
        return;
    water.m_vPoints.erase(water.m_vPoints.begin() + point);
    // Dropped before the question, so the band goes even if the deletion is refused.
    DeleteRubberBand();
    ReplaceWater(side, water, true);
}

// --- Surcharges -------------------------------------------------------------------------

void TolvanInputEditor::AddSurcharge()
{
    LoadValues load;
    load.m_sPrompt = QStringLiteral("Pressure ") + Model().Units().Label(Dimension::Stress, true, false);
    if (!m_dialogs.RunLoadPopup(load))
        return;
    // The smaller x goes first, so the direction of the drag does not matter.
    const float a = static_cast<float>(std::min(m_ptStart.x(), m_ptEnd.x()));
    const float b = static_cast<float>(std::max(m_ptStart.x(), m_ptEnd.x()));
    const float s = m_fSnapInterval;
    bool left = false;
    // An end may overshoot the wall by less than one snap interval. With an interval of 0.1, a
    // drag from -3 to 0.05 is left, one from -0.05 to 4 is right, and one from -1 to 2 is refused
    // with the message. Two ends both below the interval count as left.
    if (s > a && s > b) {
        left = true;
    } else if (!(b > s && a > -s)) {
        m_doc.UI().MessageBox(QStringLiteral("Kerv cannot decide whether load is at left or right.\n"
                                             "Please redraw or enter it into the table instead!"));
        return;
    }
    const double conv = Conversion(Dimension::Length);
    m_fSnappedLevel = Snapped(m_fMouseLevel);
    VekSurcharge surcharge;
    surcharge.SetLoadSide(left ? 0 : 1);
    surcharge.SetStageIn(EditedStage());
    surcharge.SetLevelLoad(static_cast<float>(m_fSnappedLevel / conv));
    surcharge.SetVertLoadIntensity(static_cast<float>(load.m_fLoad / Conversion(Dimension::Stress)));
    // The end nearer the wall decides: within two snap intervals the load covers the whole side.
    const float nearEnd = std::fabs(left ? b : a);
    // With an interval of 0.1, a drag from 0.15 to 4 becomes a uniform load, for which offset and
    // width are set to -1. One from 1.02 to 4.0 becomes a strip with offset 1.0 and width 3.0
    // before conversion.
    if (nearEnd < 2.0f * s) {
        surcharge.SetIsUniformLoad(1);
        surcharge.SetOffsetLoad(-1.0);
        surcharge.SetWidthLoad(-1.0);
    } else {
        surcharge.SetIsUniformLoad(0);
        surcharge.SetOffsetLoad(static_cast<float>(Snapped(nearEnd) / conv));
        surcharge.SetWidthLoad(static_cast<float>(Snapped(b - a) / conv));
        // The drawing asks no Ks: a drawn strip pushes with the full elastic
        // stress on an unyielding wall, which the surcharge table can change.
        surcharge.m_dKs = 1.0;
    }
    // The surcharge is complete but still local, so a refusal simply drops it.
    if (!ConfirmResultsDeletion())
        return;
    Model().m_surcharges.push_back(surcharge);
    AfterChange(true);
}

// --- Struts ---------------------------------------------------------------------------

void TolvanInputEditor::AddStrut()
{
    StrutValues force;
    force.m_sPrompt = QStringLiteral("Strut force [%1/%2]:")
                          .arg(Model().Units().Label(Dimension::Force, false, false),
                               Model().Units().Label(Dimension::Length, false, false));
    if (!m_dialogs.RunStrutPopup(force))
        return;
    // The higher end of the drag counts: from 3.2 up to 3.8 the strut goes in at 3.8.
    m_fSnappedLevel = Snapped(static_cast<float>(std::max(m_ptStart.y(), m_ptEnd.y())));
    VekKervStrut strut;
    strut.SetLevelStrut(static_cast<float>(m_fSnappedLevel / Conversion(Dimension::Length)));
    // The force was entered per run, so it is divided by the combined force and length factor.
    strut.SetHorizontalForce(static_cast<float>(force.m_fForce / ForcePerRunConversion()));
    strut.SetStageIn(EditedStage());
    if (!ConfirmResultsDeletion())
        return;
    Model().m_struts.push_back(strut);
    AfterChange(true);
}

void TolvanInputEditor::DeleteStrut()
{
    const double conv = Conversion(Dimension::Length);
    // A reference to the model's live list, which holds the struts of the whole model and not just
    // those of this stage.
    const auto& struts = Model().m_struts;
    const int stage = EditedStage();
    double nearest = c_anyDistance;
    int found = -1;
    for (int k = 0; k < static_cast<int>(struts.size()); ++k) {
        const VekKervStrut& strut = struts[static_cast<std::size_t>(k)];
        const double distance = std::fabs(m_fMouseLevel - conv * strut.GetLevelStrut());
        // Struts not shown at this stage are passed over, so a hidden one cannot be deleted by
        // being nearer.
        if (m_plot.IsStrutShown(strut, stage) && distance < nearest) {
            nearest = distance;
            found = k;
        }
    }
    // The index is compared with the list's size again after the question, before it is used to
    // erase.
    if (found < 0 || !ConfirmResultsDeletion() || found >= static_cast<int>(struts.size()))
        return;
    Model().m_struts.erase(Model().m_struts.begin() + found);
    DeleteRubberBand();
    AfterChange(true);
}
