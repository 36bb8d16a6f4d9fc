#pragma once

#include <QList>
#include <QMultiMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace Pelix {

class CommandRegistry;

// The command bar of the main window: a File button with its menu and
// recent documents, a quick-access bar, category tabs over pages of titled
// panels (large buttons, small stacked buttons, combo boxes) and buttons at
// the right corner. Every element is a command of the registry.
class Ribbon : public QWidget
{
    Q_OBJECT

public:
    // One element as placed (for the inventory).
    struct Element
    {
        QString m_sCategory;
        QString m_sPanel;
        QString m_sLabel;
        int m_nID;
        QWidget* m_pWidget; // the button or combo box; null in the File menu
    };

    explicit Ribbon(CommandRegistry& commands, QWidget* parent = nullptr);

    // The File button's menu.
    QMenu& FileMenu() { return *m_pFileMenu; }
    void AddFileCommand(int id);
    // The recent documents under a title; choosing one calls open.
    void SetRecentDocuments(const QString& title, const QStringList& paths,
                            const std::function<void(const QString&)>& open);
    void AddQuickAccess(int id);

    int AddCategory(const QString& name);
    void AddPanel(int category, const QString& title);
    // Adds to the last panel added.
    void AddLargeButton(int id);
    void AddSmallButton(int id);
    // A combo box that runs the command with its text as the command's value;
    // the combos of one id show the same text.
    QComboBox* AddCombo(int id, const QStringList& items);
    // The first combo box of a command; null for none.
    QComboBox* FindCombo(int id) const;
    // Every combo box of a command (a command may stand on several tabs).
    QList<QComboBox*> FindCombos(int id) const;
    // A button at the right corner with a drop-down menu.
    QToolButton* AddCornerButton(const QString& text, QMenu* menu, const QString& toolTip);

    QStringList Categories() const;
    const QList<Element>& Inventory() const { return m_inventory; }
    QList<int> QuickAccessIds() const { return m_quickAccess; }
    void SelectCategory(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // How a panel shows its elements: as built; compact (its large buttons
    // as small ones, three to a column); dense (four small ones to a column).
    enum class Fit { AsBuilt, Compact, Dense };
    // A titled group of elements on a category page.
    struct Panel
    {
        int m_nCategory;
        QWidget* m_pBody;
        QList<QPair<QWidget*, bool>> m_elements; // each with whether it is large
        Fit m_fit = Fit::AsBuilt;
    };

    QToolButton* MakeButton(int id);
    void Place(QWidget* element, int id, bool large);
    void Record(int id, QWidget* element);
    static void Arrange(Panel& panel, Fit fit);
    // Compacts the panels of each page from the right, then makes them
    // dense, until the page fits the ribbon's width: as few as needed. The
    // ribbon is as high as the highest page.
    void FitPages();

    CommandRegistry& m_commands;
    QMenu* m_pFileMenu;
    QHBoxLayout* m_pTopRow;
    QHBoxLayout* m_pQuickAccess;
    QHBoxLayout* m_pCorner;
    QTabBar* m_pTabs;
    QStackedWidget* m_pPages;
    QScrollArea* m_pScroller;
    QMenu* m_pRecentMenu = nullptr;
    QList<Element> m_inventory;
    QList<int> m_quickAccess;
    QMultiMap<int, QComboBox*> m_combos;
    QString m_sPanel;
    QList<Panel> m_panels;
};

// The font sizes of a font-size combo box.
QStringList FontSizes();

// Selects a size in a font-size combo box; a size missing from its list
// (reached by Bigger or Smaller font, or the font dialog) is added in order.
void ShowFontSize(QComboBox& combo, double points);

// The quick-font size combos of the ribbon of a view's main window; none
// without a ribbon. They show the same text: a view reads any and sets all.
QList<QComboBox*> QuickFontCombos(const QWidget* view);

} // namespace Pelix
