/*
 * Runs an editor for a family of curves, with tabs above a point table and an optional graph. The
 * CurveEditor member holds the current curve, and the tabs, table and graph are views of it. A tab
 * click or a page edit changes the editor first; ShowCurrentCurve then rebuilds the tabs, reloads
 * the table and emits CurveChanged. Changes made in the table reach the same signal through its
 * model.
 */
#include "input/CurveEditorFrame.h"

#include "app/KervDoc.h"
#include "input/InputTableView.h"
#include "input/core/CurveTables.h"
#include "platform/gui/core/RecordTableModel.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// --- Page edit dialog -----------------------------------------------------------------------

CCurveTabDlg::CCurveTabDlg(const QString& pageTitle, QWidget* parent) : QDialog(parent), m_title(new QLineEdit(pageTitle))
{
    setWindowTitle(tr("Page Edit Options"));
    auto* group = new QGroupBox(tr("Page title"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_title);
    auto* buttons = new QDialogButtonBox;
    const std::pair<const char*, int> ids[] = {
        {"Apply", Apply}, {"Undo", Undo}, {"Copy Curve", CopyCurve}, {"Delete Curve", DeleteCurve}};
    for (const auto& [text, id] : ids) {
        QPushButton* button = buttons->addButton(tr(text), QDialogButtonBox::ActionRole);
        // Without this, Enter in the title field could also press one of these buttons; it should
        // only reach the returnPressed connection below, which accepts the dialog.
        button->setAutoDefault(false);
        // Each button closes the dialog with its own id as the result of exec. The ids must stay
        // clear of 0 and 1, which QDialog uses for Rejected and Accepted.
        connect(button, &QPushButton::clicked, this, [this, id = id] { done(id); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(m_title, &QLineEdit::returnPressed, this, &QDialog::accept);
}

QString CCurveTabDlg::PageTitle() const
{
    return m_title->text();
}

// --- Frame ----------------------------------------------------------------------------------

namespace {
// Read once in each frame's constructor, so a factory set later has no effect on frames that
// already exist.
CGraphFrame::GraphFactory g_graphFactory = nullptr;
} // namespace

void CGraphFrame::SetGraphFactory(GraphFactory factory) { g_graphFactory = factory; }

CGraphFrame::CGraphFrame(CKervDoc& doc, bool kdCurves, QWidget* parent)
    : QWidget(parent), m_editor(doc, kdCurves), m_tabs(new QTabBar(this))
{
    m_editor.FillCurveTabs();
    m_editor.SelectCurve(0);
    auto table = std::make_unique<CGraphDataTable>(m_editor);
    table->Rebuild();
    // The raw pointer is taken before the move hands ownership to the table view; it is used later
    // to reload the fields and must not be deleted here.
    m_table = table.get();
    m_tableView = new InputTableView(std::move(table));
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_tableView);
    splitter->setChildrenCollapsible(false);
    if (g_graphFactory) {
        // The factory receives a frame still under construction: the editor, tabs and table view
        // exist, but the layout and the signal connections do not.
        m_plot = g_graphFactory(*this);
        splitter->addWidget(m_plot);
        splitter->setSizes({270, 540});
        // Handle 1 lies between the table and the graph; disabling it keeps the user from dragging
        // the divider.
        splitter->handle(1)->setEnabled(false);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    layout->addWidget(splitter, 1);
    m_tabs->setExpanding(false);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabs, &QTabBar::tabBarClicked, this, &CGraphFrame::OnTabClicked);
    connect(m_tabs, &QWidget::customContextMenuRequested, this, &CGraphFrame::OnTabMenu);
    connect(&m_tableView->Model(), &QAbstractItemModel::dataChanged, this, &CGraphFrame::CurveChanged);
    connect(&m_tableView->Model(), &QAbstractItemModel::modelReset, this, &CGraphFrame::CurveChanged);
    FillCurveTabs();
    setWindowTitle(kdCurves ? "Kp Curves" : "Stiffness Curves");
}

// Members are destroyed before the QWidget base deletes its children, so leaving the children to
// the base would let them outlive m_editor.
CGraphFrame::~CGraphFrame()
{
    // The table and the plot read the editor until they are gone.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

Pelix::CommandMap& CGraphFrame::Commands()
{
    return m_tableView->Commands();
}

void CGraphFrame::FillCurveTabs()
{
    // Removing and adding tabs changes the current index several times; blocking keeps
    // currentChanged from reporting those passing states.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const QString& title : m_editor.FillCurveTabs())
        m_tabs->addTab(title);
    m_tabs->setCurrentIndex(m_editor.CurrentCurve());
}

void CGraphFrame::ShowCurrentCurve()
{
    FillCurveTabs();
    m_tableView->Model().Change([this](Pelix::RecordTable&) {
        m_table->ReloadFields();
        return true;
    });
    emit CurveChanged();
}

void CGraphFrame::OnTabClicked(int index)
{
    // Qt reports -1 for a click on the bar outside the tabs.
    if (index < 0)
        return;
    m_editor.OnTabClick(index);
    ShowCurrentCurve();
}

void CGraphFrame::OnTabMenu(const QPoint& position)
{
    const int previous = m_editor.CurrentCurve();
    if (!m_editor.OnTabRightClick(m_tabs->tabAt(position)))
        return;
    // The clicked curve is shown before the dialog opens, so the title offered for editing belongs
    // to the curve on screen.
    if (m_editor.CurrentCurve() != previous)
        ShowCurrentCurve();
    CCurveTabDlg dialog(m_editor.EditCurve().Name(), this);
    const int result = dialog.exec();
    ApplyPageEdit(result, dialog.PageTitle());
}

// Undo and Rejected match no branch, so the typed title is dropped and nothing is redrawn. For
// example, 1292 copies the curve and ignores the title, while 1290 renames it.
void CGraphFrame::ApplyPageEdit(int result, const QString& title)
{
    bool changed = false;
    if (result == QDialog::Accepted || result == CCurveTabDlg::Apply)
        changed = m_editor.RenameCurve(title);
    else if (result == CCurveTabDlg::CopyCurve)
        changed = m_editor.CopyCurve();
    else if (result == CCurveTabDlg::DeleteCurve)
        changed = m_editor.DeleteCurve();
    if (changed)
        ShowCurrentCurve();
}
