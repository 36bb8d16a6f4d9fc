#pragma once

#include "input/FormFields.h"
#include "input/core/MaterialWizardForm.h"

#include <QDialog>

#include <array>

class CKervDoc;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;

// "Material Data": one material for the new-model wizard's basic page.
// OK keeps the dialog open until every value is accepted: a value outside
// its usual range that the user does not keep goes back to the value the
// dialog showed, with the focus in its field.
class CDlgMaterialWizard : public QDialog
{
    Q_OBJECT

public:
    // On the document's unit set; messages through its UI services.
    explicit CDlgMaterialWizard(CKervDoc& doc, QWidget* parent = nullptr);

    const Pelix::Data::VekKervMaterial& Material() const { return m_form.Material(); }
    // Fills the controls (tests).
    void SetValues(const MaterialWizardValues& values);
    // Shows a material to edit: OK changes it.
    void Edit(const Pelix::Data::VekKervMaterial& material);

    void accept() override;

private:
    QLineEdit* AddEdit(const QString& label, int row, QLabel** labelOut = nullptr);
    // The controls' values; the reader names the first field that is not a number.
    FormFields::NumberReader ReadValues(MaterialWizardValues& values) const;
    void UpdateControls();
    QLineEdit* EditOf(MaterialWizardForm::Field field) const;
    // The field's value as the dialog showed it, and the focus in it.
    void Restore(MaterialWizardForm::Field field);

    MaterialWizardForm m_form;
    CKervDoc& m_doc;
    QGridLayout* m_grid;
    QLineEdit* m_description;
    QLineEdit* m_unitWeight;
    QLineEdit* m_k0;
    QLineEdit* m_y0;
    QLineEdit* m_e0;
    QLineEdit* m_c0;
    QLineEdit* m_eGradient;
    QLineEdit* m_cGradient;
    QLineEdit* m_kr;
    QButtonGroup* m_stiffness;
    QButtonGroup* m_coefficientChoice;
    std::array<QLineEdit*, 4> m_coefficients{};
    std::array<QLabel*, 4> m_coefficientLabels{};
    MaterialWizardValues m_shown;  // the values the dialog was given
};
