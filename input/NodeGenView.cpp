/*
 * Shows the values held by a NodeGenForm in a column of controls and sends the user's changes back
 * to it; the form also supplies the label texts and the rules for what is enabled. A user's change
 * reaches OnChange, which reads the controls into a copy of the form's values, hands the copy back
 * and refreshes the enabled states. Apply takes the same path but stops when the reader's result
 * is not accepted, while Undo reloads the form and shows it again. Document notifications go to
 * the form first, then only the controls the hint concerns are rewritten.
 */
#include "input/NodeGenView.h"

#include "app/KervDoc.h"
#include "input/FormFields.h"
#include "input/core/ShownNumber.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Two radio buttons with ids 0 and 1 side by side in a group box.
QGroupBox* RadioPair(const QString& title, const QString& first, const QString& second, QButtonGroup*& group,
                     QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(box);
    group = new QButtonGroup(box);
    // The ids are given explicitly because ShowValues and ReadValues use them directly as the
    // stored type: the first button is 0, the second 1. Left to itself, QButtonGroup would assign
    // negative ids.
    int id = 0;
    for (const QString& text : {first, second}) {
        auto* radio = new QRadioButton(text, box);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    layout->addStretch();
    return box;
}

} // namespace

CNodeGenView::CNodeGenView(CKervDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc), m_form(doc, this)
{
    setWindowTitle(doc.GetTitle() + " : " + "Specification");
    Pelix::Help::SetTopic(*this, 233);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioPair("Problem type", "Stability check only", "Staged construction", m_problem, this));

    QGroupBox* generation = RadioPair("Node generation", "Au&tomatic", "&Manual override", m_generation, this);
    auto* grid = new QGridLayout;
    m_ratio = AddEdit();
    m_maxNodes = AddEdit();
    grid->addWidget(FormFields::BuddyLabel("&Ratio of maximum to minimum element length", m_ratio), 0, 0, 1, 3);
    grid->addWidget(m_ratio, 0, 3);
    m_maxElementLabel = new QLabel(this);
    m_maxElement = AddEdit();
    m_maxElementLabel->setBuddy(m_maxElement);
    grid->addWidget(m_maxElementLabel, 1, 0, 1, 3);
    grid->addWidget(m_maxElement, 1, 3);
    grid->addWidget(FormFields::BuddyLabel("Ma&ximum number of nodes to generate", m_maxNodes), 2, 0, 1, 3);
    grid->addWidget(m_maxNodes, 2, 3);

    m_toeLabel = new QLabel(this);
    m_toe = new QLineEdit(this);
    m_toe->setReadOnly(true);
    m_toe->setMaximumWidth(110);
    m_stabilityCheck = new QPushButton("Stability check", this);
    grid->addWidget(m_toeLabel, 3, 0, 1, 3);
    grid->addWidget(m_toe, 3, 3);
    grid->addWidget(m_stabilityCheck, 3, 4);
    m_override = AddCheck("&Override calculated toe level");
    m_range = AddCheck("Set ran&ge of levels");
    grid->addWidget(m_override, 4, 0, 1, 2);
    grid->addWidget(m_range, 4, 2, 1, 3);
    m_userToeLabel = new QLabel(this);
    m_userToe = AddEdit();
    m_toLabel = new QLabel("to", this);
    m_rangeLevel = AddEdit();
    m_userToeLabel->setBuddy(m_userToe);
    grid->addWidget(m_userToeLabel, 5, 0);
    grid->addWidget(m_toLabel, 5, 2, Qt::AlignRight);
    m_toeGrid = grid;
    // Needs m_toeGrid and both level boxes to exist already. This first call gives the boxes their
    // cells; removing a widget that is not yet in the grid does nothing.
    PlaceToeLevels(false);
    m_intervals = AddEdit();
    grid->addWidget(FormFields::BuddyLabel("Required number of &intervals in toe level range", m_intervals), 6, 0, 1, 3);
    grid->addWidget(m_intervals, 6, 3);
    m_rigidLabel = new QLabel(this);
    m_rigid = AddEdit();
    grid->addWidget(m_rigidLabel, 7, 0, 1, 3);
    grid->addWidget(m_rigid, 7, 3);
    // Column 5 holds no control and takes the spare width, so the fields stay together on the
    // left.
    grid->setColumnStretch(5, 1);
    auto* generationLayout = new QVBoxLayout;
    generationLayout->addWidget(generation);
    generationLayout->addLayout(grid);
    auto* meshNote = new QLabel(NodeGenForm::MeshNote(), this);
    meshNote->setWordWrap(true);
    // Index 1 puts the note between the radio buttons (0) and the grid, which moves to 2.
    generationLayout->insertWidget(1, meshNote);
    auto* nodeBox = new QGroupBox(this);
    nodeBox->setLayout(generationLayout);
    layout->addWidget(nodeBox);

    auto* code = new QHBoxLayout;
    m_code = new QComboBox(this);
    m_code->addItems(NodeGenForm::CodeNames());
    m_unfactored = AddCheck("&Include unfactored analysis:");
    m_unfactored->setLayoutDirection(Qt::RightToLeft);
    code->addWidget(new QLabel("Code for partial factors:", this));
    code->addWidget(m_code);
    code->addSpacing(20);
    code->addWidget(m_unfactored);
    code->addStretch();
    layout->addLayout(code);

    // Sets m_apply and m_undo, so it has to come before their texts, their connections and the
    // first UpdateControls.
    FormFields::AddApplyUndo(layout, this, m_apply, m_undo);
    m_apply->setText("&Apply");
    m_undo->setText("&Undo");
    layout->addStretch();

    // The combo box is connected only after it was filled: its first item moves the current index
    // from -1 to 0, and that signal would run OnChange before m_apply and m_undo are set.
    for (QButtonGroup* group : {m_problem, m_generation})
        connect(group, &QButtonGroup::idClicked, this, &CNodeGenView::OnChange);
    connect(m_code, &QComboBox::currentIndexChanged, this, &CNodeGenView::OnChange);
    connect(m_stabilityCheck, &QPushButton::clicked, this, &CNodeGenView::OnStabilityCheck);
    connect(m_apply, &QPushButton::clicked, this, &CNodeGenView::OnApply);
    connect(m_undo, &QPushButton::clicked, this, &CNodeGenView::OnUndo);
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, &CNodeGenView::OnUpdate);
    // The first load comes last because it writes to nearly every control created above.
    OnUndo();
}

// textEdited is emitted for the user's typing but not for setText, so filling a box from code does
// not count as an edit.
QLineEdit* CNodeGenView::AddEdit()
{
    auto* edit = new QLineEdit(this);
    edit->setMaximumWidth(110);
    connect(edit, &QLineEdit::textEdited, this, &CNodeGenView::OnChange);
    return edit;
}

QCheckBox* CNodeGenView::AddCheck(const QString& text)
{
    auto* check = new QCheckBox(text, this);
    connect(check, &QCheckBox::clicked, this, &CNodeGenView::OnChange);
    return check;
}

// Leaves the enabled states alone, so callers follow it with UpdateControls.
void CNodeGenView::ShowValues()
{
    // setCurrentIndex below emits currentIndexChanged even when called from code. Without this
    // flag OnChange would run halfway through and store the old state of m_unfactored, which is
    // filled after the combo box.
    m_bLoading = true;
    const NodeGenValues& v = m_form.Values();
    // button() returns null for an unknown id, so both types must be 0 or 1 here.
    m_problem->button(v.m_nProblemType)->setChecked(true);
    m_generation->button(v.m_nGenerationType)->setChecked(true);
    FormFields::Show(m_ratio, v.m_dRatio);
    m_maxNodes->setText(QString::number(v.m_nMaxNodes));
    FormFields::Show(m_maxElement, v.m_dMaxElement);
    m_override->setChecked(v.m_bOverrideToe);
    m_range->setChecked(v.m_bToeRange);
    FormFields::Show(m_rangeLevel, v.m_dRangeLevel);
    FormFields::Show(m_userToe, v.m_dUserToe);
    m_intervals->setText(QString::number(v.m_nIntervals));
    FormFields::Show(m_rigid, v.m_dRigidBoundary);
    m_code->setCurrentIndex(v.m_nCode);
    m_unfactored->setChecked(v.m_bIncludeUnfactored);
    m_toe->setText(m_form.ToeText());
    m_toeLabel->setText(m_form.ToeLabel());
    m_userToeLabel->setText(m_form.UserToeLabel());
    m_rigidLabel->setText(m_form.RigidBoundaryLabel());
    m_maxElementLabel->setText(m_form.MaxElementLabel());
    m_bLoading = false;
}

// Whatever is not set here keeps the value the caller put in v. m_toe is left out because it only
// displays a result.
FormFields::NumberReader CNodeGenView::ReadValues(NodeGenValues& v) const
{
    FormFields::NumberReader read;
    using FormFields::LabelOf;
    v.m_nProblemType = m_problem->checkedId();
    v.m_nGenerationType = m_generation->checkedId();
    read(m_ratio, v.m_dRatio, LabelOf(m_ratio));
    read(m_maxNodes, v.m_nMaxNodes, LabelOf(m_maxNodes));
    read(m_maxElement, v.m_dMaxElement, m_maxElementLabel->text());
    v.m_bOverrideToe = m_override->isChecked();
    v.m_bToeRange = m_range->isChecked();
    read(m_userToe, v.m_dUserToe, m_userToeLabel->text());
    read(m_rangeLevel, v.m_dRangeLevel, m_userToeLabel->text() + " to");
    read(m_intervals, v.m_nIntervals, LabelOf(m_intervals));
    read(m_rigid, v.m_dRigidBoundary, m_rigidLabel->text());
    v.m_nCode = m_code->currentIndex();
    v.m_bIncludeUnfactored = m_unfactored->isChecked();
    return read;
}

void CNodeGenView::OnChange()
{
    if (m_bLoading)
        return;
    NodeGenValues v = m_form.Values();
    // The reader's result is dropped on purpose: a half-typed number such as "-" is normal while
    // typing, and only OnApply checks it.
    ReadValues(v);
    m_form.Edit(v);
    UpdateControls();
}

void CNodeGenView::UpdateControls()
{
    const NodeGenEnables e = m_form.Enables();
    for (QAbstractButton* button : m_generation->buttons())
        button->setEnabled(e.m_bGenerationType);
    // The list type is spelled out because check boxes and line edits have no common pointer type
    // to deduce.
    for (QWidget* control : std::initializer_list<QWidget*>{m_override, m_ratio, m_maxElement, m_maxNodes, m_rigid})
        control->setEnabled(e.m_bOverride);
    m_userToe->setEnabled(e.m_bUserToe);
    m_range->setEnabled(e.m_bRangeCheck);
    m_intervals->setEnabled(e.m_bIntervals);
    m_toLabel->setVisible(e.m_bToLabelShown);
    PlaceToeLevels(e.m_bRangeLevelShown);
    m_rangeLevel->setVisible(e.m_bRangeLevelShown);
    m_rangeLevel->setEnabled(e.m_bRangeLevel);
    m_apply->setEnabled(e.m_bApplyUndo);
    m_undo->setEnabled(e.m_bApplyUndo);
    m_stabilityCheck->setEnabled(e.m_bStabilityCheck);
}

void CNodeGenView::PlaceToeLevels(bool range)
{
    // A range runs from the user's toe level, beside the label, to the range
    // level after "to"; a single toe level stands in the column of the other
    // values (the range level, hidden then, keeps its cell).
    m_toeGrid->removeWidget(m_userToe);
    m_toeGrid->removeWidget(m_rangeLevel);
    // Row 5 has its label in column 0 and "to" in column 2, so a range fills columns 0 to 3 in
    // order. Without a range both boxes share column 3, which works only while the range level is
    // hidden.
    m_toeGrid->addWidget(m_userToe, 5, range ? 1 : 3);
    m_toeGrid->addWidget(m_rangeLevel, 5, 3);
}

void CNodeGenView::OnApply()
{
    NodeGenValues v = m_form.Values();
    // Returning here leaves the form's values and the typed texts as they are.
    if (!FormFields::Accepted(m_doc, ReadValues(v)))
        return;
    m_form.Edit(v);
    m_form.Apply();
    // The controls are rewritten only when the form has no pending change left; otherwise the
    // typed texts stay for the user to go on with.
    if (!m_form.IsChanged())
        ShowValues();
    UpdateControls();
}

void CNodeGenView::OnUndo()
{
    m_form.Load();
    ShowValues();
    UpdateControls();
}

void CNodeGenView::OnStabilityCheck()
{
    if (Pelix::CommandRegistry* commands = Pelix::CommandRegistry::Instance())
        commands->Execute(ID_ANALYSIS_STABILITYCHECK);
    // Refreshed here too, since OnUpdate skips StabilityResults sent by this view. Only this text
    // is set, so unapplied input stays.
    m_toe->setText(m_form.ToeText());
}

void CNodeGenView::OnUpdate(QObject* sender, long hint)
{
    m_form.OnUpdate(sender, hint);
    const bool otherView = sender != this;
    // Invalidated results count whoever sent them; the other two hints count only from another
    // sender.
    if (hint == UpdateHint::ResultsInvalidated ||
        (otherView && (hint == UpdateHint::StabilityResults || hint == UpdateHint::DeleteResults))) {
        m_toe->setText(m_form.ToeText());
    } else if (hint == UpdateHint::NodesDeleted && m_form.Values().m_nGenerationType == 1) {
        // Only with manual override (id 1) is the rigid boundary shown again, and the other boxes
        // keep their typed text.
        m_bLoading = true;
        m_rigid->setText(ShownNumber(m_form.Values().m_dRigidBoundary));
        m_bLoading = false;
    } else if (hint == UpdateHint::UnitsChanged) {
        // A change of units affects labels and numbers alike, so everything is shown again from
        // the form.
        ShowValues();
        UpdateControls();
    }
}
