/*
 * Carries numbers between line edits and variables, and builds the labels, buttons and radio
 * groups that input forms share. The float overloads go through the double ones, so both accept
 * the same text. A form reads its fields through NumberReader, which remembers the first refusal,
 * then calls Accepted to show the message for it. NaN stands for a value not given: Show turns it
 * into an empty field, and ReadOrEmpty turns that back into NaN.
 */
#include "input/FormFields.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "platform/gui/core/RecordTable.h"
#include "input/core/ShownNumber.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace FormFields {

namespace {
// The frame and text margins of a line edit, in pixels.
constexpr int kNumberEditPadding = 16;
constexpr int kNumberEditMaxWidth = 110;

void ShowText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0); // the sign and the leading digits in view
}
} // namespace

void Show(QLineEdit* edit, double value) { ShowText(edit, std::isnan(value) ? QString() : ShownNumber(value)); }

void ShowLength(QLineEdit* edit, double value) { ShowText(edit, std::isnan(value) ? QString() : ShownLength(value)); }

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

// read starts as the current value, so after a refusal the cast gives the same float back and
// value is unchanged.
bool Read(const QLineEdit* edit, float& value)
{
    double read = value;
    const bool ok = Read(edit, read);
    value = static_cast<float>(read);
    return ok;
}

bool ReadOrEmpty(const QLineEdit* edit, float& value)
{
    double read = value;
    const bool ok = ReadOrEmpty(edit, read);
    value = static_cast<float>(read);
    return ok;
}

// Blanks count as empty. Other text that is not a number still fails and leaves value as it was.
bool ReadOrEmpty(const QLineEdit* edit, double& value)
{
    if (!edit->text().trimmed().isEmpty())
        return Read(edit, value);
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
}

bool ReadLength(const QLineEdit* edit, float& value)
{
    // The shown text rounds the value: kept as it is, the value stays whole.
    if (!std::isnan(value) && edit->text() == ShownLength(value))
        return true;
    return Read(edit, value);
}

QString NotANumberText(const QString& field)
{
    return Pelix::RecordTable::NamedText(FieldName(field), "Please enter a number.");
}

void ReportNotANumber(CKervDoc& doc, const QString& field)
{
    doc.UI().MessageBox(NotANumberText(field), IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Warning);
}

// Example: "&Level :" loses the mnemonic mark, then the colon, and the last trim takes the space
// before it, giving "Level". "&&" becomes a single "&".
QString FieldName(const QString& label)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    QString name = QString(label).replace('\n', ' ');
    // Tags are removed only from text Qt takes for rich text, so that "<" and ">" in a plain label
    // survive.
    if (Qt::mightBeRichText(name))
        name.remove(tag);
    name = name.replace(mnemonic, QStringLiteral("\\1")).simplified();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

bool NumberReader::Note(bool read, const QString& field)
{
    // Tests the flag before the next statement clears it: if fields 2 and 4 are refused, the name
    // of field 2 is kept.
    if (!read && m_bAllNumbers)
        m_refused = FieldName(field);
    m_bAllNumbers = m_bAllNumbers && read;
    return read;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// Searches the whole subtree of the field's parent, which is where BuddyLabel puts its label. The
// field must have a parent; without a matching label the result is empty.
QString LabelOf(const QWidget* field)
{
    for (const QLabel* label : field->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label->text();
    return {};
}

bool Accepted(CKervDoc& doc, const NumberReader& reader)
{
    if (reader.AllNumbers())
        return true;
    ReportNotANumber(doc, reader.Refused());
    return false;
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

QGroupBox* RadioBox(const QString& title, const QStringList& texts, QButtonGroup*& group, QWidget* parent,
                    bool vertical)
{
    auto* box = new QGroupBox(title, parent);
    // The cast gives both branches of the conditional one type, the layouts' common base.
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts[i], box);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return box;
}

void EnableGroup(QButtonGroup* group, bool on)
{
    // A button group is no widget and has no enabled state of its own, so each button is switched.
    for (QAbstractButton* button : group->buttons())
        button->setEnabled(on);
}

void CheckButton(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

QLineEdit* NumberEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // Wide enough for any value as shown ("-65.6168", "157087.5"), however
    // tight the layout: a clipped number reads as another one.
    const int wide = edit->fontMetrics().horizontalAdvance(QStringLiteral("-000000.0000")) + kNumberEditPadding;
    edit->setMinimumWidth(wide);
    // The maximum must not fall below the minimum: a text of 100 pixels gives 116 for both, one of
    // 70 gives 86 and 110.
    edit->setMaximumWidth(std::max(kNumberEditMaxWidth, wide));
    return edit;
}

QString EValueLabel(const CKervDoc& doc)
{
    // The line break keeps the label narrow; FieldName turns it into a space for messages.
    return "Value (at\nbottom node) " + FieldRules::StageERigidBoundary.UnitText(doc.ModelData().Units());
}

QString EGradientLabel(const CKervDoc& doc)
{
    return "Gradient " + FieldRules::StageEGradient.UnitText(doc.ModelData().Units());
}

} // namespace FormFields
