/*
 * Builds a small form of four plot maxima and a check box; Set writes the caller's numbers into
 * the fields as text, and Read turns that text back into numbers.
 */
#include "input/AxesScaleDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>


AxesScaleDlg::AxesScaleDlg(QWidget* parent) : SmallInputDialog(QStringLiteral("Maximum plot values"), parent)
{
    AddText(QStringLiteral("Maximum values for each parameter: "), QStringLiteral("group"));
    m_pDisplacement = AddNumber(QStringLiteral("Displacement"), 0.0f, QStringLiteral("displacement"));
    m_pMoment = AddNumber(QStringLiteral("Bending Moment"), 0.0f, QStringLiteral("moment"));
    m_pPressure = AddNumber(QStringLiteral("Pressure"), 0.0f, QStringLiteral("pressure"));
    m_pShear = AddNumber(QStringLiteral("Shear force"), 0.0f, QStringLiteral("shear"));
    m_pNoAdjustment = new QCheckBox(QStringLiteral("No automatic axis adjustment"), this);
    Form().addRow(m_pNoAdjustment);
    AddButtons();
}

void AxesScaleDlg::Set(float pressure, float displacement, float moment, float shear, bool noAdjustment)
{
    const auto show = [](QLineEdit* edit, float value) {
        // Six significant digits hide the noise of widening a float (0.1f shows as 0.1), but
        // longer values are rounded: 1234.567 is shown, and later read back, as 1234.57.
        edit->setText(QString::number(static_cast<double>(value), 'g', 6));
    };
    show(m_pDisplacement, displacement);
    show(m_pMoment, moment);
    show(m_pPressure, pressure);
    show(m_pShear, shear);
    m_pNoAdjustment->setChecked(noAdjustment);
}

bool AxesScaleDlg::Read(float& pressure, float& displacement, float& moment, float& shear, bool& noAdjustment) const
{
    // Checking the four fields before the first assignment means that a false return leaves the
    // caller's variables untouched.
    for (const QLineEdit* edit : {m_pDisplacement, m_pMoment, m_pPressure, m_pShear})
        if (!IsNumber(edit))
            return false;
    displacement = NumberOf(m_pDisplacement);
    moment = NumberOf(m_pMoment);
    pressure = NumberOf(m_pPressure);
    shear = NumberOf(m_pShear);
    noAdjustment = m_pNoAdjustment->isChecked();
    return true;
}
