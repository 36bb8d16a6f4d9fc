/*
 * Runs the program from start-up to exit and owns its documents, preferences and main frame.
 * InitInstance brings the parts up in order, and ExitInstance takes them down with the frame first
 * and the support library last. Models opened by path go through OpenNewDocument, which adds a
 * document to the owned list only once it has loaded; File New does the same after its own set-up.
 * When the frame's view registry reports a document closed, CloseDocument deletes it. Both
 * sequences record their progress in m_steps.
 */
#include "shell/KervApp.h"

#include "app/KervDoc.h"
#include "calc/KervHostServices.h"
#include "platform/data/CModelData.h"
#include "platform/data/VekUnitProfile.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/gui/core/UsageLog.h"
#include "platform/util/Profile.h"
#include "shell/CrashNotice.h"
#include "shell/DesktopLauncher.h"
#include "shell/MainFrame.h"
#include "shell/WelcomeDialog.h"
#include "support/Maintenance.h"
#include "support/MiniDumper.h"
#include "support/Prerelease.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <dlfcn.h>

#include <algorithm>

namespace {

// Set by the constructor and null again once that object is destroyed.
CKervApp* s_app = nullptr;
constexpr int kRecentFileCount = 4;
const char* const kPreferencesSection = "Preferences";
const char* const kTimedBackupKey = "Timed Backup Interval";
const char* const kRecentSection = "Recent File List";

// Whether path names the file other names, however either is spelled
// (relative, with "..", through a symbolic link).
bool IsSameFile(const QString& path, const QString& other)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) // not there (yet): as spelled, made absolute
        return QFileInfo(path).absoluteFilePath() == QFileInfo(other).absoluteFilePath();
    // The first file exists here, so a second one that doesn't gives an empty string and can't
    // match.
    return canonical == QFileInfo(other).canonicalFilePath();
}

} // namespace

// The calculation library's host: message boxes through the prompter, the
// application's preferences and the help-file path.
class CQtHostServices : public IKervHostServices
{
public:
    explicit CQtHostServices(CKervApp& app) : m_app(app) {}

    // Answers cross between the two enumerations by number, so both must give the same value to
    // the same answer. Button sets without a case of their own become a plain Ok.
    Answer MessageBox(const QString& text, Buttons buttons, Answer headlessAnswer) override
    {
        using P = Pelix::Prompter;
        const P::Buttons qtButtons = buttons == Buttons::YesNo         ? P::Buttons::YesNo
                                     : buttons == Buttons::YesNoCancel ? P::Buttons::YesNoCancel
                                     : buttons == Buttons::OkCancel    ? P::Buttons::OkCancel
                                                                       : P::Buttons::Ok;
        return static_cast<Answer>(P::Message(text, qtButtons, P::Icon::Information,
                                              static_cast<P::Answer>(headlessAnswer), m_app.MainFrame()));
    }
    // Passes on whatever the application holds at the time: null before the preferences are made
    // and after ExitInstance drops them.
    CKervPrefData* GetPrefData() override { return m_app.GetPrefData(); }
    // The program's own path with the extension "chm".
    QString GetHelpFilePath() override
    {
        // Only the last extension is cut: "kerv" gives "kerv.chm", and "kerv.test.bin" gives
        // "kerv.test.chm".
        const QFileInfo program(m_app.ProgramPath());
        return program.dir().filePath(program.completeBaseName() + QStringLiteral(".chm"));
    }

private:
    CKervApp& m_app;
};

namespace Kerv {

CStartupController::CStartupController()
{
    // With a null name, dlopen returns a handle to the running program itself.
    Brenn::Maintenance::initialise(QStringLiteral("Kerv"), dlopen(nullptr, RTLD_NOW), true, true);
}

CStartupController::~CStartupController() { Brenn::Maintenance::uninitialise(); }

} // namespace Kerv

CKervApp::CKervApp()
{
    s_app = this;
    SetAnalysisRunMode(AnalysisRunMode::Normal);
}

CKervApp::~CKervApp()
{
    // The frame goes before the documents because its views still refer to them. After
    // ExitInstance both are already empty and these steps do nothing.
    m_pMainFrame.reset();
    // A normal end leaves no backup copy; one ended by a crash keeps its own.
    for (const auto& doc : m_docs)
        doc->DeleteBackupFile();
    m_docs.clear();
    if (s_app == this)
        s_app = nullptr;
}

CKervApp* CKervApp::Instance() { return s_app; }

CKervApp::CommandLine CKervApp::ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption automation(QStringLiteral("automation"));
    parser.addOption(automation);
    parser.addPositionalArgument(QStringLiteral("file"), QString());
    // Unlike process(), parse() neither ends the program nor prints a message on an unknown
    // switch. The first entry of the list is taken as the program's name, so it must be there.
    parser.parse(arguments);
    CommandLine line;
    line.m_bAutomation = parser.isSet(automation);
    line.m_bShowStartupDialog = !line.m_bAutomation;
    // Empty when no file is named; further names are ignored. "kerv --automation a.kvd" gives
    // automation on, the start-up dialog off and the file "a.kvd".
    line.m_sFileName = parser.positionalArguments().value(0);
    return line;
}

QString CKervApp::ProgramPath() const
{
    return m_sProgramPath.isEmpty() ? QCoreApplication::applicationFilePath() : m_sProgramPath;
}

// The order matters: the prompter is made quiet before later steps can raise a message, and the
// preferences and the host exist before the frame is built. A named file that doesn't open, or a
// template file, which gives no document, falls through to the ordinary start.
bool CKervApp::InitInstance(const CommandLine& commandLine)
{
    m_bAutomationMode = false;
    m_pStartupController = std::make_unique<Kerv::CStartupController>();
    m_steps << QStringLiteral("support library");
    m_bAutomationMode = commandLine.m_bAutomation;
    Pelix::Prompter::SetQuiet(m_bAutomationMode);
    Pelix::PageSetup::Reset(); // a page set in Print Setup lasts as long as the program
    LogStartEvents();
    ReadSettings();
    m_pPrefData = std::make_unique<CKervPrefData>();
    m_pPrefData->RestoreFromRegistry();
    m_steps << QStringLiteral("preferences");
    m_pHost = std::make_unique<CQtHostServices>(*this);
    SetKervHost(m_pHost.get());

    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    m_steps << QStringLiteral("main frame");
    // Needs both the preferences and the frame: it replaces the interval from ReadSettings with
    // the preferences' value and starts the frame's timer.
    ApplyTimedBackup();
    // A document of another type casts to null, which CloseDocument finds nowhere in its list and
    // ignores.
    connect(&m_pMainFrame->Views(), &Pelix::ViewRegistry::DocumentClosed, this,
            [this](Pelix::CVuDoc* doc) { CloseDocument(dynamic_cast<CKervDoc*>(doc)); });

    // When a file opens, the welcome dialog is skipped even if the preferences ask for it; only
    // the crash notices may show.
    if (!commandLine.m_sFileName.isEmpty() && OpenDocumentFile(commandLine.m_sFileName)) {
        m_steps << QStringLiteral("file opened");
        if (!m_bAutomationMode) {
            m_pMainFrame->ShowWithPlacement();
            if (commandLine.m_bShowStartupDialog)
                TellOfLastCrash();
        }
        return true;
    }
    // Under automation the frame exists, since documents need its services, but it isn't shown
    // here.
    if (m_bAutomationMode) {
        m_steps << QStringLiteral("hidden for automation");
        return true;
    }
    m_pMainFrame->ShowWithPlacement();
    m_steps << QStringLiteral("shown");
    if (!commandLine.m_bShowStartupDialog)
        return true;
    TellOfLastCrash();
    if (m_pPrefData->GetWelcome()) {
        m_steps << QStringLiteral("start-up dialog");
        ShowWelcome();
    }
    return true;
}

// Gives up to two separate notices: one for a dump folder that can't be used, then one for a dump
// to tell of. The first doesn't hold back the second.
void CKervApp::TellOfLastCrash()
{
    const QString dumpPath = Brenn::CMiniDumper::getDumpPath(ProgramPath());
    const QString unusable = CrashNotice::UnusableFolderToTell(dumpPath, Brenn::Prerelease::getDiagnosticsFolder());
    if (!unusable.isEmpty()) {
        m_steps << QStringLiteral("dump folder notice");
        CrashNotice::TellUnusableFolder(unusable, m_pMainFrame.get());
    }
    const QString dump = CrashNotice::DumpToTell(dumpPath);
    if (dump.isEmpty())
        return;
    m_steps << QStringLiteral("crash notice");
    CrashNotice::Tell(dump, m_pMainFrame.get(), CrashNotice::OpenFolder);
}

void CKervApp::ShowWelcome()
{
    if (Pelix::Prompter::IsQuiet())
        return; // nothing modal while quiet (automation, scripted runs)
    CWelcomeDialog dialog(m_recentFiles, m_pPrefData->GetWelcome(), m_pMainFrame.get());
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // The switch is kept however the dialog ends, so unticking it and closing counts.
    if (dialog.ShowAtStartup() != m_pPrefData->GetWelcome()) {
        m_pPrefData->SetWelcome(dialog.ShowAtStartup());
        m_pPrefData->SaveToRegistry();
    }
    // Acted on only after the dialog's switch is saved, and only when the dialog was accepted.
    if (chosen)
        ActOnWelcomeChoice(dialog.GetChoice(), dialog.ChosenPath());
}

// Choices other than a new or an opened model are settled by the path alone.
void CKervApp::ActOnWelcomeChoice(int choice, const QString& path)
{
    switch (choice) {
    case CWelcomeDialog::NewModel: OnFileNew(); return;
    case CWelcomeDialog::OpenModel: OnFileOpen(); return;
    default: break;
    }
    // A folder also counts as existing, so it must be caught before the test below; like an empty
    // path, it leads to the file dialog.
    if (path.isEmpty() || QFileInfo(path).isDir())
        OnFileOpen();
    else if (QFileInfo::exists(path))
        OpenDocumentFile(path);
    else
        Pelix::Prompter::Message(QStringLiteral("File %1 no longer exists").arg(path));
}

void CKervApp::LogStartEvents()
{
    // Made only to ask for the program's version text.
    const Pelix::CModelData model;
    Pelix::LogEvent(QStringLiteral("version::") + model.ProgTitles().ProgramVersion(false, false, false));
    Pelix::LogEvent(QStringLiteral("os::") + QSysInfo::productType() + QLatin1Char('_') + QSysInfo::productVersion());
    Pelix::LogEvent(QStringLiteral("platform::64-bit"));
    m_steps << QStringLiteral("usage events");
}

void CKervApp::ReadSettings()
{
    const auto recent = Pelix::Util::OpenPelixProfile(QString::fromLatin1(kRecentSection));
    m_recentFiles.clear();
    // Keys count from 1. Empty entries are skipped, so values in File1 and File3 alone give a list
    // of two.
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString path = recent->value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty())
            m_recentFiles << path;
    }
    m_steps << QStringLiteral("recent files");
    const auto prefs = Pelix::Util::OpenPelixProfile(QString::fromLatin1(kPreferencesSection));
    // A missing key gives 10, while text that isn't a number gives 0 and so switches the backup
    // off. InitInstance later puts the preferences' own values over these.
    m_nTimedBackupInterval = prefs->value(QString::fromLatin1(kTimedBackupKey), 10).toInt();
    m_bTimedBackup = m_nTimedBackupInterval > 0;
    m_steps << QStringLiteral("timed backup interval");
    // A result of 0 from the stored profile means falling back to the default units.
    if (Pelix::VekGlobal::GetVekUnitProfile(m_Units) == 0)
        Pelix::VekGlobal::SetVekUnitDefaults(m_Units);
    m_steps << QStringLiteral("units");
    // Set last, so ExitInstance can't write settings that were never loaded.
    m_bSettingsRead = true;
}

void CKervApp::ApplyTimedBackup()
{
    if (m_pPrefData) {
        // The interval is taken over even when the switch is off, so WriteSettings can keep it.
        // Without preferences the values from ReadSettings stand.
        m_nTimedBackupInterval = m_pPrefData->GetSaveValue();
        m_bTimedBackup = m_pPrefData->GetSave() && m_nTimedBackupInterval > 0;
    }
    if (m_pMainFrame)
        m_pMainFrame->StartAutosave(m_bTimedBackup ? m_nTimedBackupInterval * 60000 : 0);
}

void CKervApp::WriteSettings()
{
    // The interval stays as chosen while the preferences' switch is off; a
    // stored 0 or less is the switch off for every reader.
    const auto prefs = Pelix::Util::OpenPelixProfile(QString::fromLatin1(kPreferencesSection));
    prefs->setValue(QString::fromLatin1(kTimedBackupKey), std::max(m_nTimedBackupInterval, 0));
    m_steps << QStringLiteral("timed backup interval written");
    Pelix::VekGlobal::WriteVekUnitProfile(m_Units);
    m_steps << QStringLiteral("units written");
}

// Undoes InitInstance roughly in reverse. The frame is deleted while the documents its views refer
// to still live, and the support library, started first, stops last.
int CKervApp::ExitInstance()
{
    m_pMainFrame.reset();
    // A normal end leaves no backup copy; one ended by a crash keeps its own.
    for (const auto& doc : m_docs)
        doc->DeleteBackupFile();
    m_docs.clear();
    // Detached before the preferences are deleted, because the host hands them out by pointer.
    SetKervHost(nullptr);
    m_pPrefData.reset();
    m_steps << QStringLiteral("preferences deleted");
    // Needs no preferences object: it writes the interval and the units kept in this class.
    if (m_bSettingsRead)
        WriteSettings();
    m_pStartupController.reset();
    m_steps << QStringLiteral("support library stopped");
    Pelix::Prompter::SetQuiet(false);
    return 0;
}

// Tries in turn a template, a document already open, a new process and a new document here. A null
// result therefore isn't always a failure: templates and files sent to a new process return it
// too.
CKervDoc* CKervApp::OpenDocumentFile(const QString& path)
{
    // Made absolute first, so the document, the recent list and a new process all get a path that
    // doesn't hang on the current folder.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).suffix().compare(QLatin1String("kvt"), Qt::CaseInsensitive) == 0) {
        OpenTemplateFile(absolute);
        return nullptr;
    }
    // A file already open shows its document: a second one of the same file
    // would overwrite the first one's edits. An automation client's document
    // is its own: the user's open makes another.
    for (const auto& doc : m_docs)
        if (doc->AutomationMode() == m_bAutomationMode && IsSameFile(absolute, doc->GetPathName())) {
            m_pMainFrame->ShowDocument(*doc);
            return doc.get();
        }
    // Applies only when a document is already open; the first file opens in this process whatever
    // the preference says.
    if (!m_bAutomationMode && m_pPrefData && m_pPrefData->GetOpenFileNewInstance() && !m_docs.empty()) {
        if (!OpenInNewProcess(absolute))
            Pelix::Prompter::Message(QStringLiteral("Error opening %1").arg(absolute));
        return nullptr;
    }
    CKervDoc* opened = OpenNewDocument(absolute, m_bAutomationMode);
    if (opened)
        AddToRecentFiles(absolute);
    return opened;
}

// Goes past OpenDocumentFile's search for an open document, its template handling and its recent
// list, and always marks the document as automated.
CKervDoc* CKervApp::OpenAutomationDocument(const QString& path, QString* why)
{
    return OpenNewDocument(QFileInfo(path).absoluteFilePath(), true, why);
}

CKervDoc* CKervApp::OpenNewDocument(const QString& absolute, bool automation, QString* why)
{
    auto doc = std::make_unique<CKervDoc>(&m_pMainFrame->DocUI());
    // Set before loading, so the document already knows its mode while it opens the file.
    doc->SetAutomationMode(automation);
    if (!doc->OnOpenDocument(absolute)) {
        // The reason is taken from the document before the return destroys it.
        if (why)
            *why = doc->OpenFailure();
        return nullptr;
    }
    m_docs.push_back(std::move(doc));
    // The local pointer is empty after the move, so the document is fetched from the list. Its
    // address stays valid when the list grows, because the list holds pointers; it ends with
    // CloseDocument or exit.
    CKervDoc* opened = m_docs.back().get();
    m_pMainFrame->ShowDocument(*opened);
    return opened;
}

void CKervApp::OpenTemplateFile(const QString& path)
{
    // Templates belong to a model, so without an active document nothing is read and the user is
    // told how to go on.
    CKervDoc* doc = m_pMainFrame->ActiveDoc();
    if (!doc) {
        Pelix::Prompter::Message(QStringLiteral("%1 holds graphics view templates, not a model. Open a model first, "
                                                "then read the templates into it with Read Templates.")
                                     .arg(QDir::toNativeSeparators(path)));
        return;
    }
    doc->m_sTemplateFilePath = path;
    if (!CMainFrame::ReadTemplateFile(path, *doc))
        Pelix::Prompter::Message(QStringLiteral("Error reading template file"));
}

bool CKervApp::OpenInNewProcess(const QString& path)
{
    return DesktopLauncher::StartDetached(ProgramPath(), {path});
}

void CKervApp::OnFileNew()
{
    auto doc = std::make_unique<CKervDoc>(&m_pMainFrame->DocUI());
    doc->SetAutomationMode(m_bAutomationMode);
    // Counts for the whole run: titles go Kerv1, Kerv2 and so on. A number is used up even when
    // OnNewDocument then fails.
    static int untitled = 0;
    doc->SetTitle(QStringLiteral("Kerv%1").arg(++untitled));
    // Cleared before OnNewDocument, so that the flag read further down tells of this model and not
    // of an earlier one.
    m_pMainFrame->ResetWizardFlag();
    // The document isn't in the list yet, so returning here deletes it.
    if (!doc->OnNewDocument())
        return;
    m_docs.push_back(std::move(doc));
    CKervDoc* created = m_docs.back().get();
    m_pMainFrame->ShowDocument(*created);
    if (m_pMainFrame->WizardNewModel())
        m_pMainFrame->OnStageSoilZones();
}

void CKervApp::OnFileOpen()
{
    // The first type shows every form of model the program opens.
    const QString path = Pelix::AskOpenFileName(
        m_pMainFrame.get(), QString(),
        QStringLiteral("Kerv models (*.kvd *.json);;Kerv data files (*.kvd);;JSON data files (*.json);;All Files (*)"));
    // An empty path means the dialog gave no file, and nothing happens.
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

// Null or a document not in the list is ignored. On a match the document is destroyed here, so the
// caller's pointer must not be used afterwards.
void CKervApp::CloseDocument(CKervDoc* doc)
{
    for (auto it = m_docs.begin(); it != m_docs.end(); ++it)
        if (it->get() == doc) {
            // Must precede the erase, which deletes the document. The return straight after it
            // also keeps the loop from using the invalid iterator.
            doc->DeleteBackupFile();
            m_docs.erase(it);
            return;
        }
}

void CKervApp::AddToRecentFiles(const QString& path)
{
    // Drops each spelling of the same file before it goes to the top. From a, b, c, d, opening c
    // gives c, a, b, d; opening e after that gives e, c, a, b and d falls off.
    m_recentFiles.removeIf([&](const QString& listed) { return IsSameFile(path, listed); });
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > kRecentFileCount)
        m_recentFiles.removeLast();
    const auto recent = Pelix::Util::OpenPelixProfile(QString::fromLatin1(kRecentSection));
    // Writes all four keys each time. Places beyond the end of the list get an empty string, which
    // clears old entries and which ReadSettings skips.
    for (int i = 1; i <= kRecentFileCount; ++i)
        recent->setValue(QStringLiteral("File%1").arg(i), m_recentFiles.value(i - 1));
    if (m_pMainFrame)
        m_pMainFrame->UpdateRecentDocuments();
}
