#pragma once

#include "input/core/KervInputTable.h"

#include <vector>

namespace Pelix::Data {
class VekLayer;
}


// "Material layers": the soil layers of the current stage, page "Left" and
// page "Right", each from the top down.
class LayerTable : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;
    UpdateAction DoUpdateTableView(long hint) override;
    bool OnEditPaste(const QString& text, int rec, int field) override;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;

private:
    std::vector<Pelix::Data::VekLayer>& Layers();
    // Sorts the shown side's layers from the top down, merges repeated ones and
    // copies them to the later stages up to limit; what was merged, told as
    // MergedLayersNotice tells it (empty when nothing was).
    QString SettleLayers(int limit);
    // The layers of one material, one under the other, that became one layer
    // (sorted: before the merge; kept: after it), by their levels.
    QString MergedLayersNotice(const std::vector<Pelix::Data::VekLayer>& sorted,
                               const std::vector<Pelix::Data::VekLayer>& kept) const;
    // Tells the notice when there is one.
    void Tell(const QString& notice);
    // Broadcasts the change and regenerates the table.
    void AfterLayersChanged();
};

class KervData;

// The initial soil levels of one side (stage 0) in the new-model wizard:
// levels within the wizard's limits, each strictly below the layer above.
// The wizard owns the model until it ends: nothing is broadcast.
class CInitialSoilLevelsTable : public Pelix::RecordTable
{
public:
    CInitialSoilLevelsTable(int side, float minimumLevel, float maximumLevel);
    // The model whose stage 0 the grid edits (set by the wizard page).
    void SetModel(KervData* model) { m_pModel = model; }

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;

private:
    std::vector<Pelix::Data::VekLayer>& Layers();
    double LengthConversion() const;
    bool LevelBelowLayerAbove(int rec, bool show);

    int m_nSide;
    float m_fMinimumLevel;
    float m_fMaximumLevel;
    KervData* m_pModel = nullptr;
};
