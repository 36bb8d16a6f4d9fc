#pragma once

#include <QString>
#include <QStringList>

class CKervDoc;
class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

// Helpers the input forms share for their number fields.
namespace FormFields {

// A value not given (NaN) shows as an empty field, waiting for the user's own.
void Show(QLineEdit* edit, double value);
// The same with a length's decimals (ShownLength).
void ShowLength(QLineEdit* edit, double value);
// The field's number into value; false (value unchanged) when it is not one.
bool Read(const QLineEdit* edit, double& value);
bool Read(const QLineEdit* edit, int& value);
// The same rounded to single precision.
bool Read(const QLineEdit* edit, float& value);
// The same for a field that may wait empty: empty gives NaN (not given).
bool ReadOrEmpty(const QLineEdit* edit, float& value);
bool ReadOrEmpty(const QLineEdit* edit, double& value);
// A length shown by ShowLength: value unchanged while the field still shows
// it, else as Read.
bool ReadLength(const QLineEdit* edit, float& value);
// The message for a field that is not a number.
void ReportNotANumber(CKervDoc& doc);
// The same naming the field as the tables name a column ("Level of top node [m]: Please enter a number.").
void ReportNotANumber(CKervDoc& doc, const QString& field);
// A field's label on one line, as a message names the field.
QString FieldName(const QString& label);
// The right-aligned "Apply" (default) and "Undo" buttons of a form, added to its layout.
void AddApplyUndo(QBoxLayout* layout, QWidget* form, QPushButton*& apply, QPushButton*& undo);
// A group box of radio buttons side by side (vertical: one above the other) with ids 0, 1, ...
QGroupBox* RadioBox(const QString& title, const QStringList& texts, QButtonGroup*& group, QWidget* parent,
                    bool vertical = false);
void EnableGroup(QButtonGroup* group, bool on);
// Checks the group's button of that id (none for an unknown id).
void CheckButton(QButtonGroup* group, int id);
// An edit box for a number.
QLineEdit* NumberEdit(QWidget* parent);
// The labels of a stage's Young's modulus at the bottom node and of its
// gradient, with the model's units.
QString EValueLabel(const CKervDoc& doc);
QString EGradientLabel(const CKervDoc& doc);

} // namespace FormFields
