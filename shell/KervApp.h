#pragma once

#include "calc/CKervPrefData.h"
#include "platform/util/CUnit.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CKervDoc;
class CMainFrame;
class CQtHostServices;

namespace Kerv {
// Starts the support library for the program's lifetime and shuts it down
// when deleted.
class CStartupController
{
public:
    CStartupController();
    ~CStartupController();
    CStartupController(const CStartupController&) = delete;
    CStartupController& operator=(const CStartupController&) = delete;
};
} // namespace Kerv

// The program's application object: start-up and exit, the open documents,
// the preferences, the unit set, File New and File Open, recent documents,
// help and About.
class CKervApp : public QObject
{
    Q_OBJECT

public:
    struct CommandLine
    {
        QString m_sFileName;
        bool m_bAutomation = false;
        // The program's own start by a user (not automation, not a scripted
        // start): the crash notice and the start-up dialog may show.
        bool m_bShowStartupDialog = false;
    };

    CKervApp();
    ~CKervApp() override;

    static CKervApp* Instance();

    // The switches: a file name, --automation.
    static CommandLine ParseCommandLine(const QStringList& arguments);

    // The start-up sequence; false when the program is to end.
    bool InitInstance(const CommandLine& commandLine);
    // The shut-down sequence (the main window has closed).
    int ExitInstance();

    // Opens a data file; null when it did not open or opened in a new process.
    // A view-template file (.kvt) is read into the active model, never as one.
    CKervDoc* OpenDocumentFile(const QString& path);
    // Opens a data file as a document of its own for one automation client:
    // never shared with another document of the same file, quiet, and kept
    // out of the recent documents. Null when it did not open, with why in
    // why (when given).
    CKervDoc* OpenAutomationDocument(const QString& path, QString* why = nullptr);
    void OnFileNew();
    void OnFileOpen();
    // The start-up dialog, and what its choice opens.
    void ShowWelcome();
    void ActOnWelcomeChoice(int choice, const QString& path);
    // Closes a document whose views are gone.
    void CloseDocument(CKervDoc* doc);
    const std::vector<std::unique_ptr<CKervDoc>>& Documents() const { return m_docs; }

    CKervPrefData* GetPrefData() { return m_pPrefData.get(); }
    // Takes the autosave switch and interval from the preferences and runs
    // the timer by them.
    void ApplyTimedBackup();
    CMainFrame* MainFrame() { return m_pMainFrame.get(); }
    // The program a file opens in when it opens in a new instance: this one,
    // unless a test names another.
    QString ProgramPath() const;
    void SetProgramPath(const QString& path) { m_sProgramPath = path; }

    // Recent documents, newest first (at most four).
    QStringList RecentFiles() const { return m_recentFiles; }
    void AddToRecentFiles(const QString& path);

    // What start-up and exit did, in order (for the log and the tests).
    QStringList m_steps;

    bool m_bAutomationMode = false;
    int m_nAppLook = 136;
    int m_nTimedBackupInterval = 10;
    bool m_bTimedBackup = true;
    Pelix::Data::CUnit m_Units;
    QStringList m_TestResultLines;

private:
    void LogStartEvents();
    void ReadSettings();
    void WriteSettings();
    // A new document of the file at absolute, shown in the main frame; null,
    // with why the open failed in why (when given), when it did not open.
    CKervDoc* OpenNewDocument(const QString& absolute, bool automation, QString* why = nullptr);
    // Starts this program again on the file; false when it did not start.
    bool OpenInNewProcess(const QString& path);
    // Tells of a crash dump written since the last start that told of one.
    void TellOfLastCrash();
    // Reads a view-template file into the active model, or says what the file is for.
    void OpenTemplateFile(const QString& path);

    std::unique_ptr<Kerv::CStartupController> m_pStartupController;
    std::unique_ptr<CKervPrefData> m_pPrefData;
    std::unique_ptr<CQtHostServices> m_pHost;
    std::vector<std::unique_ptr<CKervDoc>> m_docs; // outlive the main frame's views
    std::unique_ptr<CMainFrame> m_pMainFrame;
    QStringList m_recentFiles;
    QString m_sProgramPath;
    bool m_bSettingsRead = false; // exit writes settings only after they were read
};
