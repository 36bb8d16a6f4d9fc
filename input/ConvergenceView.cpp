/*
 * Shows five solver limits as text fields and passes them between the user and a form object tied
 * to the document. Undo is the one path that fills the fields: it reloads the form, and the
 * constructor, the document's notifications and a completed Apply all go through it. Typing goes
 * the other way, through OnEdited into the form, and enables the two buttons until the next
 * reload.
 */
#include "input/ConvergenceView.h"

#include "app/KervDoc.h"
#include "input/FormFields.h"
#include "platform/gui/HelpTopic.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ConvergenceView::ConvergenceView(CKervDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc), m_form(doc, this)
{
    Pelix::Help::SetTopic(*this, 215);
    setWindowTitle(doc.GetTitle() + " : " + "Convergence control");
    auto* layout = new QVBoxLayout(this);
    m_rows = new QFormLayout;
    layout->addLayout(m_rows);
    m_displacementLabel = new QLabel(this);
    m_pressureLabel = new QLabel(this);
    m_incrementLabel = new QLabel(this);
    m_iterations = AddRow(new QLabel("Maximum number of iterations", this));
    m_displacement = AddRow(m_displacementLabel);
    m_pressure = AddRow(m_pressureLabel);
    m_damping = AddRow(new QLabel("Damping coefficient", this));
    m_increment = AddRow(m_incrementLabel);
    FormFields::AddApplyUndo(layout, this, m_apply, m_undo);
    layout->addStretch();
    connect(m_apply, &QPushButton::clicked, this, &ConvergenceView::Apply);
    connect(m_undo, &QPushButton::clicked, this, &ConvergenceView::Undo);
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, [this](QObject*, long hint) {
        // These two hints leave the fields alone, so typed text survives the loss of results; any
        // other hint reloads the form and drops edits that were not applied.
        if (hint != UpdateHint::DeleteResults && hint != UpdateHint::ResultsInvalidated)
            Undo();
    });
    Undo();
}

QLineEdit* ConvergenceView::AddRow(QLabel* label)
{
    auto* edit = new QLineEdit(this);
    edit->setMaximumWidth(110);
    label->setBuddy(edit);
    m_rows->addRow(label, edit);
    // Qt emits textEdited for typing but not for setText, so filling the fields in Undo does not
    // count as an edit.
    connect(edit, &QLineEdit::textEdited, this, &ConvergenceView::OnEdited);
    return edit;
}

FormFields::NumberReader ConvergenceView::ReadValues(ConvergenceValues& v) const
{
    FormFields::NumberReader read;
    using FormFields::LabelOf;
    // The fields are read in the order of their rows, so when several are wrong the refusal names
    // the topmost one.
    read(m_iterations, v.m_nMaxIterations, LabelOf(m_iterations));
    for (auto [edit, value] : {std::pair{m_displacement, &v.m_dDisplacementTolerance},
                               {m_pressure, &v.m_dPressureTolerance},
                               {m_damping, &v.m_dDamping},
                               {m_increment, &v.m_dMaxIncDisplacement}})
        read(edit, *value, LabelOf(edit));
    return read;
}

void ConvergenceView::OnEdited()
{
    if (m_bLoading)
        return;
    ConvergenceValues v = m_form.Values();
    ReadValues(v);
    m_form.Edit(v);
    m_apply->setEnabled(true);
    m_undo->setEnabled(true);
}

void ConvergenceView::Apply()
{
    ConvergenceValues v = m_form.Values();
    // Input that cannot be read stops here, before the form's Apply, and the buttons stay enabled
    // for another try.
    if (!FormFields::Accepted(m_doc, ReadValues(v)))
        return;
    m_form.Edit(v);
    m_form.Apply();
    // A refused value stays in its field for correction.
    if (!m_form.IsChanged())
        Undo();
}

void ConvergenceView::Undo()
{
    m_bLoading = true;
    // Load must come first, because the labels and values below are taken from the form's freshly
    // loaded state.
    m_form.Load();
    const ConvergenceValues& v = m_form.Values();
    m_displacementLabel->setText(m_form.DisplacementToleranceLabel());
    m_pressureLabel->setText(m_form.PressureToleranceLabel());
    m_incrementLabel->setText(m_form.MaxIncrementLabel());
    m_iterations->setText(QString::number(v.m_nMaxIterations));
    FormFields::Show(m_displacement, v.m_dDisplacementTolerance);
    FormFields::Show(m_pressure, v.m_dPressureTolerance);
    FormFields::Show(m_damping, v.m_dDamping);
    FormFields::Show(m_increment, v.m_dMaxIncDisplacement);
    m_apply->setEnabled(false);
    m_undo->setEnabled(false);
    m_bLoading = false;
}
