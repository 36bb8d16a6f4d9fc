#pragma once

#include <QString>
#include <QStringList>

class CKervDoc;

// Everything the document asks of the program's windows: message boxes,
// the save dialog, views, the explorer pane, the new-model wizard and the
// usage log. The program installs its Qt implementation; automation and
// tests use the silent one.
class IKervDocUIServices
{
public:
    enum class Answer { Ok, Yes, No, Cancel };
    enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
    enum class Icon { Information, Warning, Error, Question };

    virtual ~IKervDocUIServices() = default;

    // A message box; the silent implementation answers silentAnswer.
    virtual Answer MessageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::Information,
                              Answer silentAnswer = Answer::Ok) = 0;
    // A save dialog: the chosen path, or empty when cancelled.
    virtual QString AskSavePath(const QString& proposedName, const QString& defaultExtension,
                                const QString& filter) = 0;
    // Runs the new-model wizard on the document; true when it was finished.
    virtual bool RunNewModelWizard(CKervDoc& doc) = 0;
    // Opens or closes a view of the document by its title.
    virtual void OpenView(CKervDoc& doc, const QString& title) = 0;
    virtual void CloseView(CKervDoc& doc, const QString& title) = 0;
    // Refreshes the explorer pane after an update hint.
    virtual void RefreshExplorer(long hint) = 0;
    // Gives the document's views titles made from a file name.
    virtual void UpdateViewTitles(CKervDoc& doc, const QString& fileName) = 0;
    // A usage event ("file::open::kvd").
    virtual void LogEvent(const QString& tag) = 0;
};

// A message that no window shows (under automation): written to the log.
void LogUnshownMessage(const QString& text);

// Shows nothing and never blocks: records what would have been shown and
// answers every question with its silent answer (or the answers queued).
class SilentDocUIServices : public IKervDocUIServices
{
public:
    Answer MessageBox(const QString& text, Buttons buttons, Icon icon, Answer silentAnswer) override;
    QString AskSavePath(const QString& proposedName, const QString& defaultExtension, const QString& filter) override;
    bool RunNewModelWizard(CKervDoc& doc) override;
    void OpenView(CKervDoc& doc, const QString& title) override;
    void CloseView(CKervDoc& doc, const QString& title) override;
    void RefreshExplorer(long hint) override;
    void UpdateViewTitles(CKervDoc& doc, const QString& fileName) override;
    void LogEvent(const QString& tag) override;

    // What was shown or asked, in order.
    QStringList m_messages;
    QStringList m_savePathsProposed;
    QStringList m_viewsOpened;
    QStringList m_viewsClosed;
    QStringList m_events;
    int m_explorerRefreshes = 0;
    int m_wizardRuns = 0;
    // Answers to give: the next save path (empty: cancel) and, while any are
    // queued, the answers to message boxes instead of their silent answers.
    QString m_nextSavePath;
    QList<Answer> m_queuedAnswers;
    bool m_finishWizard = false;
};
