/*
 * Edits soil layers as rows of top level and material, in two tables that treat order differently.
 * LayerTable works on one side of the current stage: it accepts levels in any order, then sorts
 * them, merges repeated materials and passes the result on to the stages that shared this soil.
 * CInitialSoilLevelsTable works on one side of a model's first stage and instead refuses a level
 * that is not below the layer above. Both show material reference n as combo entry n + 1, with
 * entry 1 for none.
 */
#include "input/core/LayerTable.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "platform/util/Level.h"

using namespace Pelix;
using Pelix::Data::VekLayer;

namespace {

const QString kNoMaterial = "Choose the layer's material (column \"Material\"); \"None\" for no soil.";

} // namespace

// --- Material layers ------------------------------------------------------------------

std::vector<VekLayer>& LayerTable::Layers()
{
    return CurrentStage().Layers(GetPage() == 0 ? 0 : 1);
}

void LayerTable::DefineTable()
{
    AddPage("Left");
    AddPage("Right");
    Header(1, 2, 0, 0, "Layer");
    Header(1, 1, 1, 1, "Level at top");
    Header(2, 2, 1, 1, Label(Dimension::Length));
    Header(1, 2, 2, 2, "Material");
    AddFloatField(10, 2, 'f', {});
    AddComboField(16, MaterialEntries(), {});
    SetUp("Material layers", static_cast<int>(Layers().size()), false, NoResults(), GetPage() == 0 ? "Left" : "Right");
}

void LayerTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    // Records count from 1, so record 1 is element 0. The record must exist, as only the lower
    // bound is tested above.
    const VekLayer& layer = Layers()[static_cast<size_t>(rec - 1)];
    SetFieldValue(1, layer.GetTopLevel() * D(Dimension::Length));
    SetFieldInt(2, layer.GetMaterial() + 1);
}

void LayerTable::SaveRec(int rec)
{
    m_doc.DeleteNodes(false, false);
    Model().DeleteSeismicLoads();
    // Read before the layer changes, because it marks how far the stages sharing the old soil
    // reach. Propagation uses it once the new values are in.
    const int limit = m_doc.NextStageWithChange(StageDataKind::SoilZones);
    VekLayer& layer = Layers()[static_cast<size_t>(rec - 1)];
    layer.SetTopLevel(StoredLength(FieldFloat(1)));
    layer.m_Material.SetRef(FieldInt(2) - 1);
    MarkModified();
    // While a paste runs every layer keeps its row, so that each pasted line
    // replaces the layer it was pasted over; the paste settles them at its end.
    if (IsPasting()) {
        // Each pasted row is still passed on to the later stages, but sorting, merging and the
        // notice wait for OnEditPaste.
        m_doc.PropagateStageData(StageDataKind::SoilZones, m_doc.m_nCurrentStage, limit);
        return;
    }
    const QString merged = SettleLayers(limit);
    AfterLayersChanged();
    // Told last, so the message appears over a table that already shows the merged layers.
    Tell(merged);
}

QString LayerTable::SettleLayers(int limit)
{
    std::vector<VekLayer>& layers = Layers();
    // Highest top level first: each position takes any later layer above it.
    for (size_t i = 0; i < layers.size(); ++i)
        for (size_t j = i + 1; j < layers.size(); ++j)
            if (layers[j].GetTopLevel() > layers[i].GetTopLevel())
                std::swap(layers[i], layers[j]);
    // A copy, because the merge changes the list in place and the notice needs the layers from
    // before it.
    const std::vector<VekLayer> sorted = layers;
    m_doc.MergeRepeatedSoilZones(m_doc.m_nCurrentStage, GetPage() == 0);
    // The stages that shared this stage's soil follow it, as they do for every kind of stage data.
    m_doc.PropagateStageData(StageDataKind::SoilZones, m_doc.m_nCurrentStage, limit);
    return MergedLayersNotice(sorted, Layers());
}

QString LayerTable::MergedLayersNotice(const std::vector<VekLayer>& sorted, const std::vector<VekLayer>& kept) const
{
    // The merge keeps the upper layer of each run of one material: a layer
    // that is gone became part of the last one kept above it.
    std::vector<QStringList> levels(kept.size());
    // Counts the kept layers met so far, so next - 1 is the one that takes in a missing layer.
    // Take Sand at 10, Sand at 8 and Clay at 5, with 10 and 5 kept: 10 and 8 are listed under the
    // first, 5 under the second.
    size_t next = 0;
    for (const VekLayer& layer : sorted) {
        if (next < kept.size() && kept[next].GetTopLevel() == layer.GetTopLevel() &&
            kept[next].GetMaterial() == layer.GetMaterial())
            ++next;
        if (next > 0)
            levels[next - 1] << QString::number(layer.GetTopLevel() * D(Dimension::Length), 'f', 2) + ' ' +
                                    BareLabel(Dimension::Length);
    }
    const QStringList materials = MaterialEntries();
    QStringList notices;
    for (size_t k = 0; k < kept.size(); ++k) {
        QStringList merged = levels[k];
        // A single level means that nothing was merged into this layer.
        if (merged.size() < 2)
            continue;
        // Taken off for the "and" of the sentence: 10, 8 and 6 read as "10.00 m, 8.00 m and 6.00
        // m". The full list in levels still supplies the top level.
        const QString last = merged.takeLast();
        // One arg call fills all four places in a single pass, so a material name that contains a
        // percent sign and a digit is inserted unchanged.
        notices << QString("The layers at %1 and %2 have the same material (%3) and are merged into one layer from %4.")
                       .arg(merged.join(", "), last, materials.value(kept[k].GetMaterial()), levels[k].front());
    }
    return notices.join('\n');
}

void LayerTable::Tell(const QString& notice)
{
    if (!notice.isEmpty())
        Ask(notice, ITablePrompter::Buttons::Ok);
}

void LayerTable::ChangeRecs(int kind, int first, int last, int count)
{
    m_doc.DeleteNodes(false, false);
    Model().DeleteSeismicLoads();
    const int limit = m_doc.NextStageWithChange(StageDataKind::SoilZones);
    // Added layers are default ones and are not sorted or merged here; that happens when a row is
    // saved.
    ChangeRecords(Layers(), kind, first, last, count);
    m_doc.PropagateStageData(StageDataKind::SoilZones, m_doc.m_nCurrentStage, limit);
    MarkModified();
    // The explorer counts the layers.
    Broadcast(UpdateHint::Refresh, false);
}

void LayerTable::AfterLayersChanged()
{
    Broadcast(UpdateHint::Refresh, false);
    RegenerateTableView();
}

int LayerTable::ValidateField(int /*rec*/, int field)
{
    if (!IsPasting() && IsBlank(field)) {
        // Retry edits the cell again; Cancel gives up the edit (nothing blank is stored).
        return RefuseBlankField(field);
    }
    // A blank level gets this far only during a paste, and it passes here.
    return field != 1 || IsBlank(field) || RuleAccepts(1, FieldRules::Level, true) ? 1 : 0;
}

// Repeats the level check without messages and adds the material, so an incomplete row does not
// reach SaveRec.
int LayerTable::ValidateRec(int /*rec*/)
{
    // A new layer is stored once both its level and its material are chosen.
    if (StringCheck(1, 0) == 0 || !RuleAccepts(1, FieldRules::Level, false))
        return 0;
    return IsBlank(2) ? Refuse(kNoMaterial, false) : 1;
}

bool LayerTable::OnEditPaste(const QString& text, int rec, int field)
{
    // Taken before the first row is stored, as each saved row already changes this stage's soil.
    const int limit = m_doc.NextStageWithChange(StageDataKind::SoilZones);
    const bool pasted = Paste(text, rec, field);
    // Runs even when Paste reports a refusal, since rows stored before it still have to be sorted
    // and merged.
    const QString merged = SettleLayers(limit);
    AfterLayersChanged();
    Refresh();
    Tell(merged);
    return pasted;
}

KervInputTable::UpdateAction LayerTable::DoUpdateTableView(long hint)
{
    return RebuildFor(hint, {3, 5, 7, 42001, 42003, 42016, 42017, 42021, 42022, 257, 50161, 205020, 48913});
}

// --- Initial soil levels ----------------------------------------------------------------

CInitialSoilLevelsTable::CInitialSoilLevelsTable(int side, float minimumLevel, float maximumLevel)
    : m_nSide(side), m_fMinimumLevel(minimumLevel), m_fMaximumLevel(maximumLevel)
{
}

std::vector<VekLayer>& CInitialSoilLevelsTable::Layers()
{
    // Needs a model with at least one stage. DefineTable tests for both before it asks for the
    // layers.
    return m_pModel->m_stages.front().Layers(m_nSide);
}

double CInitialSoilLevelsTable::LengthConversion() const
{
    return m_pModel->Units().Conversion(Dimension::Length);
}

void CInitialSoilLevelsTable::DefineTable()
{
    Header(1, 2, 0, 0, {});
    Header(1, 2, 1, 1, "Level");
    Header(1, 2, 2, 2, "Material");
    const int level = AddFloatField(7, 2, 'f', {});
    SetFieldRange(level, m_fMinimumLevel, m_fMaximumLevel);
    QStringList entries{"None"};
    if (m_pModel)
        for (const auto& material : m_pModel->m_materials)
            entries << material.Name();
    AddComboField(11, entries, {});
    CTableViewSetUp setUp;
    // Without a model or a stage the table is empty and locked, which keeps the row methods away
    // from a missing layer list.
    setUp.m_nRecords = m_pModel && !m_pModel->m_stages.empty() ? static_cast<int>(Layers().size()) : 0;
    setUp.m_bEditable = m_pModel && !m_pModel->m_stages.empty();
    SetUp(setUp);
}

void CInitialSoilLevelsTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const VekLayer& layer = Layers()[static_cast<size_t>(rec - 1)];
    SetFieldValue(1, layer.GetTopLevel() * LengthConversion());
    SetFieldInt(2, layer.GetMaterial() + 1);
}

void CInitialSoilLevelsTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    VekLayer& layer = Layers()[static_cast<size_t>(rec - 1)];
    // Stored in single precision after conversion. Unlike LayerTable, nothing is sorted, merged or
    // passed to other stages, so the order rests on the checks below.
    layer.SetTopLevel(static_cast<float>(FieldFloat(1) / LengthConversion()));
    layer.m_Material.SetRef(FieldInt(2) - 1);
}

void CInitialSoilLevelsTable::ChangeRecs(int kind, int first, int last, int count)
{
    ChangeRecords(Layers(), kind, first, last, count);
}

bool CInitialSoilLevelsTable::LevelBelowLayerAbove(int rec, bool show)
{
    // The first row has no layer above it. With three layers, a new row 4 is compared with layer
    // 3, while row 5 has no stored neighbour and passes.
    if (rec < 2 || rec - 1 > static_cast<int>(Layers().size()))
        return true;
    const double above = Layers()[static_cast<size_t>(rec - 2)].GetTopLevel();
    // The typed level is converted back first, so both sides are in stored units.
    if (Pelix::BelowLevel(FieldFloat(1) / LengthConversion(), above))
        return true;
    return RefuseField(1, "Coordinates must be entered in \norder of decreasing x", show) != 0;
}

int CInitialSoilLevelsTable::ValidateField(int rec, int field)
{
    // A blank cell is refused during a paste too, unlike in LayerTable.
    if (IsBlank(field))
        return RefuseBlankField(field);
    return field != 1 || LevelBelowLayerAbove(rec, true) ? 1 : 0;
}

int CInitialSoilLevelsTable::ValidateRec(int rec)
{
    // The order is checked again without a message, and the row is accepted only once a material
    // is chosen as well.
    if (StringCheck(1, 0) == 0 || !LevelBelowLayerAbove(rec, false))
        return 0;
    return IsBlank(2) ? Refuse(kNoMaterial, false) : 1;
}
