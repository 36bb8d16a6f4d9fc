#pragma once

#include <QList>
#include <QRect>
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
    enum class Answer { Ok, Yes, No, Cancel, Retry };
    // YesNoDefaultNo: Yes and No, No the default button (a question whose Yes
    // replaces or gives up something of the user's). In the order of
    // Pelix::Prompter::Buttons.
    enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel, RetryCancel, YesNoDefaultNo };
    enum class Icon { Information, Warning, Error, Question };

    virtual ~IKervDocUIServices() = default;

    // A message box; the silent implementation answers silentAnswer.
    virtual Answer MessageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::Information,
                              Answer silentAnswer = Answer::Ok) = 0;
    // A save dialog titled caption: the chosen path, or empty when cancelled.
    virtual QString AskSavePath(const QString& caption, const QString& proposedName,
                                const QString& defaultExtension, const QString& filter) = 0;
    // Runs the new-model wizard on the document; true when it was finished.
    virtual bool RunNewModelWizard(CKervDoc& doc) = 0;
    // Opens or closes a view of the document by its title (a missing view is
    // skipped; closing the document's last view first opens its titles view,
    // so that the document stays open).
    virtual void OpenView(CKervDoc& doc, const QString& title) = 0;
    virtual void CloseView(CKervDoc& doc, const QString& title) = 0;
    // Refreshes the explorer pane after an update hint.
    virtual void RefreshExplorer(long hint) = 0;
    // Gives the document's views titles made from a file name.
    virtual void UpdateViewTitles(CKervDoc& doc, const QString& fileName) = 0;
    // A usage event ("file::open::kvd").
    virtual void LogEvent(const QString& tag) = 0;
    // A message written to the program's log instead of being shown (under automation).
    virtual void LogMessage(const QString& text) = 0;

    // Views placed by the document, the main frame's status bar.
    virtual bool IsViewOpen(CKervDoc& doc, const QString& title) = 0;
    // Opens a view of the document in a rectangle of the main window's client area.
    virtual void OpenViewAt(CKervDoc& doc, const QString& title, const QRect& rect) = 0;
    virtual int ClientAreaHeight() = 0;
    // Shows text in a field (by its id) of a view of the document, when that view is open.
    virtual void SetViewFieldText(CKervDoc& doc, const QString& title, int field, const QString& text) = 0;
    // Shows the stage in the status bar (a negative stage: the stage-selection tip).
    virtual void SetStatusStage(int stage) = 0;
    // Before the shown stage or the stage list changes: asks whether records
    // typed into the document's tables but not stored may be given up. False
    // when the user keeps them.
    virtual bool ConfirmDiscardTypedRecords(CKervDoc& doc) = 0;
};

// A message that no window shows (under automation): written to the log.
void LogUnshownMessage(const QString& text);

// Shows nothing and never blocks: records what would have been shown and
// answers every question with its silent answer (or the answers queued).
class SilentDocUIServices : public IKervDocUIServices
{
public:
    Answer MessageBox(const QString& text, Buttons buttons, Icon icon, Answer silentAnswer) override;
    QString AskSavePath(const QString& caption, const QString& proposedName, const QString& defaultExtension,
                        const QString& filter) override;
    bool RunNewModelWizard(CKervDoc& doc) override;
    void OpenView(CKervDoc& doc, const QString& title) override;
    void CloseView(CKervDoc& doc, const QString& title) override;
    void RefreshExplorer(long hint) override;
    void UpdateViewTitles(CKervDoc& doc, const QString& fileName) override;
    void LogEvent(const QString& tag) override;
    void LogMessage(const QString& text) override;
    bool IsViewOpen(CKervDoc& doc, const QString& title) override;
    void OpenViewAt(CKervDoc& doc, const QString& title, const QRect& rect) override;
    int ClientAreaHeight() override;
    void SetViewFieldText(CKervDoc& doc, const QString& title, int field, const QString& text) override;
    void SetStatusStage(int stage) override;
    bool ConfirmDiscardTypedRecords(CKervDoc& doc) override;

    // What was shown or asked, in order.
    QStringList m_messages;
    QStringList m_savePathsProposed;
    QStringList m_viewsOpened;
    QStringList m_viewsClosed;
    QStringList m_events;
    QStringList m_log;
    int m_explorerRefreshes = 0;
    QList<long> m_explorerHints;
    QList<QRect> m_viewRects;      // of the views opened with OpenViewAt, in order
    QStringList m_fieldTexts;      // "title|field|text"
    QList<int> m_statusStages;
    // The views taken as open: OpenView and OpenViewAt add, CloseView removes.
    QStringList m_openViews;
    int m_clientHeight = 700;
    int m_wizardRuns = 0;
    // Answers to give: the next save path (empty: cancel) and, while any are
    // queued, the answers to message boxes instead of their silent answers.
    QString m_nextSavePath;
    QList<Answer> m_queuedAnswers;
    bool m_finishWizard = false;
};
