/*
 * Shows a document's stages as a two-level tree and passes the user's actions to StageOperations.
 * Top-level items stand for stages and their children for kinds of data; the number in kDataRole
 * tells the handlers what to act on. Document updates arrive in OnUpdate, which rebuilds the tree
 * through FillTree, and OnSelChanged lets two buttons follow the selection. StageOperations calls
 * back to ask for a new stage's title, by default with a StageView dialog, and to open an editor
 * through OpenEditor. m_bFilling marks changes made by the code itself, so that they are not taken
 * for a rename.
 */
#include "input/StageTreeDlg.h"

#include "app/KervDoc.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds the stage index on a top-level item and the kind of data on a child, so a reader must
// check parent() to know which it has.
constexpr int kDataRole = Qt::UserRole;
constexpr int kLabelRole = Qt::UserRole + 1;   // a stage label before an edit
constexpr int kViewWidth = 450;
constexpr int kButtonColumnWidth = 150;

// The marks of unchanged (a hollow square) and changed items (a filled one).
QIcon ChangeMark(bool changed)
{
    // The 9-pixel square starts at 3.5 and ends at 12.5, which centres it in the 16-pixel pixmap
    // and leaves room for the 1.5-pixel outline.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(changed ? QColor(0xb0, 0x30, 0x20) : QColor(0x90, 0x90, 0x90), 1.5));
    painter.setBrush(changed ? QColor(0xe0, 0x50, 0x30) : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 2, 2);
    return QIcon(pixmap);
}

} // namespace

// ------------------------------------------------------------------ StageView

StageView::StageView(int preceding, QWidget* parent)
    : QDialog(parent), m_pTitle(new QLineEdit(this)), m_pPreceding(new QLineEdit(QString::number(preceding), this))
{
    setWindowTitle(QStringLiteral("New Stage Title"));
    // The validator limits typing but does not hold back the OK button, so Preceding still has to
    // cope with an empty field or a lone minus sign.
    m_pPreceding->setValidator(new QIntValidator(-9999, 9999, m_pPreceding));
    m_pPreceding->setMaximumWidth(60);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter title for new stage:"), this), 0, 0, 1, 2);
    layout->addWidget(m_pTitle, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Inserting after Stage "), this), 2, 0);
    layout->addWidget(m_pPreceding, 2, 1, Qt::AlignLeft);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 3, 0, 1, 2);
    m_pTitle->setMinimumWidth(260);
}

QString StageView::Title() const { return m_pTitle->text(); }

// Text that does not convert gives -1: "12" returns 12, while an empty field or "-" returns -1. A
// typed "-1" gives the same result, so the caller cannot tell the two apart.
int StageView::Preceding() const
{
    bool ok = false;
    const int stage = m_pPreceding->text().trimmed().toInt(&ok);
    return ok ? stage : -1;
}

// ------------------------------------------------------------------ StageTreeDlg

StageTreeDlg::StageTreeDlg(CKervDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_operations(doc, this), m_pTree(new QTreeWidget(this)),
      m_pNoChange(new QPushButton(QStringLiteral("No change"), this)),
      m_pChangeStage(new QPushButton(QStringLiteral("Change this stage"), this))
{
    setWindowTitle(doc.GetTitle() + " : " + "Stage Operations");
    Pelix::Help::SetTopic(*this, 237);
    resize(kViewWidth, 480);
    m_pTree->setHeaderHidden(true);
    m_pTree->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Double-click is left out of the edit triggers because OnTreeDblClk uses it to open the stage
    // or the data kind.
    m_pTree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_pTree->setIconSize(QSize(16, 16));

    auto* add = new QPushButton(QStringLiteral("Add stage"), this);
    auto* remove = new QPushButton(QStringLiteral("Delete stage"), this);
    m_pNoChange->setDefault(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_pNoChange, m_pChangeStage, add, remove})
        buttons->addWidget(button);
    buttons->addSpacing(12);
    auto* note = new QLabel(QStringLiteral("New stage will be added\nafter the current stage as shown on the Status bar"), this);
    note->setWordWrap(true);
    buttons->addWidget(note);
    buttons->addStretch();
    auto* column = new QWidget(this);
    column->setLayout(buttons);
    column->setFixedWidth(kButtonColumnWidth);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pTree, 1);
    layout->addWidget(column);

    // preceding goes in as the suggested stage and comes back as the one entered. On Cancel both
    // arguments keep their values and the result is false.
    m_askTitle = [this](QString& title, int& preceding) {
        StageView dialog(preceding, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        title = dialog.Title();
        preceding = dialog.Preceding();
        return true;
    };
    m_operations.SetEditorOpener([this](const StageEditor& editor) { OpenEditor(editor); });

    connect(m_pNoChange, &QPushButton::clicked, this, &StageTreeDlg::OnNoChange);
    connect(m_pChangeStage, &QPushButton::clicked, this, &StageTreeDlg::OnChangeStage);
    connect(add, &QPushButton::clicked, this, &StageTreeDlg::OnAddStage);
    connect(remove, &QPushButton::clicked, this, &StageTreeDlg::OnDeleteStage);
    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this, &StageTreeDlg::OnSelChanged);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, &StageTreeDlg::OnTreeDblClk);
    connect(m_pTree, &QTreeWidget::itemChanged, this, &StageTreeDlg::OnItemChanged);
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, &StageTreeDlg::OnUpdate);
    // The first fill takes the same path as a document update.
    OnUpdate(nullptr, UpdateHint::Refresh);
}

// Rebuilds the whole tree, so item pointers taken before the call are no longer valid afterwards.
void StageTreeDlg::FillTree()
{
    // Setting data and flags on items already in the tree raises itemChanged, which OnItemChanged
    // would otherwise treat as a rename by the user.
    m_bFilling = true;
    m_pTree->clear();
    const QIcon marks[] = {ChangeMark(false), ChangeMark(true)};
    QTreeWidgetItem* current = nullptr;
    for (const StageTreeNode& stage : m_operations.Tree()) {
        auto* root = new QTreeWidgetItem(m_pTree, {stage.m_sText});
        root->setData(0, kDataRole, stage.m_nData);
        root->setData(0, kLabelRole, stage.m_sText);
        // Only stage items become editable; a QTreeWidgetItem is not editable by default, so the
        // data kinds keep their text.
        root->setFlags(root->flags() | Qt::ItemIsEditable);
        for (const StageTreeNode& kind : stage.m_children) {
            auto* child = new QTreeWidgetItem(root, {kind.m_sText});
            child->setData(0, kDataRole, kind.m_nData);
            child->setIcon(0, marks[kind.m_bChanged ? 1 : 0]);
        }
        // The first stage serves as fallback until the current one turns up. With stages 0, 1 and
        // 2 and current stage 1, root 0 is taken first, root 1 replaces it, and root 2 does not.
        if (stage.m_nData == m_doc.m_nCurrentStage || !current)
            current = root;
    }
    m_pTree->expandAll();
    if (current)
        m_pTree->setCurrentItem(current);
    m_bFilling = false;
    // Sets the buttons explicitly, which also covers a tree that ended up empty.
    OnSelChanged();
}

void StageTreeDlg::OnUpdate(QObject* /*sender*/, long hint)
{
    // A change of the selected stage alone keeps the tree, and with it the user's selection; other
    // hints rebuild it and select the current stage's item.
    if (hint == UpdateHint::StageSelected)
        return;
    FillTree();
    update();
}

bool StageTreeDlg::Selection(int& stage, int& data) const
{
    const QTreeWidgetItem* item = m_pTree->currentItem();
    // In Qt the current item need not be selected, so both are checked. On false, stage and data
    // are left untouched.
    if (!item || !item->isSelected())
        return false;
    data = item->data(0, kDataRole).toInt();
    // A child with data 5 under stage 2 gives stage 2 and data 5; the item of stage 2 itself gives
    // 2 for both.
    stage = item->parent() ? item->parent()->data(0, kDataRole).toInt() : data;
    return true;
}

void StageTreeDlg::OnSelChanged()
{
    int stage = 0;
    int data = -1;
    const bool enabled = Selection(stage, data) && StageOperations::ItemButtonsEnabled(data);
    m_pNoChange->setEnabled(enabled);
    m_pChangeStage->setEnabled(enabled);
}

void StageTreeDlg::OpenEditor(const StageEditor& editor)
{
    // A nonzero command takes precedence over the view name, even when there is no registry to run
    // it. With neither set, nothing opens.
    if (editor.m_nCommand != 0) {
        if (Pelix::CommandRegistry* commands = Pelix::CommandRegistry::Instance())
            commands->Execute(editor.m_nCommand);
    } else if (!editor.m_sView.isEmpty()) {
        Pelix::OpenPelixView(m_doc, editor.m_sView);
    }
}

void StageTreeDlg::OnChangeStage()
{
    int stage = 0;
    int data = 0;
    // Without a selection the request still goes to StageOperations, with no stage given, whereas
    // OnNoChange does nothing in that case.
    if (Selection(stage, data))
        m_operations.ChangeStage(stage, data);
    else
        m_operations.ChangeStage(std::nullopt, 0);
}

void StageTreeDlg::OnTreeDblClk(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int data = item->data(0, kDataRole).toInt();
    const int stage = item->parent() ? item->parent()->data(0, kDataRole).toInt() : data;
    // A stage item passes 0 as data instead of its own index: double-clicking stage 3 calls
    // OpenStage(3, 0), and its child with data 5 calls OpenStage(3, 5).
    m_operations.OpenStage(stage, item->parent() ? data : 0);
}

void StageTreeDlg::OnNoChange()
{
    int stage = 0;
    int data = 0;
    if (Selection(stage, data))
        m_operations.NoChange(stage, data);
}

void StageTreeDlg::OnAddStage() { m_operations.AddStage(m_askTitle); }

void StageTreeDlg::OnDeleteStage()
{
    const QTreeWidgetItem* item = m_pTree->currentItem();
    // Only a selected stage item is deleted; with a data kind selected the button does nothing, so
    // a stage is not lost by way of one of its children.
    if (item && item->isSelected() && !item->parent())
        m_operations.DeleteStage(item->data(0, kDataRole).toInt());
}

void StageTreeDlg::OnItemChanged(QTreeWidgetItem* item)
{
    if (m_bFilling || !item || item->parent())
        return;
    // RenameStage answers with the label to show, or with nothing, in which case the text kept in
    // kLabelRole comes back.
    const std::optional<QString> label = m_operations.RenameStage(item->data(0, kDataRole).toInt(), item->text(0));
    // Writing the label raises itemChanged again, and the flag stops that from starting another
    // rename. kLabelRole then takes the shown text as the fallback for the next edit.
    m_bFilling = true;
    item->setText(0, label.value_or(item->data(0, kLabelRole).toString()));
    item->setData(0, kLabelRole, item->text(0));
    m_bFilling = false;
}
