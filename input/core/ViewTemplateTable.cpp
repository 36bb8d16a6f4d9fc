/*
 * Shows the document's view templates as rows and writes edits back into the same vector.
 * DefineTable fixes the columns and the row count, then LoadRec and SaveRec copy one row each way,
 * reaching the four switch and maximum pairs through kQuantities. Rows count from 1 and vector
 * indexes from 0. A deletion runs from OnEditDelete through ValidateMove and ChangeRecs to
 * Rebuild, as the row count is set in DefineTable.
 */
#include "input/core/ViewTemplateTable.h"

#include "app/KervDoc.h"

#include <algorithm>

using Pelix::Data::VekKervTemplate;

namespace {

// The switch and maximum of one quantity, in column order.
struct QuantityColumns
{
    int VekKervTemplate::*m_show;
    double VekKervTemplate::*m_max;
};

// The order must match the titles in DefineTable: entry q feeds fields 2 + 2q and 3 + 2q, so
// shears (q = 3) use fields 8 and 9, just before the envelope field 10.
const QuantityColumns kQuantities[] = {
    {&VekKervTemplate::m_bShowTotalPressure, &VekKervTemplate::m_dMaxPressure},
    {&VekKervTemplate::m_bShowDisplacement, &VekKervTemplate::m_dMaxDisplacement},
    {&VekKervTemplate::m_bShowBending, &VekKervTemplate::m_dMaxMoment},
    {&VekKervTemplate::m_bShowShear, &VekKervTemplate::m_dMaxShear},
};

constexpr int kDescriptionField = 1;
constexpr int kEnvelopeField = 10;

// The "On?" field of quantity q (from 0), its "Max" field one further.
int SwitchField(int q) { return 2 + 2 * q; }

} // namespace

KervInputTable::UpdateAction ViewTemplateTable::DoUpdateTableView(long hint)
{
    return RebuildFor(hint, {UpdateHint::UnitsChanged, UpdateHint::PrintTemplates, UpdateHint::ViewTemplatesChanged});
}

void ViewTemplateTable::DefineTable()
{
    m_onChoices = {QStringLiteral("No"), QStringLiteral("Yes")};
    Header(1, 1, 0, 0, QStringLiteral("No. "));
    Header(1, 1, 1, 1, QStringLiteral("Description"));
    const char* titles[] = {"Pressures", "Displacement", "Moments", "Shears"};
    for (int q = 0; q < 4; ++q) {
        Header(1, 1, SwitchField(q), SwitchField(q) + 1, QString::fromLatin1(titles[q]));
        Header(2, 2, SwitchField(q), SwitchField(q), QStringLiteral("On?"));
        Header(2, 2, SwitchField(q) + 1, SwitchField(q) + 1, QStringLiteral("Max"));
    }
    Header(1, 1, kEnvelopeField, kEnvelopeField, QStringLiteral("Envelope"));
    Header(2, 2, kEnvelopeField, kEnvelopeField, QStringLiteral("On?"));

    SetFieldDefault(AddStringField(20, {}), QStringLiteral("Template #"));
    for (int q = 0; q < 4; ++q) {
        AddComboField(6, m_onChoices, {});
        AddFloatField(10, 6, 'g', {});
    }
    AddComboField(9, m_onChoices, {});

    const int count = static_cast<int>(m_doc.m_vTemplates.size());
    Pelix::CTableViewSetUp setUp;
    setUp.m_sTitle = QStringLiteral("View Templates");
    setUp.m_nRecords = count;
    // The maximum equals the present count, so the table has no room for a new row.
    setUp.m_nMaxRecords = count;
    SetUp(setUp);
}

void ViewTemplateTable::LoadRec(int rec)
{
    if (rec < 1 || rec > static_cast<int>(m_doc.m_vTemplates.size()))
        return;
    const VekKervTemplate& t = m_doc.m_vTemplates[static_cast<size_t>(rec - 1)];
    SetFieldValue(kDescriptionField, t.Name());
    for (int q = 0; q < 4; ++q) {
        // The choices count from 1 and the switches from 0: a stored 0 selects entry 1, "No", and
        // a stored 1 selects entry 2, "Yes". SaveRec takes the 1 off again.
        SetFieldInt(SwitchField(q), t.*kQuantities[q].m_show + 1);
        SetFieldValue(SwitchField(q) + 1, t.*kQuantities[q].m_max);
    }
    SetFieldInt(kEnvelopeField, t.m_bShowEnvelope + 1);
}

void ViewTemplateTable::SaveRec(int rec)
{
    if (rec < 1 || rec > static_cast<int>(m_doc.m_vTemplates.size()))
        return;
    VekKervTemplate& t = m_doc.m_vTemplates[static_cast<size_t>(rec - 1)];
    t.SetName(FieldText(kDescriptionField));
    for (int q = 0; q < 4; ++q) {
        t.*kQuantities[q].m_show = FieldInt(SwitchField(q)) - 1;
        t.*kQuantities[q].m_max = static_cast<double>(FieldFloat(SwitchField(q) + 1));
    }
    t.m_bShowEnvelope = FieldInt(kEnvelopeField) - 1;
    MarkModified();
}

void ViewTemplateTable::ChangeRecs(int kind, int first, int last, int /*count*/)
{
    if (kind != Pelix::RecDelete)
        return;
    auto& templates = m_doc.m_vTemplates;
    const int size = static_cast<int>(templates.size());
    // The range is clipped to the rows that exist, so deleting 4 to 9 of 5 templates removes 4 and
    // 5.
    first = std::max(first, 1);
    last = std::min(last, size);
    if (first > last)
        return;
    // The end of the erased range is exclusive, which is why last is used without subtracting 1:
    // rows 2 to 3 erase indexes 1 and 2.
    templates.erase(templates.begin() + (first - 1), templates.begin() + last);
    MarkModified();
}

bool ViewTemplateTable::OnEditDelete(int first, int last)
{
    // Only the first row must exist here; a last row beyond the end is cut back in ChangeRecs.
    if (!IsTableEditable() || first < 1 || last < first || first > RecordCount() ||
        ValidateMove(Pelix::RecDelete, first) == 0)
        return false;
    ChangeRecs(Pelix::RecDelete, first, last, last - first + 1);
    Rebuild();
    return true;
}

int ViewTemplateTable::ValidateMove(int kind, int /*rec*/)
{
    return kind == Pelix::RecDelete ? 1 : 0;
}
