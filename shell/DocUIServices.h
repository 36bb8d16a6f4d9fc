#pragma once

#include "app/KervDocUIServices.h"

class CMainFrame;

// The document's UI services in the program's window: message boxes through
// the prompter (quiet under automation: the text goes to the log), the save
// dialog, the views of the main frame's view registry and its explorer pane
// and status bar.
class CQtDocUIServices : public IKervDocUIServices
{
public:
    explicit CQtDocUIServices(CMainFrame& frame) : m_frame(frame) {}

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

private:
    CMainFrame& m_frame;
};

// Turns a file-dialog filter written as "Name (*.x)|*.x|Other (*.y)|*.y|"
// into Qt's form "Name (*.x);;Other (*.y)".
QString QtFileFilter(const QString& filter);
