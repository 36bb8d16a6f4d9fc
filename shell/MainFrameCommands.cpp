// The main frame's ribbon, panes, looks, view-template files, help and the
// registration of its commands.
#include "shell/MainFrame.h"

#include "app/KervDoc.h"
#include "input/Gateway.h"
#include "platform/fileio/DataFile.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/PropertyGrid.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/util/Profile.h"
#include "shell/CommandTable.h"
#include "shell/DesktopLauncher.h"
#include "shell/DocUIServices.h"
#include "shell/HelpWindow.h"
#include "shell/KervApp.h"
#include "shell/PropertyPanes.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include <memory>

namespace {

const char* const kLookKey = "ApplicationLook";
constexpr int kContentsHelpTopic = 0;
constexpr int kProgramHelpTopic = 151; // F1 on the frame itself, or on a window naming no topic
const QString kTemplateFilter = QStringLiteral("Kerv Graphics Template Files (*.kvt)");

// The Fusion palette of each look: window, base and highlight colours.
struct LookColours
{
    int m_nID;
    QRgb m_window;
    QRgb m_base;
    QRgb m_highlight;
    QRgb m_text;
};

constexpr LookColours kLooks[] = {
    {125, 0xd4d0c8, 0xffffff, 0x0a246a, 0x000000}, {126, 0xf0f0f0, 0xffffff, 0x316ac5, 0x000000},
    {127, 0xece9d8, 0xffffff, 0x316ac5, 0x000000}, {128, 0xe3effe, 0xffffff, 0x4a7cc8, 0x000000},
    {129, 0xeeede5, 0xffffff, 0x3399ff, 0x000000}, {130, 0xeef0f5, 0xffffff, 0x3399ff, 0x000000},
    {131, 0xdbe7f5, 0xffffff, 0x5b9bd5, 0x000000}, {132, 0x3c3c3c, 0x2b2b2b, 0x6a8fc8, 0xf0f0f0},
    {133, 0xe8eaef, 0xffffff, 0x7a8ba6, 0x000000}, {134, 0xdcebef, 0xffffff, 0x3ba3b8, 0x000000},
    {135, 0xf0f4f9, 0xffffff, 0x3399ff, 0x000000}, {136, 0xffffff, 0xffffff, 0x0078d7, 0x000000},
};

QPalette LookPalette(const LookColours& look)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = fusion->standardPalette();
    palette.setColor(QPalette::Window, QColor(look.m_window));
    palette.setColor(QPalette::Button, QColor(look.m_window));
    palette.setColor(QPalette::Base, QColor(look.m_base));
    palette.setColor(QPalette::AlternateBase, QColor(look.m_window).darker(103));
    palette.setColor(QPalette::Highlight, QColor(look.m_highlight));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Active, role, QColor(look.m_text)), palette.setColor(QPalette::Inactive, role, QColor(look.m_text));
    return palette;
}

// The records of a view-template file are at least this long.
constexpr qsizetype kMinTemplateBytes = 8;

} // namespace

// ------------------------------------------------------------------ ribbon

void CMainFrame::CreateRibbon()
{
    DeclareCommands(m_commands);
    m_pRibbon = new Pelix::Ribbon(m_commands, this);
    BuildRibbon(*m_pRibbon);
    AddCommandKeys(m_commands, *this);
    UpdateRecentDocuments();

    auto* style = new QMenu(m_pRibbon);
    for (int id = ID_VIEW_APPLOOK_VS_2008; id <= ID_VIEW_APPLOOK_LAST; ++id)
        style->addAction(m_commands.Action(id));
    m_pRibbon->AddCornerButton(QStringLiteral("Style"), style, QStringLiteral("Modify the program's appearance"))
        ->setStatusTip(QStringLiteral("Choose an Office 2007 Style"));

    auto* help = new QMenu(m_pRibbon);
    help->addAction(m_commands.Action(ID_HELP_CONTENTS));
    help->addAction(m_commands.Action(ID_HELP_WELCOME));
    help->addSeparator();
    help->addAction(m_commands.Action(ID_APP_ABOUT));
    m_pRibbon->AddCornerButton(QStringLiteral("Help"), help, QStringLiteral("Open the Help menu"));
    setMenuWidget(m_pRibbon);
}

void CMainFrame::UpdateRecentDocuments()
{
    m_pRibbon->SetRecentDocuments(QStringLiteral("Recent Documents"), m_app.RecentFiles(),
                                  [this](const QString& path) { m_app.OpenDocumentFile(path); });
}

// ------------------------------------------------------------------- panes

QString CMainFrame::GetPaneTitle(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("Titles");
    case 2: return QStringLiteral("Units");
    case 3: return QStringLiteral("Preferences");
    default: return QStringLiteral("Analysis Options");
    }
}

void CMainFrame::CreatePanes()
{
    m_pGateway = new CGateway(m_commands, [this] { return ActiveDoc(); }, this);
    addDockWidget(Qt::LeftDockWidgetArea, m_pGateway);
    // Shown again, the pane catches up with the hints it missed while hidden.
    connect(m_pGateway, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible)
            return;
        m_pGateway->FollowActiveDocument();
        m_pGateway->Refresh(UpdateHint::Relayout);
    });
    for (int kind = 1; kind <= 3; ++kind) {
        CKervPaneModifyProperties* pane = nullptr;
        if (kind == 1)
            pane = new CTitlesPaneModifyProperties(*this);
        else if (kind == 2)
            pane = new CUnitsPaneModifyProperties(*this);
        else
            pane = new CPreferencesPaneModifyProperties(*this);
        auto* dock = new QDockWidget(GetPaneTitle(kind), this);
        dock->setObjectName(GetPaneTitle(kind));
        dock->setWidget(pane);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->hide();
        m_propertyDocks[kind] = dock;
        // A value typed longer than the pane widens it.
        connect(&pane->Grid(), &Pelix::PropertyGrid::PropertyChanged, this, [this, dock] { FitPaneWidth(*dock); });
    }
    connect(m_pViews.get(), &Pelix::ViewRegistry::ActiveViewChanged, this, &CMainFrame::FollowActiveDocument);
    // The last view of a model closed: nothing may go on showing it.
    connect(m_pViews.get(), &Pelix::ViewRegistry::DocumentClosed, this, &CMainFrame::FollowActiveDocument);
}

void CMainFrame::FollowActiveDocument()
{
    m_pGateway->FollowActiveDocument();
    // The stage shown is the active model's; with none open, no stage.
    if (CKervDoc* doc = ActiveDoc())
        SetStatusStage(doc->m_nCurrentStage);
    else if (QLabel* pane = m_statusPanes.value(ID_INDICATOR_STAGE))
        pane->clear();
    for (QDockWidget* dock : std::as_const(m_propertyDocks))
        if (dock->isVisible())
            static_cast<CKervPaneModifyProperties*>(dock->widget())->Refresh();
    UpdateCaption();
}

CKervPaneModifyProperties* CMainFrame::PropertyPane(int kind)
{
    QDockWidget* dock = m_propertyDocks.value(kind);
    return dock ? static_cast<CKervPaneModifyProperties*>(dock->widget()) : nullptr;
}

void CMainFrame::ShowPropertyPane(int kind)
{
    QDockWidget* dock = m_propertyDocks.value(kind);
    if (!dock)
        return;
    static_cast<CKervPaneModifyProperties*>(dock->widget())->Refresh();
    dock->show();
    dock->raise();
    FitPaneWidth(*dock);
}

// A shown pane is wide enough for its names and values, up to half the window.
void CMainFrame::FitPaneWidth(QDockWidget& dock)
{
    layout()->activate();
    const int wide = std::min(dock.sizeHint().width(), width() / 2);
    if (!dock.isFloating() && dock.width() < wide)
        resizeDocks({&dock}, {wide}, Qt::Horizontal);
}

void CMainFrame::RefreshExplorer(long hint)
{
    if (m_pGateway && !m_pGateway->isHidden())
        m_pGateway->Refresh(hint);
    // A change may have made or deleted results: the panes lock or unlock.
    for (QDockWidget* dock : std::as_const(m_propertyDocks))
        static_cast<CKervPaneModifyProperties*>(dock->widget())->FollowLock();
}

void CMainFrame::OnViewExplorer() { m_pGateway->setVisible(!m_pGateway->isVisible()); }

bool CMainFrame::IsExplorerVisible() const { return m_pGateway && !m_pGateway->isHidden(); }

// ------------------------------------------------------------------- looks

int CMainFrame::ClampLook(int id)
{
    return id < ID_VIEW_APPLOOK_FIRST || id > ID_VIEW_APPLOOK_LAST ? ID_VIEW_APPLOOK_VS_2008 : id;
}

void CMainFrame::OnApplicationLook(int id)
{
    id = ClampLook(id);
    for (const LookColours& look : kLooks)
        if (look.m_nID == id) {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(LookPalette(look));
        }
    m_app.m_nAppLook = id;
    Pelix::Util::OpenPelixProfile(QString())->setValue(QString::fromLatin1(kLookKey), id);
}

// --------------------------------------------------------- view templates

bool CMainFrame::WriteTemplateFile(const QString& path, const CKervDoc& doc)
{
    Pelix::FileIO::CDataFile file(Pelix::FileIO::FileType::Binary);
    file.WriteInt("Count", static_cast<int>(doc.m_vTemplates.size()));
    for (const auto& view : doc.m_vTemplates) {
        file.WriteRecordStart();
        Pelix::FileIO::CFieldWriter writer(file, Pelix::FileIO::kLatestVersion);
        Pelix::Data::VekKervTemplate::Transfer(writer, view);
        file.WriteEnd();
    }
    return file.SaveTo(path);
}

bool CMainFrame::ReadTemplateFile(const QString& path, CKervDoc& doc)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    Pelix::FileIO::CDataFile file(bytes, Pelix::FileIO::FileType::Binary);
    const int count = file.ReadInt("Count");
    // The count is bounded by the file's size: a damaged count reads nothing.
    if (file.Failed() || count < 0 || count > bytes.size() / kMinTemplateBytes)
        return false;
    std::vector<Pelix::Data::VekKervTemplate> read(static_cast<std::size_t>(count));
    for (auto& view : read) {
        if (!file.ReadRecordStart())
            return false;
        Pelix::FileIO::CFieldReader reader(file, Pelix::FileIO::kLatestVersion);
        Pelix::Data::VekKervTemplate::Transfer(reader, view);
        file.ReadEnd();
        if (file.Failed())
            return false;
    }
    doc.m_vTemplates.insert(doc.m_vTemplates.end(), read.begin(), read.end());
    return true;
}

void CMainFrame::OnSaveTemplates()
{
    WithDoc([this](CKervDoc& doc) {
        const QString path = m_docUI.AskSavePath(QStringLiteral("Save Templates"), QStringLiteral("file1.kvt"),
                                                 QStringLiteral("kvt"), kTemplateFilter + QStringLiteral("|*.kvt|"));
        if (path.isEmpty())
            return;
        doc.m_sTemplateFilePath = path;
        if (!WriteTemplateFile(path, doc))
            DocUI().MessageBox(QStringLiteral("Error writing template file"));
    });
}

void CMainFrame::OnReadTemplates()
{
    WithDoc([this](CKervDoc& doc) {
        const QString path = Pelix::AskOpenFileName(this, QString(), kTemplateFilter);
        if (path.isEmpty())
            return;
        doc.m_sTemplateFilePath = path;
        if (!ReadTemplateFile(path, doc))
            DocUI().MessageBox(QStringLiteral("Error reading template file"));
    });
}

// -------------------------------------------------------------------- help

void CMainFrame::ShowHelp(int topic)
{
    // A modal dialog blocks every other window, so a dialog's help opens over it.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    auto* help = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!help) {
        help = new HelpWindow(owner);
        if (auto* dialog = qobject_cast<QDialog*>(owner))
            connect(dialog, &QDialog::finished, help, [this, help] { AdoptHelp(*help); });
    }
    if (!help->ShowTopic(topic))
        qWarning("Help topic %d has no page; showing the contents", topic);
    help->show();
    help->raise();
    help->activateWindow();
}

// Help opened over a dialog stays open when the dialog closes: the main
// window takes it over, in place of a help window of its own.
void CMainFrame::AdoptHelp(HelpWindow& help)
{
    if (auto* own = findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        own->hide();
        own->deleteLater();
    }
    const QRect place = help.geometry();
    help.setParent(this, help.windowFlags());
    help.setGeometry(place);
    help.show();
}

void CMainFrame::InstallHelp()
{
    Pelix::Help::SetTopic(*this, kProgramHelpTopic);
    Pelix::Help::SetHandler([frame = QPointer<CMainFrame>(this)](int topic) {
        if (frame)
            frame->ShowHelp(topic);
    });
    Pelix::Help::InstallF1Filter(*this);
}

void CMainFrame::OnPrintSetup()
{
    if (Pelix::Prompter::IsQuiet())
        return; // nothing modal while quiet (automation, scripted runs)
    QPrinter printer;
    printer.setPageLayout(Pelix::PageSetup::ReportLayout());
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        Pelix::PageSetup::SetPage(printer.pageLayout());
}

void CMainFrame::SetMailClient(const QString& program)
{
    m_sMailClient = program;
    QAction* action = m_commands.Action(ID_FILE_SEND_MAIL);
    const QString tip = program.isEmpty() ? NoMailClientReason()
                                          : QStringLiteral("Send the active document as an e-mail attachment");
    action->setToolTip(tip);
    action->setStatusTip(tip);
}

QString CMainFrame::NoMailClientReason()
{
    return QStringLiteral("Send To needs a desktop mail client (xdg-email), which this computer does not have. "
                          "Attach the saved file to a message in your mail program instead.");
}

void CMainFrame::OnSendMail()
{
    WithDoc([this](CKervDoc& doc) {
        // Chosen without a mail client, it says why nothing can be sent.
        if (m_sMailClient.isEmpty()) {
            DocUI().MessageBox(NoMailClientReason(), IKervDocUIServices::Buttons::Ok,
                               IKervDocUIServices::Icon::Information);
            return;
        }
        // The file is what is sent: changes are saved first when the user agrees.
        if (!SaveModified(doc))
            return;
        if (doc.GetPathName().isEmpty()) {
            DocUI().MessageBox(QStringLiteral("%1 has not been saved: save it, then send it.").arg(doc.GetTitle()));
            return;
        }
        const QString file = QFileInfo(doc.GetPathName()).absoluteFilePath();
        // An argument list, never a command line: the file's name reaches no shell.
        if (!DesktopLauncher::StartDetached(m_sMailClient, {QStringLiteral("--subject"), doc.GetTitle(),
                                                     QStringLiteral("--attach"), file}))
            DocUI().MessageBox(QStringLiteral("The mail client %1 could not be started.").arg(m_sMailClient),
                               IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Error);
    });
}

void CMainFrame::OnAppAbout()
{
    const QString components = QStringLiteral("Kerv %1\r\nQt %2\r\n")
                                   .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()));
    DocUI().MessageBox(components);
}

// ------------------------------------------------------------- registration

void CMainFrame::RegisterCommands()
{
    Pelix::CommandMap& frame = m_commands.FrameCommands();
    Pelix::CommandMap& document = m_commands.DocumentCommands();
    frame.On(ID_FILE_NEW, [this] { m_app.OnFileNew(); });
    frame.On(ID_FILE_OPEN, [this] { m_app.OnFileOpen(); });
    frame.On(ID_APP_EXIT, [this] { close(); });
    document.On(ID_FILE_SAVE, [this] { SaveDocument(*ActiveDoc(), false); });
    document.On(ID_FILE_SAVE_AS, [this] { SaveDocument(*ActiveDoc(), true); });
    document.On(ID_FILE_SAVE_OLD_FORMAT, [this] { SaveInOldFormat(*ActiveDoc()); });
    frame.On(ID_FILE_PRINT_SETUP, [this] { OnPrintSetup(); });
    document.On(ID_FILE_SEND_MAIL, [this] { OnSendMail(); });
    SetMailClient(QStandardPaths::findExecutable(QStringLiteral("xdg-email")));
    document.On(ID_FILE_CLOSE, [this] {
        CKervDoc* doc = ActiveDoc();
        if (SaveModified(*doc))
            m_pViews->CloseAllViews(*doc);
    });
    document.On(ID_DATA_TITLES, [this] { ShowPropertyPane(1); });
    document.On(ID_GLOBAL_UNITS, [this] { ShowPropertyPane(2); });
    document.On(ID_TOOLS_PREFERENCES, [this] { ShowPropertyPane(3); });
    frame.On(ID_VIEW_GATEWAY, [this] { OnViewExplorer(); },
             [this](Pelix::CCmdUI& ui) { ui.SetCheck(IsExplorerVisible()); });
    frame.OnRange(ID_VIEW_APPLOOK_FIRST, ID_VIEW_APPLOOK_LAST, [this](int id) { OnApplicationLook(id); },
                  [this](Pelix::CCmdUI& ui) { ui.SetRadio(ui.m_nID == m_app.m_nAppLook); });
    document.On(ID_SAVE_TEMPLATES, [this] { OnSaveTemplates(); },
                [this](Pelix::CCmdUI& ui) { ui.Enable(!ActiveDoc()->m_vTemplates.empty()); });
    document.On(ID_READ_TEMPLATES, [this] { OnReadTemplates(); });
    frame.On(ID_HELP_CONTENTS, [this] { ShowHelp(kContentsHelpTopic); });
    frame.On(ID_APP_ABOUT, [this] { OnAppAbout(); });
    frame.On(ID_HELP_WELCOME, [this] { m_app.ShowWelcome(); });
    RegisterDataViewCommands();
    InstallHelp();
}
