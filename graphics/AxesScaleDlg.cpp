#include "graphics/AxesScaleDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>

#include <cmath>

AxesScaleDlg::AxesScaleDlg(QWidget* parent)
    : QDialog(parent), m_pPressure(new QLineEdit(this)), m_pDisplacement(new QLineEdit(this)),
      m_pMoment(new QLineEdit(this)), m_pShear(new QLineEdit(this)),
      m_pNoAdjustment(new QCheckBox(QStringLiteral("No automatic axis adjustment"), this))
{
    setWindowTitle(QStringLiteral("Maximum plot values"));
    auto* form = new QFormLayout(this);
    for (QLineEdit* edit : {m_pPressure, m_pDisplacement, m_pMoment, m_pShear}) {
        auto* validator = new QDoubleValidator(edit);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
    }
    form->addRow(QStringLiteral("Pressure"), m_pPressure);
    form->addRow(QStringLiteral("Displacement"), m_pDisplacement);
    form->addRow(QStringLiteral("Bending Moment"), m_pMoment);
    form->addRow(QStringLiteral("Shear force"), m_pShear);
    form->addRow(m_pNoAdjustment);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void AxesScaleDlg::Set(float pressure, float displacement, float moment, float shear, bool noAdjustment)
{
    m_pPressure->setText(QString::number(pressure, 'g', 6));
    m_pDisplacement->setText(QString::number(displacement, 'g', 6));
    m_pMoment->setText(QString::number(moment, 'g', 6));
    m_pShear->setText(QString::number(shear, 'g', 6));
    m_pNoAdjustment->setChecked(noAdjustment);
}

bool AxesScaleDlg::Read(float& pressure, float& displacement, float& moment, float& shear, bool& noAdjustment) const
{
    bool ok = true;
    const auto value = [&ok](const QLineEdit* edit) {
        bool good = false;
        const float v = QLocale::c().toFloat(edit->text(), &good);
        ok = ok && good && std::isfinite(v);
        return v;
    };
    const float p = value(m_pPressure);
    const float d = value(m_pDisplacement);
    const float m = value(m_pMoment);
    const float s = value(m_pShear);
    if (!ok)
        return false;
    pressure = p;
    displacement = d;
    moment = m;
    shear = s;
    noAdjustment = m_pNoAdjustment->isChecked();
    return true;
}
