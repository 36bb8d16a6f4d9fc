#pragma once

#include <QString>
#include <QStringList>

class CKervDoc;
class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QLabel;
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
// The message for a field that is not a number, naming the field (its label
// or prompt) as the tables name a column ("Level of top node [m]: Please
// enter a number.").
QString NotANumberText(const QString& field);
// Shows that message.
void ReportNotANumber(CKervDoc& doc, const QString& field);
// A field's label on one line, as a message names the field (no mnemonic
// marks, rich-text tags nor closing colon: "d'd at left of wall [mm]").
QString FieldName(const QString& label);

// Reads a form's fields in their order, keeping the name of the first that is
// not a number for the form's message.
class NumberReader
{
public:
    // Read into value; false when not a number.
    template <typename T>
    bool operator()(const QLineEdit* edit, T& value, const QString& field)
    {
        return Note(Read(edit, value), field);
    }
    // The same for a field that may wait empty (ReadOrEmpty).
    template <typename T>
    bool OrEmpty(const QLineEdit* edit, T& value, const QString& field)
    {
        return Note(ReadOrEmpty(edit, value), field);
    }
    // Whether every field read is a number.
    bool AllNumbers() const { return m_bAllNumbers; }
    // The first field that is not a number, named.
    const QString& Refused() const { return m_refused; }

private:
    bool Note(bool read, const QString& field);

    bool m_bAllNumbers = true;
    QString m_refused;
};
// A label whose mnemonic moves the focus to its field (its buddy).
QLabel* BuddyLabel(const QString& text, QWidget* buddy);
// The text of the label whose mnemonic moves the focus to the field (its buddy).
QString LabelOf(const QWidget* field);
// Reports the reader's refused field; false when it refused one.
bool Accepted(CKervDoc& doc, const NumberReader& reader);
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
