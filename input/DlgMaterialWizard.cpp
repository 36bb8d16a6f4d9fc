/*
 * Presents one soil material for entry or editing and gives the entered values to a
 * MaterialWizardForm, which decides whether they are accepted. SetValues fills the controls and
 * keeps a copy of what it showed. The radio buttons drive UpdateControls, which relabels the
 * coefficients and enables the depth fields. On OK, accept reads the controls into a fresh set of
 * values; if the form refuses them and names a field, Restore puts back that field's value from
 * the copy.
 */
#include "input/DlgMaterialWizard.h"

#include "app/KervDoc.h"
#include "input/FormFields.h"
#include "platform/gui/HelpTopic.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgMaterialWizard::CDlgMaterialWizard(CKervDoc& doc, QWidget* parent)
    : QDialog(parent), m_form(doc.ModelData().Units(), doc.UI()), m_doc(doc)
{
    setWindowTitle("Material Data");
    Pelix::Help::SetTopic(*this, 232);
    auto* layout = new QVBoxLayout(this);
    // AddEdit places its row in whatever grid m_grid points to at the time, so the member is
    // redirected before each group of fields, and row numbers start again at 0.
    m_grid = new QGridLayout;
    m_description = AddEdit("Description", 0);
    // Lifts any width limit on the edit, since a description needs more room than a number.
    m_description->setMaximumWidth(QWIDGETSIZE_MAX);
    m_unitWeight = AddEdit(m_form.UnitWeightLabel(), 1);
    m_k0 = AddEdit("K0", 2);
    m_kr = AddEdit("Kr", 3);
    layout->addLayout(m_grid);

    auto* stiffness = FormFields::RadioBox("Stiffness and strength", {"Constant", "Varying with depth"}, m_stiffness,
                                             this, true);
    auto* depth = new QGridLayout;
    m_grid = depth;
    m_e0 = AddEdit(m_form.E0Label(), 0);
    m_c0 = AddEdit(m_form.C0Label(), 1);
    m_y0 = AddEdit(m_form.LengthLabel("Reference level y0 "), 2);
    m_eGradient = AddEdit(m_form.GradientLabel("Gradient of E "), 3);
    m_cGradient = AddEdit(m_form.GradientLabel("Gradient of c "), 4);
    // The cast is unchecked: it relies on RadioBox giving its group box a QBoxLayout, and another
    // layout type there would make this call undefined.
    static_cast<QBoxLayout*>(stiffness->layout())->addLayout(depth);
    layout->addWidget(stiffness);

    auto* coefficients = FormFields::RadioBox("Earth pressure coefficients", {"Calculated", "Specified"},
                                              m_coefficientChoice, this, true);
    m_grid = new QGridLayout;
    // These labels start empty and their pointers are kept, because UpdateControls sets their text
    // from the chosen coefficient option.
    for (int i = 0; i < 4; ++i)
        m_coefficients[static_cast<size_t>(i)] = AddEdit({}, i, &m_coefficientLabels[static_cast<size_t>(i)]);
    static_cast<QBoxLayout*>(coefficients->layout())->addLayout(m_grid);
    layout->addWidget(coefficients);

    // Values with no default wait empty for the user's own.
    for (QLineEdit* edit : {m_unitWeight, m_k0, m_kr, m_e0, m_c0, m_y0, m_eGradient, m_cGradient})
        edit->setPlaceholderText(MaterialWizardForm::RequiredPlaceholder());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgMaterialWizard::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgMaterialWizard::reject);
    // idClicked comes from user clicks and not from setChecked, which is why SetValues calls
    // UpdateControls itself.
    for (QButtonGroup* group : {m_stiffness, m_coefficientChoice})
        connect(group, &QButtonGroup::idClicked, this, &CDlgMaterialWizard::UpdateControls);
    // This must stay last, as it writes to the edits and button groups created above.
    SetValues(MaterialWizardValues());
}

// Replaces the default values set by the constructor with those of an existing material, which the
// form is told about first.
void CDlgMaterialWizard::Edit(const Pelix::Data::VekKervMaterial& material)
{
    m_form.SetEdited(material);
    SetValues(m_form.ValuesOf(material));
}

QLineEdit* CDlgMaterialWizard::AddEdit(const QString& label, int row, QLabel** labelOut)
{
    auto* text = new QLabel(label, this);
    QLineEdit* edit = FormFields::NumberEdit(this);
    text->setBuddy(edit);
    m_grid->addWidget(text, row, 0);
    m_grid->addWidget(edit, row, 1);
    if (labelOut)
        *labelOut = text;
    return edit;
}

void CDlgMaterialWizard::SetValues(const MaterialWizardValues& v)
{
    // Restore returns to this copy, so it holds the values last loaded into the dialog, not what
    // the user has typed since.
    m_shown = v;
    m_description->setText(v.m_sDescription);
    const std::pair<QLineEdit*, double> shown[] = {
        {m_unitWeight, v.m_fUnitWeight}, {m_k0, v.m_fK0},       {m_y0, v.m_fY0},
        {m_e0, v.m_fE0},                 {m_c0, v.m_fC0},       {m_eGradient, v.m_fEGradient},
        {m_cGradient, v.m_fCGradient},   {m_kr, v.m_dKr},
    };
    for (const auto& [edit, value] : shown)
        FormFields::Show(edit, value);
    for (size_t i = 0; i < 4; ++i)
        FormFields::Show(m_coefficients[i], v.m_coefficients[i]);
    // QButtonGroup::button returns null for an unknown id, so both choices in the values must
    // match existing radio buttons.
    m_stiffness->button(v.m_nStiffness)->setChecked(true);
    m_coefficientChoice->button(v.m_nCoefficients)->setChecked(true);
    UpdateControls();
}

// The caller must set v.m_nStiffness beforehand, because it decides whether the depth fields are
// read. When they are not, v keeps the depth values it came with, even if the disabled fields
// still contain text.
FormFields::NumberReader CDlgMaterialWizard::ReadValues(MaterialWizardValues& v) const
{
    FormFields::NumberReader reader;
    // An empty field is not given, which OK refuses by name.
    const auto read = [&reader](const QLineEdit* edit, auto& value) {
        reader.OrEmpty(edit, value, FormFields::LabelOf(edit));
    };
    v.m_sDescription = m_description->text();
    read(m_unitWeight, v.m_fUnitWeight);
    read(m_k0, v.m_fK0);
    read(m_e0, v.m_fE0);
    read(m_c0, v.m_fC0);
    if (MaterialWizardForm::DepthValuesEnabled(v)) {
        read(m_y0, v.m_fY0);
        read(m_eGradient, v.m_fEGradient);
        read(m_cGradient, v.m_fCGradient);
    }
    for (size_t i = 0; i < 4; ++i)
        read(m_coefficients[i], v.m_coefficients[i]);
    read(m_kr, v.m_dKr);
    return reader;
}

void CDlgMaterialWizard::UpdateControls()
{
    // A scratch object with just the stiffness choice filled in, used to ask the form whether the
    // depth fields apply.
    MaterialWizardValues v;
    v.m_nStiffness = m_stiffness->checkedId();
    const auto labels = MaterialWizardForm::CoefficientLabels(m_coefficientChoice->checkedId());
    const auto placeholders = MaterialWizardForm::CoefficientPlaceholders(m_coefficientChoice->checkedId());
    for (size_t i = 0; i < 4; ++i) {
        m_coefficientLabels[i]->setText(labels[i]);
        m_coefficients[i]->setPlaceholderText(placeholders[i]);
    }
    const bool depth = MaterialWizardForm::DepthValuesEnabled(v);
    // Disabling leaves the text in place, so switching back to the depth option brings the earlier
    // entries back.
    for (QLineEdit* edit : {m_y0, m_eGradient, m_cGradient})
        edit->setEnabled(depth);
}

void CDlgMaterialWizard::accept()
{
    MaterialWizardValues v;
    // Both radio choices go in before ReadValues, which depends on the stiffness choice.
    v.m_nStiffness = m_stiffness->checkedId();
    v.m_nCoefficients = m_coefficientChoice->checkedId();
    if (!FormFields::Accepted(m_doc, ReadValues(v)))
        return;
    // When the form refuses, the dialog stays open. If no particular field is named, the controls
    // are left exactly as typed.
    if (m_form.Accept(v))
        QDialog::accept();
    else if (const std::optional<MaterialWizardForm::Field> unkept = m_form.Unkept())
        Restore(*unkept);
}

QLineEdit* CDlgMaterialWizard::EditOf(MaterialWizardForm::Field field) const
{
    using F = MaterialWizardForm::Field;
    switch (field) {
    case F::UnitWeight:
        return m_unitWeight;
    case F::K0:
        return m_k0;
    case F::Kr:
        return m_kr;
    case F::E0:
        return m_e0;
    case F::C0:
        return m_c0;
    case F::ReferenceLevel:
        return m_y0;
    case F::EGradient:
        return m_eGradient;
    case F::CGradient:
        return m_cGradient;
    case F::Coefficient1:
    case F::Coefficient2:
    case F::Coefficient3:
    case F::Coefficient4:
        break;
    }
    // The four coefficient enumerators must be consecutive and in the order of the array:
    // Coefficient3 minus Coefficient1 gives index 2, the third edit.
    return m_coefficients[static_cast<size_t>(field) - static_cast<size_t>(F::Coefficient1)];
}

void CDlgMaterialWizard::Restore(MaterialWizardForm::Field field)
{
    QLineEdit* edit = EditOf(field);
    // If 18 was loaded and a typed 25 is refused, 18 returns to the field, focused and selected so
    // that the next keystroke replaces it.
    FormFields::Show(edit, MaterialWizardForm::Value(m_shown, field));
    edit->setFocus();
    edit->selectAll();
}
