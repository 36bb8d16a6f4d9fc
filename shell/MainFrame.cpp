#include "shell/MainFrame.h"

#include "app/KervDoc.h"
#include "platform/gui/core/BusyGuard.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/WindowPlacement.h"
#include "shell/AnalysisCommands.h"
#include "shell/KervApp.h"
#include "shell/ViewKinds.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

#if __has_include("input/NewModelWizard.h")
#include "input/NewModelWizard.h"
#define KERV_NEW_MODEL_WIZARD 1
#endif

namespace {
constexpr int kStagePaneWidth = 80;
} // namespace

CMainFrame::CMainFrame(CKervApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_pArea(new QMdiArea(this)), m_docUI(*this)
{
    setWindowTitle(QStringLiteral("Kerv"));
    m_pArea->setViewMode(QMdiArea::TabbedView);
    m_pArea->setTabsClosable(true);
    m_pArea->setTabsMovable(true);
    m_pArea->setDocumentMode(true);
    setCentralWidget(m_pArea);
    m_pViews = std::make_unique<Pelix::ViewRegistry>(*m_pArea);
    m_pViews->Attach(m_commands);
    m_pViews->SetCloseGuard([this](Pelix::CVuDoc& doc) {
        auto* kervDoc = dynamic_cast<CKervDoc*>(&doc);
        return !kervDoc || SaveModified(*kervDoc);
    });
    RegisterViewKinds(*m_pViews, m_commands);
    connect(m_pViews.get(), &Pelix::ViewRegistry::ActiveViewChanged, this, &CMainFrame::UpdateCaption);
    CreateStatusBar();
    RegisterFileCommands();
    RegisterAnalysisCommands(*this);
    connect(&m_autosave, &QTimer::timeout, this, &CMainFrame::OnAutosave);
    if (m_app.m_bTimedBackup)
        StartAutosave(m_app.m_nTimedBackupInterval * 60000);
}

CMainFrame::~CMainFrame()
{
    m_autosave.stop();
    m_pViews.reset();
}

CKervDoc* CMainFrame::ActiveDoc()
{
    m_pActiveDoc = dynamic_cast<CKervDoc*>(m_pViews->ActiveDocument());
    return m_pActiveDoc;
}

void CMainFrame::ShowDocument(CKervDoc& doc)
{
    m_pViews->SetDocumentTitle(doc, doc.GetTitle());
    if (!m_pViews->OpenView(doc, QStringLiteral("Materials")))
        m_pViews->OpenView(doc, m_pViews->TitlesView());
    SetStatusStage(doc.m_nCurrentStage);
}

void CMainFrame::ShowWithPlacement()
{
    Pelix::WindowPlacement placement;
    placement.m_rcNormal = QRect(40, 40, 1200, 800);
    Pelix::ReadPelixWindowPlacement(placement);
    placement = Pelix::ClampPlacement(placement);
    setGeometry(placement.m_rcNormal);
    if (placement.m_nShowCmd == 3)
        showMaximized();
    else
        show();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    for (const auto& doc : m_app.Documents())
        if (!SaveModified(*doc)) {
            event->ignore();
            return;
        }
    Pelix::WindowPlacement placement;
    placement.m_rcNormal = normalGeometry();
    placement.m_nShowCmd = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    Pelix::WritePelixWindowPlacement(placement);
    m_autosave.stop();
    event->accept();
}

void CMainFrame::UpdateCaption()
{
    QWidget* view = m_pViews->ActiveView();
    const QString caption = view ? view->parentWidget()->windowTitle() : QString();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Kerv") : QStringLiteral("Kerv - ") + caption);
}

void CMainFrame::CreateStatusBar()
{
    const std::pair<int, QString> panes[] = {
        {ID_INDICATOR_HINT, QStringLiteral("  ")},
        {ID_INDICATOR_STAGE, QStringLiteral("Stage 0")},
    };
    for (const auto& [id, text] : panes) {
        auto* label = new QLabel(text, this);
        statusBar()->addPermanentWidget(label);
        m_statusPanes[id] = label;
    }
}

QString CMainFrame::StatusPaneText(int id) const
{
    const QLabel* pane = m_statusPanes.value(id);
    return pane ? pane->text() : QString();
}

void CMainFrame::SetStatusStage(int stage)
{
    if (stage >= 0) {
        if (QLabel* pane = m_statusPanes.value(ID_INDICATOR_STAGE)) {
            pane->setText(QStringLiteral("Stage %1").arg(stage));
            pane->setMinimumWidth(kStagePaneWidth);
        }
    } else if (QLabel* pane = m_statusPanes.value(ID_INDICATOR_HINT)) {
        pane->setText(QStringLiteral("Double click to select a stage or item : double R click to reset values"));
    }
}

void CMainFrame::RefreshExplorer(long) {}

bool CMainFrame::RunNewModelWizard([[maybe_unused]] CKervDoc& doc)
{
#ifdef KERV_NEW_MODEL_WIZARD
    m_bWizardNewModel = RunNewModelWizard(doc, this) || m_bWizardNewModel;
#endif
    return m_bWizardNewModel;
}

void CMainFrame::StartAutosave(int intervalMs)
{
    if (intervalMs > 0)
        m_autosave.start(intervalMs);
    else
        m_autosave.stop();
}

void CMainFrame::OnAutosave()
{
    if (Pelix::BusyGuard::IsBusy())
        return;
    if (CKervDoc* doc = ActiveDoc())
        doc->SaveCopyWithSuffix(QStringLiteral("bak"));
}

void CMainFrame::OnStageSoilZones() {}

void CMainFrame::RegisterFileCommands()
{
    Pelix::CommandMap& frame = m_commands.FrameCommands();
    Pelix::CommandMap& document = m_commands.DocumentCommands();
    frame.On(ID_FILE_NEW, [this] { m_app.OnFileNew(); });
    frame.On(ID_FILE_OPEN, [this] { m_app.OnFileOpen(); });
    frame.On(ID_APP_EXIT, [this] { close(); });
    document.On(ID_FILE_SAVE, [this] { SaveDocument(*ActiveDoc(), false); });
    document.On(ID_FILE_SAVE_AS, [this] { SaveDocument(*ActiveDoc(), true); });
    document.On(ID_FILE_CLOSE, [this] {
        CKervDoc* doc = ActiveDoc();
        if (SaveModified(*doc))
            m_pViews->CloseAllViews(*doc);
    });
}

bool CMainFrame::SaveDocument(CKervDoc& doc, bool askPath)
{
    if (askPath || doc.GetPathName().isEmpty()) {
        doc.OnFileSaveAs();
        return !doc.IsModified();
    }
    return doc.OnSaveDocument(doc.GetPathName());
}

bool CMainFrame::SaveModified(CKervDoc& doc)
{
    if (!doc.IsModified())
        return true;
    const auto answer = m_docUI.MessageBox(QStringLiteral("Save changes to %1?").arg(doc.GetTitle()),
                                           IKervDocUIServices::Buttons::YesNoCancel,
                                           IKervDocUIServices::Icon::Question, IKervDocUIServices::Answer::No);
    if (answer == IKervDocUIServices::Answer::Cancel)
        return false;
    return answer == IKervDocUIServices::Answer::No || SaveDocument(doc, false);
}
