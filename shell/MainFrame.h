#pragma once

#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandRegistry.h"
#include "reports/ReportFrameServices.h"
#include "shell/DocUIServices.h"

#include <QMainWindow>
#include <QMap>
#include <QTimer>

#include <memory>

class CKervApp;
class LockKeyIndicators;
class CKervDoc;
class HelpWindow;
class QDockWidget;
class QLabel;
class QMimeData;
class QMdiArea;
namespace Pelix {
class Ribbon;
}
class CGateway;
class CKervPaneModifyProperties;

// The program's one top-level window: tabbed views of the open documents,
// the ribbon, the status bar, the explorer and property panes, the autosave
// timer, and the commands of the command table.
class CMainFrame : public QMainWindow, public IReportFrameServices
{
    Q_OBJECT

public:
    explicit CMainFrame(CKervApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    Pelix::ViewRegistry& Views() { return *m_pViews; }
    Pelix::CommandRegistry& Commands() { return m_commands; }
    IKervDocUIServices& DocUI() { return m_docUI; }
    CKervApp& App() { return m_app; }

    // The document of the active view, stored in m_pActiveDoc (null: none).
    CKervDoc* ActiveDoc();
    CKervDoc* m_pActiveDoc = nullptr;

    // Shows a document that was just opened or made: its first view.
    void ShowDocument(CKervDoc& doc);
    // The name a document's tabs and the window's caption show.
    void SetDocumentTitle(CKervDoc& doc, const QString& title);
    // Shows the window with the stored placement (at least 800 x 500).
    void ShowWithPlacement();

    // The status bar: "Stage %d" for a stage, the selection hint for a negative one.
    void SetStatusStage(int stage);
    QString StatusPaneText(int id) const;
    // After a model change: the explorer pane follows the hint, and the
    // property panes lock or unlock as results now exist or not.
    void RefreshExplorer(long hint);

    // Before the document is saved, closed or analysed: the values in the open
    // cell editors of its tables go into their cells as Enter gives them, and
    // a record typed but not stored is given up only when the user says so;
    // false when a value is refused or a record kept (then nothing more is done).
    bool CommitCellEdits(CKervDoc& doc);
    // CommitCellEdits before a save: a refused value says the file was not saved.
    bool CommitCellEditsBeforeSave(CKervDoc& doc);

    // The new-model wizard, and whether the last File New finished it.
    bool RunNewModelWizard(CKervDoc& doc);
    bool WizardNewModel() const { return m_bWizardNewModel; }
    void ResetWizardFlag() { m_bWizardNewModel = false; }

    // Autosave: the active document's backup copy every interval while no
    // long work holds the busy guard.
    void StartAutosave(int intervalMs);
    bool IsAutosaveRunning() const { return m_autosave.isActive(); }
    int AutosaveIntervalMs() const { return m_autosave.interval(); }
    void OnAutosave();

    // The grid form of the active document's report; null without a
    // document, or with a warning when the view does not open.
    Pelix::CVutViewGrid* OpenGridOutputView() override;

    // --- Data views and stage navigation (each on the active document) -------
    // The placement rectangles, in the client area's coordinates.
    enum class Placement { TableBeside, GraphicsBeside, WideTable, WaterTable };
    QRect PlacementRect(Placement placement) const;
    void OnMaterials();
    void OnLevelsAtNodes();
    void OnGlobalStruts();
    void OnGlobalSurcharges();
    void OnStageStruts();
    void OnStageSurcharges();
    void OnWallLoads();
    void OnAnalysisData();
    void OnConvergenceControl();
    void OnMefpParameters();
    void OnIntegralBridgeData();
    void OnSpringLengths();
    void OnStageWall();
    void OnStageSoilZones();
    void OnStageWater();
    void OnGraphicalInput();
    void OnMaterialLayers();
    void OnWallEIProfile();
    void OnStageOperations();
    void OnStageNext();
    void OnStagePrevious();
    // The graphical-mode toggles (Wall, Water, nodes, soil zones).
    void OnGraphicalMode(int mode);
    bool IsGraphicsDataActive();
    bool StopsAtEndOfAnalysis(const CKervDoc& doc);

    // --- Looks, panes, templates, help -----------------------------------------
    // Applies a look (125 to 136; anything else is 130) and stores it.
    void OnApplicationLook(int id);
    static int ClampLook(int id);
    void OnViewExplorer();
    bool IsExplorerVisible() const;
    void ShowPropertyPane(int kind);
    static QString GetPaneTitle(int kind);
    static int GetPaneCount() { return 4; }
    void OnSaveTemplates();
    void OnReadTemplates();
    // Writes and reads the view templates of a .kvt file; false when the
    // file could not be written or read (a damaged file adds nothing).
    static bool WriteTemplateFile(const QString& path, const CKervDoc& doc);
    static bool ReadTemplateFile(const QString& path, CKervDoc& doc);
    void ShowHelp(int topic);
    void OnAppAbout();
    Pelix::Ribbon& Ribbon() { return *m_pRibbon; }
    CGateway& Explorer() { return *m_pGateway; }
    CKervPaneModifyProperties* PropertyPane(int kind);

    // Opens the local files a drop carries, as File Open does; false when it carries none.
    bool OpenDroppedFiles(const QMimeData* data);
    // Shows the recent-documents list as the application holds it.
    void UpdateRecentDocuments();
    // Print Setup: the page of every print and PDF.
    void OnPrintSetup();
    // Send To: the desktop's mail client with the saved document attached.
    void OnSendMail();
    // The mail client Send To starts (empty: none, and Send To says why when chosen).
    void SetMailClient(const QString& program);
    static QString NoMailClientReason();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window open as File Open opens them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateStatusBar();
    // Each lock-key pane shows its word while its key's light is on.
    void UpdateLockKeyPanes();
    void CreateRibbon();
    void CreatePanes();
    void RegisterCommands();
    // F1 everywhere in the program goes to ShowHelp.
    void InstallHelp();
    void AdoptHelp(HelpWindow& help);
    void RegisterDataViewCommands();
    void FitPaneWidth(QDockWidget& dock);
    // The active document, else nothing: the handlers' common start.
    template <typename F>
    void WithDoc(F&& f)
    {
        if (CKervDoc* doc = ActiveDoc())
            f(*doc);
    }
    void OpenOrRegenerate(CKervDoc& doc, const QString& title);
    // The explorer, the shown property panes and the caption follow the active document.
    void FollowActiveDocument();
    void UpdateCaption();
    // Save (askPath: Save As); a written file enters the recent documents.
    bool SaveDocument(CKervDoc& doc, bool askPath);
    void SaveInOldFormat(CKervDoc& doc);
    // Asks whether to save a modified document; false when cancelled.
    bool SaveModified(CKervDoc& doc);

    CKervApp& m_app;
    Pelix::CommandRegistry m_commands;
    QMdiArea* m_pArea;
    std::unique_ptr<Pelix::ViewRegistry> m_pViews;
    CQtDocUIServices m_docUI;
    QMap<int, QLabel*> m_statusPanes;
    std::unique_ptr<LockKeyIndicators> m_pLockKeys; // null: the platform tells no lock keys
    QTimer m_lockKeyTimer;
    QTimer m_autosave;
    Pelix::Ribbon* m_pRibbon = nullptr;
    CGateway* m_pGateway = nullptr;
    QMap<int, QDockWidget*> m_propertyDocks;
    bool m_bWizardNewModel = false;
    QString m_sMailClient;
};
