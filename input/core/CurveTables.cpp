/*
 * Shows curve points as rows of two numbers, for the curve editor's edited curve and for the
 * external data curves. Rows count from 1 and points from 0, so a point is found at rec - 1 and a
 * rec below 1 names none. The first table changes the editor's copy, has it written back to the
 * list and drops nodes and seismic loads before a change; the second works directly on the model's
 * curves.
 */
#include "input/core/CurveTables.h"

#include "app/KervDoc.h"
#include "input/core/CurveEditor.h"

#include <algorithm>
#include <limits>

using namespace Pelix;
using Pelix::Data::VekCurve;

namespace {

// A new point: its values unset.
VekCurve::Point UnsetPoint()
{
    VekCurve::Point point;
    // Not-a-number marks a coordinate as unset, which keeps a new row apart from a real point at
    // 0, 0.
    point.m_dX = point.m_dY = std::numeric_limits<double>::quiet_NaN();
    return point;
}

} // namespace

// --- Curve points -------------------------------------------------------------------------

CGraphDataTable::CGraphDataTable(CurveEditor& editor) : KervInputTable(editor.Document()), m_editor(editor) {}

void CGraphDataTable::DefineTable()
{
    Header(1, 3, 0, 0, {});
    Header(1, 1, 1, 2, "Coordinates");
    Header(2, 3, 1, 1, "d'd/H'");
    Header(2, 3, 2, 2, m_editor.IsKdFamily() ? "K*d" : "RF,G");
    AddFloatField(8, m_nDecimals, 'f', {});
    AddFloatField(8, m_nDecimals, 'f', {});
    SetUp(m_editor.IsKdFamily() ? "K*d Curves" : "Stiffness Curves", m_editor.EditCurve().NumPoints(), false, NoResults());
}

void CGraphDataTable::ReloadFields()
{
    // DefineTable reads this value, so it is set before the rebuild; nothing sets it back to 6
    // later.
    m_nDecimals = 4;
    Rebuild();
}

void CGraphDataTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const VekCurve::Point& point = m_editor.EditCurve().m_vPoints[static_cast<size_t>(rec - 1)];
    SetFieldValue(1, point.m_dX);
    SetFieldValue(2, point.m_dY);
}

void CGraphDataTable::AfterCurveChanged()
{
    // The change went into the editor's copy only; without this the list would keep the old points
    // and the next SelectCurve would bring them back.
    m_editor.StoreEditedCurve();
    MarkModified();
    m_doc.UI().RefreshExplorer(UpdateHint::KdCurvesChanged);
}

void CGraphDataTable::SaveRec(int rec)
{
    m_doc.DeleteNodes(false, false);
    Model().DeleteSeismicLoads();
    if (rec < 1)
        return;
    VekCurve::Point& point = m_editor.EditCurve().m_vPoints[static_cast<size_t>(rec - 1)];
    point.m_dX = FieldFloat(1);
    point.m_dY = FieldFloat(2);
    AfterCurveChanged();
}

void CGraphDataTable::ChangeRecs(int kind, int first, int last, int count)
{
    m_doc.DeleteNodes(false, false);
    Model().DeleteSeismicLoads();
    ChangeRecords(m_editor.EditCurve().m_vPoints, kind, first, last, count, UnsetPoint());
    AfterCurveChanged();
}

int CGraphDataTable::ValidateField(int /*rec*/, int field)
{
    return StringCheck(field, 1);
}

int CGraphDataTable::ValidateRec(int /*rec*/)
{
    // An unset coordinate is never stored.
    return StringCheck(1, 0) && StringCheck(2, 0) ? 1 : 0;
}

KervInputTable::UpdateAction CGraphDataTable::DoUpdateTableView(long hint)
{
    // SetUp is given NoResults(), so the table is also rebuilt when results appear or are dropped.
    return RebuildFor(hint, {UpdateHint::UnitsChanged, UpdateHint::AnalysisDone, UpdateHint::ResultsInvalidated});
}

// --- External data ------------------------------------------------------------------------

QString XYTable::TitleOf(int kind)
{
    switch (kind) {
    case 0:
        return "External data (displacem't)";
    case 1:
        return "External data (BM)";
    default:
        return "External data (pressure)";
    }
}

std::vector<VekCurve>& XYTable::Curves()
{
    // A kind above 2 reads the last family, which matches the default title.
    return Model().m_externalCurves[static_cast<size_t>(std::clamp(m_doc.m_nExternalDataKind, 0, 2))];
}

VekCurve& XYTable::ShownCurve()
{
    // Needs at least one curve: for an empty list the upper bound would be -1, below the lower
    // one, which std::clamp does not allow. DefineTable adds a curve to an empty list before it
    // calls this.
    return Curves()[static_cast<size_t>(std::clamp(GetPage(), 0, static_cast<int>(Curves().size()) - 1))];
}

void XYTable::AddCurve()
{
    VekCurve curve;
    curve.SetName(QString("Curve %1").arg(Curves().size() + 1));
    Curves().push_back(curve);
    MarkModified();
    Broadcast(UpdateHint::Refresh, true);
}

void XYTable::DefineTable()
{
    if (Curves().empty())
        AddCurve();
    for (const VekCurve& curve : Curves())
        AddPage(curve.Name());
    Header(1, 2, 0, 0, "Point");
    Header(1, 1, 1, 1, "Level");
    Header(2, 2, 1, 1, Label(Dimension::Length));
    Header(1, 1, 2, 2, "Value");
    Header(2, 2, 2, 2, {});
    AddFloatField(10, 2, 'f', {});
    AddFloatField(10, 2, 'f', {});
    SetUp(TitleOf(m_doc.m_nExternalDataKind), ShownCurve().NumPoints(), false, true, "Curve");
}

void XYTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const VekCurve::Point& point = ShownCurve().m_vPoints[static_cast<size_t>(rec - 1)];
    // The first value is the data value, the second the level.
    SetFieldValue(1, point.m_dY * D(Dimension::Length));
    // Only the level is converted; the value is shown and stored as it is. With a length factor of
    // 1, the point X = 12, Y = -3.5 gives -3.50 and 12.00.
    SetFieldValue(2, point.m_dX);
}

void XYTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    VekCurve::Point& point = ShownCurve().m_vPoints[static_cast<size_t>(rec - 1)];
    point.m_dY = StoredLength(FieldFloat(1));
    point.m_dX = FieldFloat(2);
    MarkModified();
    Broadcast(UpdateHint::Refresh, true);
}

void XYTable::ChangeRecs(int kind, int first, int last, int count)
{
    // Unlike the curve points above, external data leaves the nodes and seismic loads alone.
    ChangeRecords(ShownCurve().m_vPoints, kind, first, last, count, UnsetPoint());
    MarkModified();
}

int XYTable::ValidateField(int /*rec*/, int field)
{
    return StringCheck(field, 1);
}

int XYTable::ValidateRec(int /*rec*/)
{
    return StringCheck(1, 0) && StringCheck(2, 0) ? 1 : 0;
}

KervInputTable::UpdateAction XYTable::DoUpdateTableView(long hint)
{
    // SetUp gets true here in place of NoResults(), so results coming or going need no rebuild.
    return RebuildFor(hint, {UpdateHint::UnitsChanged});
}
