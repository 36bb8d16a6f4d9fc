#include "input/FormFields.h"

#include "app/KervDoc.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace FormFields {

void Show(QLineEdit* edit, double value) { edit->setText(QString::number(value, 'g', 7)); }

bool Read(const QLineEdit* edit, double& value)
{
    bool ok = false;
    const double read = edit->text().trimmed().toDouble(&ok);
    if (ok && std::isfinite(read))
        value = read;
    return ok && std::isfinite(read);
}

bool Read(const QLineEdit* edit, int& value)
{
    bool ok = false;
    const int read = edit->text().trimmed().toInt(&ok);
    if (ok)
        value = read;
    return ok;
}

void ReportNotANumber(CKervDoc& doc)
{
    doc.UI().MessageBox("Please enter a number.", IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Warning);
}

void AddApplyUndo(QBoxLayout* layout, QWidget* form, QPushButton*& apply, QPushButton*& undo)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    apply = new QPushButton("Apply", form);
    apply->setDefault(true);
    undo = new QPushButton("Undo", form);
    buttons->addWidget(apply);
    buttons->addWidget(undo);
    layout->addLayout(buttons);
}

} // namespace FormFields
