#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CKervDoc;
class KervData;

// One item of the explorer tree: its text, item data and bold mark.
struct GatewayItem
{
    QString m_sText;
    int m_nData = 0;
    bool m_bBold = false;
    // Asked to be shown (its parents expanded, scrolled to) at the next sync.
    bool m_bMakeVisible = false;
    GatewayItem* m_pParent = nullptr;
    std::vector<std::unique_ptr<GatewayItem>> m_children;

    int IndexOf(const GatewayItem* child) const;
};

// The stage branch children, by item data.
namespace GatewayStageItem {
enum : int {
    Surcharges = 1000,
    Struts = 2000,
    SoilZones = 3000,
    Water = 4000,
    WaterLeft = 4100,
    WaterRight = 4200,
    Wall = 5000,
    AnalysisMethod = 6000,
    Convergence = 7000,
    Mefp = 8000,
    IntegralBridge = 9000,
    KdCurves = 10000,
    StiffnessCurves = 11000,
    SpringLengths = 12000,
    SeismicMaterials = 13000,
    SeismicOptions = 14000,
    WallLoads = 15000,
};
}

// What a double click on an item asks for.
struct GatewayAction
{
    enum class Kind {
        None,
        Command,       // run m_nCommand through the command registry
        FactorFamily,  // set the factor-view code family to m_nValue, then run m_nCommand
        WaterPage,     // open "Water data" and show page m_nValue
        StatusStage,   // show stage m_nValue in the status bar
        StageView,     // show the current stage in the status bar, then open m_sTitle
    };
    Kind m_kind = Kind::None;
    int m_nCommand = 0;
    int m_nValue = 0;
    QString m_sTitle;
};

// The explorer's tree without its window: the input modules of the
// document with their record counts, the branch of the current stage with
// bold marks for what changed against the previous stage, and the output
// items that the results allow. Build makes the whole tree; Refresh follows
// one update hint, changing only the items the hint concerns.
class GatewayTree
{
public:
    GatewayTree();
    ~GatewayTree();

    // Forgets every item; with a document builds the whole tree for it.
    void SetDocument(CKervDoc* doc);
    CKervDoc* Document() const { return m_pDoc; }
    // Follows one update hint (nothing without a document).
    void Refresh(long hint);

    // The top-level items ("Input", then "Output" when shown).
    const GatewayItem& Root() const { return m_root; }
    GatewayItem& Root() { return m_root; }
    // What a double click on the item does.
    GatewayAction ActionFor(const GatewayItem& item) const;
    // The commands of the item's context menu, in order; none for most items.
    static std::vector<int> ContextCommandsFor(const GatewayItem& item);

    // The tree as indented lines: text, item data in brackets, " *" when bold.
    QString Dump() const;

    // The label of a module kind; empty for a kind without one.
    static QString ModuleLabel(int kind);

private:
    void Clear();
    void BuildWholeTree();
    void AddModuleItems(int& row, GatewayItem& parent, int first, int last, int after);
    void AddStageItems();
    void UpdateOutputItems();
    void RelabelModule(int kind);
    void RelabelWallLoads(int stage);
    void RelabelStageWater(bool left, int stage);
    void RelabelStageWall(int stage);
    void MarkStageSoilZones(int stage);
    void SetBold(GatewayItem* item, bool bold, bool makeVisible = true);
    void DeleteStageRoot();
    void DeleteOutputFolder();

    GatewayItem* Insert(GatewayItem& parent, int index, const QString& text, int data);
    void Delete(GatewayItem* item);
    // Forgets the item and its children wherever they are remembered.
    void Forget(const GatewayItem* item);

    const KervData& Model() const;
    bool StabilityOnly() const;
    bool ResultsExist() const;
    bool ModuleShown(int kind) const;
    QString ModuleText(int kind) const;
    int CurrentStage() const;
    bool StageItemBold(int code, int stage) const;
    QString WaterText(bool left, int stage) const;
    QString WallText(int stage) const;
    int WallCount(int stage) const;

    CKervDoc* m_pDoc = nullptr;
    GatewayItem m_root;
    GatewayItem* m_pInput = nullptr;
    std::map<int, GatewayItem*> m_items;   // module and output items by kind
    GatewayItem* m_pStageRoot = nullptr;
    GatewayItem* m_pWater = nullptr;
    GatewayItem* m_pWaterLeft = nullptr;
    GatewayItem* m_pWaterRight = nullptr;
    GatewayItem* m_pWall = nullptr;
    GatewayItem* m_pSoilZones = nullptr;
    GatewayItem* m_pAnalysis = nullptr;
    GatewayItem* m_pConvergence = nullptr;
    GatewayItem* m_pSurcharges = nullptr;
    GatewayItem* m_pWallLoads = nullptr;
    GatewayItem* m_pStruts = nullptr;
};
