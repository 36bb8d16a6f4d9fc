// The main frame's data-view commands and stage navigation.
#include "shell/MainFrame.h"

#include "app/KervDoc.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/VutViewGrid.h"
#include "platform/gui/core/CommandIds.h"

#include <QMdiArea>

#include <new>

namespace {

using Mode = CKervDoc::GraphicalInputMode;

bool AutomaticNodes(const CKervDoc& doc) { return doc.ModelData().m_nodeGenParams.m_nNodeGeneration == 1; }

bool StabilityOnly(const CKervDoc& doc) { return doc.ModelData().m_nodeGenParams.m_bStabilityCheckOnly != 0; }

int StageCount(const CKervDoc& doc) { return static_cast<int>(doc.ModelData().m_stages.size()); }

bool CurrentStageHasNodes(const CKervDoc& doc)
{
    const auto& stages = doc.ModelData().m_stages;
    const int stage = doc.m_nCurrentStage;
    return stage >= 0 && stage < StageCount(doc) && !stages[static_cast<std::size_t>(stage)].m_vNodes.empty();
}

// Whether a result set holds node results at the stage.
const Pelix::Data::VekKervResult* StageResult(const CKervDoc& doc, int set, int stage)
{
    const auto& sets = doc.ModelData().m_setResults;
    if (set < 0 || set >= static_cast<int>(sets.size()))
        return nullptr;
    const auto& results = sets[static_cast<std::size_t>(set)].m_vResults;
    return stage >= 0 && stage < static_cast<int>(results.size()) ? &results[static_cast<std::size_t>(stage)] : nullptr;
}

bool HasNodeResults(const CKervDoc& doc, int set, int stage)
{
    const Pelix::Data::VekKervResult* result = StageResult(doc, set, stage);
    return result && !result->m_vNodeResults.empty();
}

// The set's analysis reached the stage: it has results, or failed there (the
// plot shows it failed, with the reason).
bool StageAnalysed(const CKervDoc& doc, int set, int stage)
{
    const Pelix::Data::VekKervResult* result = StageResult(doc, set, stage);
    return result && (!result->m_vNodeResults.empty() || result->GetError() > 0);
}

const QString kNodeData = QStringLiteral("Node Data");
const QString kDataEntryView = QStringLiteral("Data Entry View");
const QString kWallEIProfile = QStringLiteral("Wall EI profile");

} // namespace

Pelix::CVutViewGrid* CMainFrame::OpenGridOutputView()
{
    CKervDoc* doc = ActiveDoc();
    if (!doc)
        return nullptr;
    const auto warn = [](const char* text) {
        Pelix::Prompter::Message(QString::fromLatin1(text), Pelix::Prompter::Buttons::Ok, Pelix::Prompter::Icon::Warning);
    };
    Pelix::CVutViewGrid* view = nullptr;
    try {
        auto* frame = dynamic_cast<Pelix::CVutGridFrame*>(m_pViews->OpenView(*doc, QString::fromLatin1(kGridOutputTitle)));
        view = frame ? frame->View() : nullptr;
    } catch (const std::bad_alloc&) {
        warn("Insufficient memory to open grid view");
        return nullptr;
    }
    if (!view)
        warn("Failed to open grid view for output");
    return view;
}

QRect CMainFrame::PlacementRect(Placement placement) const
{
    const int bottom = std::min(m_pArea->height() - 70, 520);
    switch (placement) {
    case Placement::TableBeside: return QRect(QPoint(300, 20), QPoint(825, bottom));
    case Placement::GraphicsBeside: return QRect(QPoint(20, 20), QPoint(300, bottom));
    case Placement::WideTable: return QRect(QPoint(20, 20), QPoint(820, bottom));
    case Placement::WaterTable: break;
    }
    return QRect(QPoint(40, 40), QPoint(940, bottom));
}

void CMainFrame::OpenOrRegenerate(CKervDoc& doc, const QString& title)
{
    QWidget* view = m_pViews->GetView(doc, title);
    if (view && view->metaObject()->indexOfMethod("RegenerateTableView()") >= 0) {
        QMetaObject::invokeMethod(view, "RegenerateTableView");
        view->update();
        return;
    }
    m_pViews->OpenView(doc, title);
}

void CMainFrame::OnMaterials()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(0);
        m_pViews->OpenView(doc, QStringLiteral("Materials"));
    });
}

void CMainFrame::OnLevelsAtNodes()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(0);
        doc.m_graphicalInputMode = Mode::NodeLevels;
        m_pViews->OpenView(doc, IDS_NODE_DATA, PlacementRect(Placement::TableBeside), false);
        m_pViews->OpenView(doc, kDataEntryView, PlacementRect(Placement::GraphicsBeside));
    });
}

void CMainFrame::OnGlobalStruts()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(0);
        OpenOrRegenerate(doc, QStringLiteral("Struts"));
    });
}

void CMainFrame::OnGlobalSurcharges()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(0);
        OpenOrRegenerate(doc, QStringLiteral("Surcharges"));
    });
}

void CMainFrame::OnStageStruts()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(doc.m_nCurrentStage);
        OpenOrRegenerate(doc, QStringLiteral("Struts"));
    });
}

void CMainFrame::OnStageSurcharges()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(doc.m_nCurrentStage);
        OpenOrRegenerate(doc, QStringLiteral("Surcharges"));
    });
}

void CMainFrame::OnWallLoads()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(doc.m_nCurrentStage);
        OpenOrRegenerate(doc, QStringLiteral("Wall loads"));
    });
}

namespace {
// The stage forms: status stage, then the form of that title.
void OpenStageForm(CMainFrame& frame, CKervDoc& doc, const char* title)
{
    frame.SetStatusStage(doc.m_nCurrentStage);
    frame.Views().OpenView(doc, QString::fromLatin1(title));
}
} // namespace

void CMainFrame::OnAnalysisData()
{
    WithDoc([this](CKervDoc& doc) { OpenStageForm(*this, doc, "Analysis data"); });
}

void CMainFrame::OnConvergenceControl()
{
    WithDoc([this](CKervDoc& doc) { OpenStageForm(*this, doc, "Convergence control"); });
}

void CMainFrame::OnMefpParameters()
{
    WithDoc([this](CKervDoc& doc) { OpenStageForm(*this, doc, "MEFP Parameters"); });
}

void CMainFrame::OnIntegralBridgeData()
{
    WithDoc([this](CKervDoc& doc) { OpenStageForm(*this, doc, "Integral bridge analysis data"); });
}

void CMainFrame::OnSpringLengths()
{
    WithDoc([this](CKervDoc& doc) { OpenStageForm(*this, doc, "Spring Lengths"); });
}

void CMainFrame::OnStageWall()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(doc.m_nCurrentStage);
        doc.m_graphicalInputMode = Mode::WallEI;
        if (AutomaticNodes(doc)) {
            m_pViews->CloseView(doc, IDS_NODE_DATA);
            m_pViews->CloseView(doc, IDS_DATA_ENTRY_VIEW);
            m_pViews->OpenView(doc, IDS_WALL_EI_PROFILE);
        } else {
            m_pViews->CloseView(doc, IDS_WALL_EI_PROFILE);
            m_pViews->OpenView(doc, IDS_NODE_DATA, PlacementRect(Placement::TableBeside));
            m_pViews->OpenView(doc, kDataEntryView, PlacementRect(Placement::GraphicsBeside));
        }
    });
}

void CMainFrame::OnStageSoilZones()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(doc.m_nCurrentStage);
        doc.m_graphicalInputMode = Mode::SoilZones;
        if (AutomaticNodes(doc)) {
            m_pViews->OpenView(doc, QStringLiteral("Material layers"), PlacementRect(Placement::WideTable));
            if (QWidget* view = m_pViews->OpenView(doc, IDS_GRAPHICAL_INPUT))
                view->setProperty("m_nEditMode", 1);
        } else {
            m_pViews->OpenView(doc, IDS_NODE_DATA, PlacementRect(Placement::TableBeside));
            m_pViews->OpenView(doc, kDataEntryView, PlacementRect(Placement::GraphicsBeside));
        }
    });
}

void CMainFrame::OnStageWater()
{
    WithDoc([this](CKervDoc& doc) {
        doc.m_graphicalInputMode = Mode::Water;
        m_pViews->OpenView(doc, QStringLiteral("Water data"), PlacementRect(Placement::WaterTable));
        if (AutomaticNodes(doc)) {
            if (QWidget* view = m_pViews->OpenView(doc, IDS_GRAPHICAL_INPUT, PlacementRect(Placement::GraphicsBeside)))
                view->setProperty("m_nEditMode", 2);
        } else {
            m_pViews->OpenView(doc, kDataEntryView, PlacementRect(Placement::GraphicsBeside));
        }
    });
}

void CMainFrame::OnGraphicalInput()
{
    WithDoc([this](CKervDoc& doc) {
        SetStatusStage(0);
        doc.m_graphicalInputMode = Mode::NodeLevels;
        m_pViews->OpenView(doc, AutomaticNodes(doc) ? IDS_GRAPHICAL_INPUT : IDS_DATA_ENTRY_VIEW,
                           PlacementRect(Placement::GraphicsBeside));
    });
}

void CMainFrame::OnMaterialLayers()
{
    WithDoc([this](CKervDoc& doc) { m_pViews->OpenView(doc, IDS_MATERIAL_LAYERS); });
}

void CMainFrame::OnWallEIProfile()
{
    WithDoc([this](CKervDoc& doc) { m_pViews->OpenView(doc, kWallEIProfile); });
}

void CMainFrame::OnStageOperations()
{
    WithDoc([this](CKervDoc& doc) { m_pViews->OpenView(doc, QStringLiteral("Stage Operations")); });
}

bool CMainFrame::IsGraphicsDataActive()
{
    return m_pViews->TitleOf(m_pViews->ActiveView()) == kDataEntryView;
}

void CMainFrame::OnGraphicalMode(int mode)
{
    WithDoc([this, mode](CKervDoc& doc) {
        if (static_cast<int>(doc.m_graphicalInputMode) == mode && IsGraphicsDataActive()) {
            doc.m_graphicalInputMode = Mode::None;
            return;
        }
        doc.m_graphicalInputMode = static_cast<Mode>(mode);
        switch (static_cast<Mode>(mode)) {
        case Mode::WallEI: OnStageWall(); break;
        case Mode::NodeLevels: OnLevelsAtNodes(); break;
        case Mode::SoilZones: OnStageSoilZones(); break;
        default: OnStageWater(); break;
        }
    });
}

bool CMainFrame::StopsAtEndOfAnalysis(const CKervDoc& doc)
{
    // The Data Entry view beside the Graphical Output steps as the plot does:
    // not past the last stage the shown set's analysis reached (a failed one
    // included), so that the two views never name different stages.
    const int stage = doc.m_nCurrentStage;
    const int set = doc.m_nCurrentResultSet;
    return IsGraphicsDataActive() && m_pViews->IsViewOpen(doc, IDS_GRAPHICAL_OUTPUT) && StageAnalysed(doc, set, stage) &&
           !StageAnalysed(doc, set, stage + 1);
}

void CMainFrame::OnStageNext()
{
    WithDoc([this](CKervDoc& doc) {
        if (StopsAtEndOfAnalysis(doc))
            return;
        const int next = doc.m_nCurrentStage + (doc.m_nCurrentStage < StageCount(doc) - 1 ? 1 : 0);
        if (!doc.SetCurrentStage(next))
            return;
        const int stage = doc.m_nCurrentStage;
        SetStatusStage(stage);
        if (doc.ModelData().m_setResults.empty()) {
            m_pViews->CloseView(doc, IDS_GRAPHICAL_OUTPUT);
        } else if (m_pViews->IsViewOpen(doc, IDS_GRAPHICAL_OUTPUT)) {
            // Stepped from another view past the analysed stages: the plot stays
            // where it is among the tabs, its title saying the stage has no results.
            if (!StageAnalysed(doc, doc.m_nCurrentResultSet, stage)) {
                DocUI().MessageBox(QStringLiteral(
                    "The current partial factor set does not have results for the current stage. Please revert to "
                    "an earlier stage that has results in order to view graphical output."));
            } else if (doc.m_bComparisonOn && !HasNodeResults(doc, doc.m_nComparisonResultSet, stage)) {
                DocUI().MessageBox(QStringLiteral(
                    "The comparison partial factor set does not have results to compare against for the current stage."));
                doc.m_bComparisonOn = false;
            }
        }
        doc.UpdateViewsAndGateway(nullptr, UpdateHint::StageNext);
    });
}

void CMainFrame::OnStagePrevious()
{
    WithDoc([this](CKervDoc& doc) {
        if (!doc.SetCurrentStage(doc.m_nCurrentStage - (doc.m_nCurrentStage > 0 ? 1 : 0)))
            return;
        if (doc.m_nCurrentStage == 0 && doc.m_graphicalInputMode == Mode::WallEI) {
            doc.m_graphicalInputMode = Mode::NodeLevels;
            m_pViews->CloseView(doc, kWallEIProfile);
        }
        SetStatusStage(doc.m_nCurrentStage);
        doc.UpdateViewsAndGateway(nullptr, UpdateHint::StagePrevious);
    });
}

void CMainFrame::RegisterDataViewCommands()
{
    Pelix::CommandMap& map = m_commands.DocumentCommands();
    const auto doc = [this]() -> CKervDoc& { return *ActiveDoc(); };
    map.On(ID_MATERIALS, [this] { OnMaterials(); },
           [doc](Pelix::CCmdUI& ui) { ui.SetCheck(!doc().ModelData().m_materials.empty()); });
    map.On(ID_LEVELS_AT_NODES, [this] { OnLevelsAtNodes(); });
    map.On(ID_GLOBAL_STRUTS, [this] { OnGlobalStruts(); });
    map.On(ID_GLOBAL_SURCHARGES, [this] { OnGlobalSurcharges(); });
    map.On(ID_STAGE_STRUTS, [this] { OnStageStruts(); });
    map.On(ID_STAGE_SURCHARGES, [this] { OnStageSurcharges(); });
    map.On(ID_WALL_LOADS, [this] { OnWallLoads(); });
    map.On(ID_ANALYSIS_DATA, [this] { OnAnalysisData(); });
    map.On(ID_CONVERGENCE_CONTROL, [this] { OnConvergenceControl(); });
    map.On(ID_MEFP_PARAMETERS, [this] { OnMefpParameters(); });
    map.On(ID_INTEGRAL_BRIDGE_DATA, [this] { OnIntegralBridgeData(); });
    map.On(ID_SPRING_LENGTHS, [this] { OnSpringLengths(); });
    // With generated nodes the wall is its EI profile, which needs no nodes yet.
    map.On(ID_STAGE_WALL, [this] { OnStageWall(); }, [doc](Pelix::CCmdUI& ui) {
        ui.Enable(doc().m_nCurrentStage > 0 && (AutomaticNodes(doc()) || CurrentStageHasNodes(doc())));
    });
    map.On(ID_STAGE_SOIL_ZONES, [this] { OnStageSoilZones(); }, [this, doc](Pelix::CCmdUI& ui) {
        const CKervDoc& d = doc();
        ui.Enable((AutomaticNodes(d) || CurrentStageHasNodes(d)) && !d.ModelData().m_materials.empty());
        SetStatusStage(d.m_nCurrentStage);
    });
    map.On(ID_STAGE_WATER, [this] { OnStageWater(); });
    map.On(ID_VIEW_GRAHICALINPUT, [this] { OnGraphicalInput(); });
    map.On(ID_MATERIAL_LAYERS, [this] { OnMaterialLayers(); }, [doc](Pelix::CCmdUI& ui) {
        ui.Enable(AutomaticNodes(doc()));
    });
    map.On(ID_WALL_EI_PROFILE, [this] { OnWallEIProfile(); });
    map.On(ID_VIEW_STAGES, [this] { OnStageOperations(); }, [doc](Pelix::CCmdUI& ui) {
        ui.Enable(!StabilityOnly(doc()));
    });
    map.On(ID_STAGE_NEXT, [this] { OnStageNext(); }, [this, doc](Pelix::CCmdUI& ui) {
        ui.Enable(StageCount(doc()) > 1 && doc().m_nCurrentStage < StageCount(doc()) - 1 && !StopsAtEndOfAnalysis(doc()));
    });
    map.On(ID_STAGE_PREVIOUS, [this] { OnStagePrevious(); }, [doc](Pelix::CCmdUI& ui) {
        ui.Enable(StageCount(doc()) > 1 && doc().m_nCurrentStage > 0);
    });
    const struct
    {
        int id;
        Mode mode;
    } toggles[] = {{ID_GRAPHICAL_WALL, Mode::WallEI},
                   {ID_GRAPHICAL_NODES, Mode::NodeLevels},
                   {ID_GRAPHICAL_SOIL_ZONES, Mode::SoilZones},
                   {ID_GRAPHICAL_WATER, Mode::Water}};
    for (const auto& toggle : toggles) {
        const Mode mode = toggle.mode;
        const int id = toggle.id;
        map.On(id, [this, mode] { OnGraphicalMode(static_cast<int>(mode)); }, [this, doc, mode, id](Pelix::CCmdUI& ui) {
            const CKervDoc& d = doc();
            ui.SetCheck(d.m_graphicalInputMode == mode && IsGraphicsDataActive());
            if (id == ID_GRAPHICAL_WALL)
                ui.Enable(d.m_nCurrentStage > 0);
            else if (id == ID_GRAPHICAL_NODES)
                ui.Enable(!AutomaticNodes(d));
        });
    }
}
