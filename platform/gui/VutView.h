#pragma once

#include "platform/gui/RichTextView.h"
#include "platform/gui/core/CommandMap.h"

class QMenu;

namespace Pelix {

// The base of the report views: a view writes its whole report in
// WriteOutput and is found by GetTitle. Rebuilds asked for while the view
// is hidden wait until it is shown; several asked for in one pass of the
// event loop make one. Handles the report commands: print, print preview,
// export, custom font, bigger and smaller text.
class CVutView : public CRichTextView, public ICommandTarget
{
    Q_OBJECT
public:
    explicit CVutView(QWidget* parent = nullptr);

    virtual QString GetTitle() const = 0;
    // The job titles that head every printed page (none by default).
    virtual Data::CTitles PageTitles() const { return {}; }
    // Empties buf and writes the whole report into it.
    virtual void WriteOutput(ReportDocument& buf) = 0;

    // Writes and shows the report now.
    void CreateOutputView();
    void RecreateOutputView();
    // Asks for a rebuild (see the class comment).
    void ScheduleRecreate();
    bool IsRecreatePending() const { return m_bRecreatePending || m_bStale; }

    // Writes the report anew and exports it by the file's extension; an
    // empty path asks for the file (silent: never ask, fail instead).
    bool Export(const QString& path, bool silent);

    // The ribbon's Quick Font combo (when the window has a ribbon) shows
    // the view's font size; choosing a size there sets it.
    void SetFontComboBoxSelection();
    void OnQuickFont();

    CommandMap& Commands() override { return m_commands; }

protected:
    void showEvent(QShowEvent* event) override;
    // The view's menu: the text-size commands, as the ribbon has them.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void AddTextSizeActions(QMenu& menu);
    void focusInEvent(QFocusEvent* event) override;

private:
    void RecreateIfDue();

    CommandMap m_commands;
    bool m_bRecreatePending = false;
    bool m_bStale = false;
};

} // namespace Pelix
