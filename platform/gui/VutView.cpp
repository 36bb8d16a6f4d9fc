#include "platform/gui/VutView.h"

#include "platform/gui/Prompter.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/ViewRegistry.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

namespace Pelix {

CVutView::CVutView(QWidget* parent) : CRichTextView(parent)
{
    m_commands.On(ID_FILE_PRINT, [this] { OnFilePrint(); });
    m_commands.On(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    m_commands.On(ID_FILE_EXPORT, [this] { Export(QString(), false); });
    const auto always = [](CCmdUI& ui) { ui.Enable(true); };
    m_commands.On(ID_CUSTOM_FONT, [this] {
        OnCustomFont();
        SetFontComboBoxSelection();
    }, always);
    m_commands.On(ID_QUICK_FONT, [this] { OnQuickFont(); }, always);
    m_commands.On(ID_EXPAND_TEXT, [this] { SetReducedText(false); }, [this](CCmdUI& ui) { ui.Enable(IsReducedText()); });
    m_commands.On(ID_SHRINK_TEXT, [this] { SetReducedText(true); }, [this](CCmdUI& ui) { ui.Enable(!IsReducedText()); });
    // A report made active by its tab or by opening shows its size in the
    // ribbon before it is ever clicked.
    ViewRegistry::OnActivated(this, [this] { SetFontComboBoxSelection(); });
}

void CVutView::CreateOutputView()
{
    RecreateOutputView();
}

void CVutView::RecreateOutputView()
{
    m_bStale = false;
    ReportDocument buf;
    WriteOutput(buf);
    m_options.title = GetTitle();
    m_options.pageTitles = PageTitles();
    SetReport(buf);
}

void CVutView::ScheduleRecreate()
{
    if (m_bRecreatePending)
        return;
    m_bRecreatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_bRecreatePending = false;
        m_bStale = true;
        RecreateIfDue();
    });
}

void CVutView::RecreateIfDue()
{
    if (m_bStale && isVisible())
        RecreateOutputView();
}

void CVutView::showEvent(QShowEvent* event)
{
    CRichTextView::showEvent(event);
    RecreateIfDue();
}

void CVutView::SetFontComboBoxSelection()
{
    for (QComboBox* combo : Pelix::QuickFontCombos(this))
        CRichTextView::SetFontComboBoxSelection(combo);
}

void CVutView::OnQuickFont()
{
    const QList<QComboBox*> combos = Pelix::QuickFontCombos(this);
    CRichTextView::OnQuickFont(combos.isEmpty() ? nullptr : combos.front());
}

void CVutView::AddTextSizeActions(QMenu& menu)
{
    menu.addAction(QStringLiteral("Bigger font"), this, [this] { SetReducedText(false); })->setEnabled(IsReducedText());
    menu.addAction(QStringLiteral("Smaller font"), this, [this] { SetReducedText(true); })->setEnabled(!IsReducedText());
}

void CVutView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    AddTextSizeActions(menu);
    menu.exec(event->globalPos());
}

void CVutView::focusInEvent(QFocusEvent* event)
{
    CRichTextView::focusInEvent(event);
    SetFontComboBoxSelection();
}

bool CVutView::Export(const QString& path, bool silent)
{
    QString target = path;
    if (target.isEmpty() && !silent) {
        target = AskSaveFileName(this, tr("Export"), GetTitle(),
                                 tr("Text (*.txt);;HTML (*.html);;PDF (*.pdf);;OpenDocument text (*.odt)"));
    }
    if (target.isEmpty())
        return false;
    RecreateOutputView();
    bool cancelled = false;
    if (ExportOutput(target, &cancelled))
        return true;
    if (!silent && !cancelled)
        Prompter::Message(QStringLiteral("The file %1 could not be written.").arg(target), Prompter::Buttons::Ok,
                          Prompter::Icon::Error);
    return false;
}

} // namespace Pelix
