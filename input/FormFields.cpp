#include "input/FormFields.h"

#include "app/KervDoc.h"

#include <QLineEdit>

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

} // namespace FormFields
