#pragma once

#include <QString>

class CKervDoc;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Helpers the input forms share for their number fields.
namespace FormFields {

void Show(QLineEdit* edit, double value);
// The field's number into value; false (value unchanged) when it is not one.
bool Read(const QLineEdit* edit, double& value);
bool Read(const QLineEdit* edit, int& value);
// The message for a field that is not a number.
void ReportNotANumber(CKervDoc& doc);
// The right-aligned "Apply" (default) and "Undo" buttons of a form, added to its layout.
void AddApplyUndo(QBoxLayout* layout, QWidget* form, QPushButton*& apply, QPushButton*& undo);

} // namespace FormFields
