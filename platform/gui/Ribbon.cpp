/*
 * Builds a tabbed command bar and keeps its pages fitted to the window width. The building calls
 * depend on order: a category adds a tab and its page, a panel goes onto a page, and buttons and
 * combos go into the panel added last. Buttons show their registry action directly, while a combo
 * stores its text as the command's value and then executes the command. Showing or resizing the
 * bar rearranges the panels from their stored element lists, so widgets are moved between layouts
 * and not created again.
 */
#include "platform/gui/Ribbon.h"

#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Pelix {

namespace {
// Stack height of the small elements in a panel; the dense arrangement uses the next constant
// instead.
constexpr int kSmallPerColumn = 3;
constexpr int kDensePerColumn = 4;
constexpr int kLargeIcon = 32;
const char* const kTitleProperty = "ribbonPanelTitle";
} // namespace

QStringList FontSizes()
{
    return {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
}

// Selects the size in the combo, adding it when the list lacks it. The index is set from code,
// which does not emit textActivated, so showing a size runs no command.
void ShowFontSize(QComboBox& combo, double points)
{
    const QString text = QString::number(points);
    int at = combo.findText(text);
    if (at < 0) {
        at = 0;
        // Keeps the list ascending: 10.5 in the standard sizes passes 8, 9 and 10, stops at 11 and
        // goes in at index 3. A size above the last entry is appended.
        while (at < combo.count() && combo.itemText(at).toDouble() < points)
            ++at;
        combo.insertItem(at, text);
    }
    combo.setCurrentIndex(at);
}

// Looks for the ribbon in the view's top-level window; the list is empty when that window has
// none.
QList<QComboBox*> QuickFontCombos(const QWidget* view)
{
    const auto* ribbon = view->window()->findChild<Ribbon*>();
    return ribbon ? ribbon->FindCombos(ID_QUICK_FONT) : QList<QComboBox*>();
}

Ribbon::Ribbon(CommandRegistry& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands), m_pFileMenu(new QMenu(this)), m_pTopRow(new QHBoxLayout),
      m_pQuickAccess(new QHBoxLayout), m_pCorner(new QHBoxLayout), m_pTabs(new QTabBar(this)),
      m_pPages(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    auto* file = new QToolButton(this);
    file->setText(QStringLiteral("File"));
    file->setMenu(m_pFileMenu);
    file->setPopupMode(QToolButton::InstantPopup);
    file->setAutoRaise(true);
    m_pTopRow->addWidget(file);
    m_pTopRow->addLayout(m_pQuickAccess);
    m_pTopRow->addSpacing(12);
    m_pTopRow->addWidget(m_pTabs);
    m_pTopRow->addStretch(1);
    m_pTopRow->addLayout(m_pCorner);
    layout->addLayout(m_pTopRow);
    // The pages scroll sideways when the window is narrower than a page.
    auto* scroller = m_pScroller = new QScrollArea(this);
    scroller->setWidget(m_pPages);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Ignored lets the window become narrower than a page instead of being held open by its width.
    // The fixed height is the one FitPages sets.
    scroller->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(scroller);
    setStyleSheet(QStringLiteral("QToolButton { padding: 1px 2px; }"));
    m_pTabs->setDrawBase(false);
    m_pTabs->setExpanding(false);
    m_pPages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Tab and page are matched by index alone, so both must be added in the same order, as
    // AddCategory does.
    connect(m_pTabs, &QTabBar::currentChanged, m_pPages, &QStackedWidget::setCurrentIndex);
}

void Ribbon::AddFileCommand(int id)
{
    m_pFileMenu->addAction(m_commands.Action(id));
    m_inventory << Element{QStringLiteral("File"), QString(), m_commands.Action(id)->text(), id, nullptr};
}

// The submenu is created by the first call, below the file commands added until then; later calls
// refill it in place. With no paths it stays visible but disabled.
void Ribbon::SetRecentDocuments(const QString& title, const QStringList& paths,
                                const std::function<void(const QString&)>& open)
{
    if (!m_pRecentMenu) {
        m_pFileMenu->addSeparator();
        m_pRecentMenu = m_pFileMenu->addMenu(title);
    }
    m_pRecentMenu->setTitle(title);
    m_pRecentMenu->clear();
    int number = 0;
    for (const QString& path : paths) {
        // The number is the menu key: a second path ending in plan.txt reads "&2 plan.txt". The
        // full path is in the tool tip.
        QAction* action = m_pRecentMenu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [open, path] { open(path); });
    }
    m_pRecentMenu->setEnabled(!paths.isEmpty());
}

void Ribbon::AddQuickAccess(int id)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(m_commands.Action(id));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pQuickAccess->addWidget(button);
    m_quickAccess << id;
}

int Ribbon::AddCategory(const QString& name)
{
    auto* page = new QWidget(m_pPages);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    // The stretch stays the last item of the row and pushes the panels to the left; AddPanel
    // inserts in front of it.
    row->addStretch(1);
    m_pPages->addWidget(page);
    return m_pTabs->addTab(name);
}

// The category must be an index AddCategory returned, since the page is used without a null check.
// Elements added from here on go into this panel.
void Ribbon::AddPanel(int category, const QString& title)
{
    QWidget* page = m_pPages->widget(category);
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    auto* panel = new QFrame(page);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setProperty(kTitleProperty, title);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(3, 3, 3, 1);
    column->setSpacing(1);
    auto* body = new QWidget(panel);
    auto* elements = new QHBoxLayout(body);
    elements->setContentsMargins(0, 0, 0, 0);
    elements->setSpacing(2);
    column->addWidget(body, 1);
    auto* label = new QLabel(title, panel);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    column->addWidget(label);
    row->insertWidget(row->count() - 1, panel);
    m_sPanel = title;
    m_panels << Panel{category, body, {}};
}

QToolButton* Ribbon::MakeButton(int id)
{
    auto* button = new QToolButton(m_panels.last().m_pBody);
    button->setDefaultAction(m_commands.Action(id));
    button->setAutoRaise(true);
    button->setIconSize(QSize(kLargeIcon, kLargeIcon));
    return button;
}

// Arranges the whole panel again in its present fit, so a new element lands where a later refit
// would put it too.
void Ribbon::Place(QWidget* element, int id, bool large)
{
    Panel& panel = m_panels.last();
    panel.m_elements << qMakePair(element, large);
    Arrange(panel, panel.m_fit);
    Record(id, element);
}

// Lays the panel out anew from its element list. Four small elements give columns of 3 and 1, or a
// single column of 4 when dense.
void Ribbon::Arrange(Panel& panel, Fit fit)
{
    panel.m_fit = fit;
    const int perColumn = fit == Fit::Dense ? kDensePerColumn : kSmallPerColumn;
    auto* body = static_cast<QHBoxLayout*>(panel.m_pBody->layout());
    while (QLayoutItem* item = body->takeAt(0))
        delete item; // the columns' layouts, never the elements
    QVBoxLayout* column = nullptr;
    QList<QVBoxLayout*> columns;
    for (const auto& [element, large] : std::as_const(panel.m_elements)) {
        const bool asLarge = large && fit == Fit::AsBuilt;
        if (auto* button = qobject_cast<QToolButton*>(element)) {
            button->setToolButtonStyle(asLarge ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
            button->setSizePolicy(asLarge ? QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding)
                                          : QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred));
        }
        if (asLarge) {
            body->addWidget(element);
            // Ends the open column, so that small elements after a large one stand to its right
            // and the order added is kept.
            column = nullptr;
            continue;
        }
        if (!column || column->count() == perColumn) {
            column = new QVBoxLayout;
            column->setSpacing(0);
            body->addLayout(column);
            columns << column;
        }
        column->addWidget(element);
    }
    // The stretches wait until the columns are full, because count() would take a stretch for an
    // element.
    for (QVBoxLayout* stacked : std::as_const(columns))
        stacked->addStretch(1);
    // The page's size hint follows at once, not on the next layout pass.
    panel.m_pBody->updateGeometry();
    panel.m_pBody->parentWidget()->updateGeometry();
}

// Chooses the arrangement of the panels from the width alone, then gives the ribbon the height of
// its tallest page, so changing tabs does not move what lies below.
void Ribbon::FitPages()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = contentsRect().width() - margins.left() - margins.right();
    int height = 0;
    bool scrolls = false;
    for (int category = 0; category < m_pPages->count(); ++category) {
        QWidget* page = m_pPages->widget(category);
        const auto fits = [page, room] {
            page->layout()->activate();
            return page->sizeHint().width() <= room;
        };
        // Starts from the full arrangement, so that large buttons come back when the window
        // widens.
        for (Panel& panel : m_panels)
            if (panel.m_nCategory == category && panel.m_fit != Fit::AsBuilt)
                Arrange(panel, Fit::AsBuilt);
        // Panels shrink from the right, and only as far as needed. With panels A, B and C the
        // order is C, B, A compact, then C, B, A dense, stopping once the page fits.
        for (const Fit fit : {Fit::Compact, Fit::Dense})
            for (qsizetype i = m_panels.size() - 1; i >= 0 && !fits(); --i)
                if (m_panels[i].m_nCategory == category)
                    Arrange(m_panels[i], fit);
        scrolls = scrolls || !fits();
        height = std::max(height, page->sizeHint().height());
    }
    // A page still too wide scrolls sideways: room for the scroll bar below it.
    if (scrolls)
        height += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_pScroller->setFixedHeight(height);
}

void Ribbon::showEvent(QShowEvent* event)
{
    FitPages();
    QWidget::showEvent(event);
}

void Ribbon::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Setting the height can cause another resize, which settles because the height follows from
    // the width.
    FitPages();
}

// The category noted is the last tab's, so a category's panels are to be filled before the next
// category is added.
void Ribbon::Record(int id, QWidget* element)
{
    m_inventory << Element{m_pTabs->tabText(m_pTabs->count() - 1), m_sPanel, m_commands.Action(id)->text(), id, element};
}

void Ribbon::AddLargeButton(int id) { Place(MakeButton(id), id, true); }

void Ribbon::AddSmallButton(int id) { Place(MakeButton(id), id, false); }

// Combos may share a command id and then show the same choice. Adding one sets the command's value
// to its first item, without executing the command.
QComboBox* Ribbon::AddCombo(int id, const QStringList& items)
{
    auto* combo = new QComboBox(m_panels.last().m_pBody);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    combo->setToolTip(m_commands.Action(id)->text());
    QAction* action = m_commands.Action(id);
    combo->setEnabled(action->isEnabled());
    connect(action, &QAction::changed, combo, [combo, action] { combo->setEnabled(action->isEnabled()); });
    // Only a user's choice arrives here, so updating the other combos does not start this again.
    // The value is stored first because the command runs within Execute.
    connect(combo, &QComboBox::textActivated, this, [this, id](const QString& text) {
        for (QComboBox* same : m_combos.values(id))
            same->setCurrentText(text);
        m_commands.SetValue(id, text);
        m_commands.Execute(id);
    });
    m_combos.insert(id, combo);
    m_commands.SetValue(id, combo->currentText());
    Place(combo, id, false);
    return combo;
}

// Returns the combo added first for the id, or null when there is none.
QComboBox* Ribbon::FindCombo(int id) const
{
    // values() lists the latest added first.
    const QList<QComboBox*> combos = m_combos.values(id);
    return combos.isEmpty() ? nullptr : combos.last();
}

QList<QComboBox*> Ribbon::FindCombos(int id) const { return m_combos.values(id); }

// The button does not take ownership of the menu, so the caller keeps it alive.
QToolButton* Ribbon::AddCornerButton(const QString& text, QMenu* menu, const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    m_pCorner->addWidget(button);
    return button;
}

QStringList Ribbon::Categories() const
{
    QStringList names;
    for (int i = 0; i < m_pTabs->count(); ++i)
        names << m_pTabs->tabText(i);
    return names;
}

// Goes through the tab bar, whose change signal switches the page.
void Ribbon::SelectCategory(int index) { m_pTabs->setCurrentIndex(index); }

} // namespace Pelix
