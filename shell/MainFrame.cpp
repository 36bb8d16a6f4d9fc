/*
 * Builds the main window and carries out what passes through it: showing documents, opening
 * dropped files, autosave, the status panes and saving. The view registry says which document is
 * active; autosave works on that one, while the save methods are handed theirs. The registry's
 * close guard and closeEvent both go through SaveModified, where false means the document must
 * stay open. Open table edits are committed before a document is tested for changes or written, so
 * a typed value is not left out.
 */
#include "shell/MainFrame.h"

#include "app/KervDoc.h"
#include "input/NewModelWizard.h"
#include "platform/gui/RecordTableView.h"
#include "platform/gui/core/BusyGuard.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/WindowPlacement.h"
#include "platform/util/Profile.h"
#include "shell/AnalysisCommands.h"
#include "shell/KervApp.h"
#include "shell/LockKeyIndicators.h"
#include "shell/ViewKinds.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace {
constexpr int kStagePaneWidth = 80;
// How often the lock-key panes look at the keyboard's lights.
constexpr int kLockKeyPollMs = 200;
// The lock-key panes: each shows its word while its key's light is on.
struct LockKeyPane
{
    int id;
    const char* word;
    // Pointer to the State field this pane follows, so one loop can serve all three keys.
    bool LockKeyIndicators::State::*lit;
};
constexpr LockKeyPane kLockKeyPanes[] = {{ID_INDICATOR_CAPS, "CAP", &LockKeyIndicators::State::caps},
                                         {ID_INDICATOR_NUM, "NUM", &LockKeyIndicators::State::num},
                                         {ID_INDICATOR_SCRL, "SCRL", &LockKeyIndicators::State::scroll}};
// The program's name, as the application names itself to the desktop.
const QString kProgramName = QStringLiteral("Kerv");
} // namespace

CMainFrame::CMainFrame(CKervApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_pArea(new QMdiArea(this)), m_docUI(*this)
{
    setWindowTitle(kProgramName);
    m_pArea->setViewMode(QMdiArea::TabbedView);
    m_pArea->setTabsClosable(true);
    m_pArea->setTabsMovable(true);
    m_pArea->setDocumentMode(true);
    setCentralWidget(m_pArea);
    setAcceptDrops(true);
    m_pViews = std::make_unique<Pelix::ViewRegistry>(*m_pArea);
    m_pViews->Attach(m_commands);
    // The guard refuses a close when SaveModified returns false; a document of another type has
    // nothing to ask here and passes.
    m_pViews->SetCloseGuard([this](Pelix::CVuDoc& doc) {
        auto* kervDoc = dynamic_cast<CKervDoc*>(&doc);
        return !kervDoc || SaveModified(*kervDoc);
    });
    RegisterViewKinds(*m_pViews, m_commands);
    connect(m_pViews.get(), &Pelix::ViewRegistry::ActiveViewChanged, this, &CMainFrame::UpdateCaption);
    // The stored number may be out of range, so it is clamped before it is applied.
    m_app.m_nAppLook = ClampLook(
        Pelix::Util::OpenPelixProfile(QString())->value(QStringLiteral("ApplicationLook"), ID_VIEW_APPLOOK_WINDOWS_10).toInt());
    OnApplicationLook(m_app.m_nAppLook);
    CreateRibbon();
    CreateStatusBar();
    CreatePanes();
    RegisterCommands();
    RegisterAnalysisCommands(*this);
    IReportFrameServices::Install(this);
    // Only connected here: the timer stays idle until StartAutosave gives it a positive interval.
    connect(&m_autosave, &QTimer::timeout, this, &CMainFrame::OnAutosave);
}

CMainFrame::~CMainFrame()
{
    IReportFrameServices::Uninstall(this);
    m_autosave.stop();
    // Members die in reverse order of declaration, which would end m_docUI before the registry.
    // Resetting it here ends the registry while m_docUI, which its close guard reaches through
    // SaveModified, still exists.
    m_pViews.reset();
}

CKervDoc* CMainFrame::ActiveDoc()
{
    // m_pActiveDoc is only as fresh as the last call of this method; it becomes null when no view
    // is active or the document is of another type.
    m_pActiveDoc = dynamic_cast<CKervDoc*>(m_pViews->ActiveDocument());
    return m_pActiveDoc;
}

void CMainFrame::SetDocumentTitle(CKervDoc& doc, const QString& title)
{
    m_pViews->SetDocumentTitle(doc, title);
    UpdateCaption();
}

void CMainFrame::ShowDocument(CKervDoc& doc)
{
    SetDocumentTitle(doc, doc.GetTitle());
    // The titles view stands in when "Materials" does not open for this document.
    if (!m_pViews->OpenView(doc, QStringLiteral("Materials")))
        m_pViews->OpenView(doc, m_pViews->TitlesView());
    SetStatusStage(doc.m_nCurrentStage);
    RefreshExplorer(0);
}

void CMainFrame::ShowWithPlacement()
{
    Pelix::WindowPlacement placement;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The default is set before the stored placement is read. It is cut to the screen: with 1366 x
    // 768 available at the origin, the 1400 x 860 window becomes 1346 x 748 at (20, 20).
    placement.m_rcNormal = QRect(screen.topLeft() + QPoint(20, 20), QSize(1400, 860)).intersected(screen);
    Pelix::ReadPelixWindowPlacement(placement);
    placement = Pelix::ClampPlacement(placement);
    setGeometry(placement.m_rcNormal);
    // 3 is the maximised state as closeEvent writes it. A window closed while minimised was stored
    // as 2 and comes back in its normal size.
    if (placement.m_nShowCmd == 3)
        showMaximized();
    else
        show();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Each document is asked in turn and the first refusal keeps the window open, with no
    // placement written and autosave still running. Documents saved earlier in the loop stay
    // saved.
    for (const auto& doc : m_app.Documents())
        if (!SaveModified(*doc)) {
            event->ignore();
            return;
        }
    Pelix::WindowPlacement placement;
    // normalGeometry is the unmaximised rectangle, so a window closed maximised still has a
    // sensible size to return to.
    placement.m_rcNormal = normalGeometry();
    placement.m_nShowCmd = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    Pelix::WritePelixWindowPlacement(placement);
    m_autosave.stop();
    event->accept();
}

namespace {
// The local files a drag carries.
QStringList DroppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
    return paths;
}
} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (OpenDroppedFiles(event->mimeData()))
        event->acceptProposedAction();
}

bool CMainFrame::OpenDroppedFiles(const QMimeData* data)
{
    const QStringList paths = DroppedFiles(data);
    if (paths.isEmpty())
        return false;
    activateWindow();
    for (const QString& path : paths)
        m_app.OpenDocumentFile(path);
    // True means that local files were carried, not that each of them opened.
    return true;
}

void CMainFrame::UpdateCaption()
{
    QWidget* view = m_pViews->ActiveView();
    // The title belongs to the frame around the view, its parent widget, where KvdcalView also
    // writes its own.
    const QString caption = view ? view->parentWidget()->windowTitle() : QString();
    // "Section 2.1 : Materials — Kerv", the desktop's form: the platform adds
    // the program's name to a title only when the title does not end with it.
    setWindowTitle(caption.isEmpty() ? kProgramName : caption + QStringLiteral(" — ") + kProgramName);
}

void CMainFrame::CreateStatusBar()
{
    const std::pair<int, QString> panes[] = {
        {ID_INDICATOR_HINT, QStringLiteral("  ")}, {ID_INDICATOR_CAPS, {}}, {ID_INDICATOR_NUM, {}},
        {ID_INDICATOR_SCRL, {}}, {ID_INDICATOR_STAGE, QStringLiteral("Stage 0")},
    };
    for (const auto& [id, text] : panes) {
        auto* label = new QLabel(text, this);
        statusBar()->addPermanentWidget(label);
        m_statusPanes[id] = label;
    }
    // The lock-key panes keep the width of their word, lit or not, so the
    // stage pane does not move as a key changes.
    for (const LockKeyPane& pane : kLockKeyPanes) {
        // Each id in kLockKeyPanes must also stand in the panes list above: operator[] would give
        // a null label for a missing one.
        QLabel* label = m_statusPanes[pane.id];
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1String(pane.word)) + 8);
    }
    // Where the platform tells no lock keys (Wayland, offscreen) the panes stay blank.
    m_pLockKeys = LockKeyIndicators::OfDisplay();
    if (m_pLockKeys) {
        connect(&m_lockKeyTimer, &QTimer::timeout, this, &CMainFrame::UpdateLockKeyPanes);
        m_lockKeyTimer.start(kLockKeyPollMs);
        // Called once directly, so the panes are right before the first 200 ms have passed.
        UpdateLockKeyPanes();
    }
}

void CMainFrame::UpdateLockKeyPanes()
{
    // Needs a reader, which holds because the timer is connected only when there is one. A failed
    // read on X11 gives all lights off, so the panes go blank.
    const LockKeyIndicators::State lit = m_pLockKeys->Read();
    for (const LockKeyPane& pane : kLockKeyPanes)
        m_statusPanes[pane.id]->setText(lit.*pane.lit ? QLatin1String(pane.word) : QString());
}

QString CMainFrame::StatusPaneText(int id) const
{
    // value() gives null for an unknown id without adding an entry to the map.
    const QLabel* pane = m_statusPanes.value(id);
    return pane ? pane->text() : QString();
}

void CMainFrame::SetStatusStage(int stage)
{
    // The two panes are independent: after stage 3, a call with -1 writes the hint and leaves
    // "Stage 3" standing.
    if (stage >= 0) {
        if (QLabel* pane = m_statusPanes.value(ID_INDICATOR_STAGE)) {
            pane->setText(QStringLiteral("Stage %1").arg(stage));
            pane->setMinimumWidth(kStagePaneWidth);
        }
    } else if (QLabel* pane = m_statusPanes.value(ID_INDICATOR_HINT)) {
        pane->setText(QStringLiteral("Double click to select a stage or item : double R click to reset values"));
    }
}

bool CMainFrame::RunNewModelWizard(CKervDoc& doc)
{
    // The new model starts in the program's units; those chosen in the wizard
    // become the program's. Nothing modal runs under automation.
    doc.ModelData().SetUnits(m_app.m_Units);
    // Under automation the wizard is skipped and counts as not finished. The "::" is needed
    // because this method hides the free function of the same name.
    const bool finished = !doc.AutomationMode() && ::RunNewModelWizard(doc, this);
    if (finished)
        m_app.m_Units = doc.ModelData().Units();
    // Once true, the flag stays true through later unfinished runs until ResetWizardFlag clears
    // it, and the return value follows the flag.
    m_bWizardNewModel = finished || m_bWizardNewModel;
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
    // A tick during long work is dropped, not queued; the next interval tries again.
    if (Pelix::BusyGuard::IsBusy())
        return;
    CKervDoc* doc = ActiveDoc();
    // A model with nothing unsaved has its file: a copy would only outlast a Save.
    if (!doc || !doc->IsModified())
        return;
    if (doc->SaveBackup())
        statusBar()->showMessage(
            QStringLiteral("Written backup file to %1").arg(QDir::toNativeSeparators(doc->BackupPath())));
}

bool CMainFrame::CommitCellEdits(CKervDoc& doc)
{
    const QList<QWidget*> views = m_pViews->Views(doc);
    // A refused value ends it here: the question about unstored records is then not asked.
    return Pelix::CommitOpenCellEdits(views) && Pelix::ConfirmDiscardPendingRecords(views);
}

bool CMainFrame::CommitCellEditsBeforeSave(CKervDoc& doc)
{
    const QList<QWidget*> views = m_pViews->Views(doc);
    // Only a refused value gets this message. Keeping a pending record below also returns false,
    // but that was the user's own choice.
    if (!Pelix::CommitOpenCellEdits(views)) {
        m_docUI.MessageBox(QStringLiteral("%1 was not saved: the value typed in the table was refused. Correct it, "
                                          "or press Esc to give it up, and save again.")
                               .arg(doc.GetTitle()),
                           IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Warning,
                           IKervDocUIServices::Answer::Ok);
        return false;
    }
    return Pelix::ConfirmDiscardPendingRecords(views);
}

bool CMainFrame::SaveDocument(CKervDoc& doc, bool askPath)
{
    if (!CommitCellEditsBeforeSave(doc))
        return false;
    // A document without a path goes to Save As even when askPath is false. The path is read again
    // afterwards, since Save As may have set a new one.
    const bool saved = askPath || doc.GetPathName().isEmpty() ? doc.OnFileSaveAs() : doc.OnSaveDocument(doc.GetPathName());
    if (saved)
        m_app.AddToRecentFiles(QFileInfo(doc.GetPathName()).absoluteFilePath());
    return saved;
}

void CMainFrame::SaveInOldFormat(CKervDoc& doc)
{
    QString path;
    // The recent list gets the path handed back by the old-format save, not the document's own
    // path.
    if (CommitCellEditsBeforeSave(doc) && doc.OnFileSaveOldFormat(&path))
        m_app.AddToRecentFiles(QFileInfo(path).absoluteFilePath());
}

bool CMainFrame::SaveModified(CKervDoc& doc)
{
    // Must come before IsModified: committing an open cell can be the very change that makes the
    // document modified.
    if (!CommitCellEdits(doc))
        return false;
    if (!doc.IsModified())
        return true;
    const auto answer = m_docUI.MessageBox(QStringLiteral("Save changes to %1?").arg(doc.GetTitle()),
                                           IKervDocUIServices::Buttons::YesNoCancel,
                                           IKervDocUIServices::Icon::Question, IKervDocUIServices::Answer::No);
    if (answer == IKervDocUIServices::Answer::Cancel)
        return false;
    // True lets the caller go on: the user said No, or the save succeeded. A failed or abandoned
    // save gives false, so the changes are not lost by closing.
    return answer == IKervDocUIServices::Answer::No || SaveDocument(doc, false);
}
