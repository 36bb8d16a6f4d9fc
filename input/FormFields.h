#pragma once

#include <QString>

class CKervDoc;
class QLineEdit;

// Helpers the input forms share for their number fields.
namespace FormFields {

void Show(QLineEdit* edit, double value);
// The field's number into value; false (value unchanged) when it is not one.
bool Read(const QLineEdit* edit, double& value);
bool Read(const QLineEdit* edit, int& value);
// The message for a field that is not a number.
void ReportNotANumber(CKervDoc& doc);

} // namespace FormFields
