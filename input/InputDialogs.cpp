/*
 * Builds the small modal dialogs that ask for one or a few values, on a base class that checks
 * them when OK is pressed. Each constructor adds its rows from top to bottom and ends with
 * AddButtons; on the way AddNumber and SetMinimum record what accept has to check. After an
 * accepted run the caller takes the result from Values, which reads the edits again. Most dialogs
 * keep a copy of the values they were given, so that members without a control come back
 * unchanged.
 */
#include "input/InputDialogs.h"

#include "input/FormFields.h"
#include "input/core/ShownNumber.h"
#include "platform/gui/Prompter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

QString FloatText(float value) { return ShownNumber(static_cast<double>(value)); }

// Reads in the C locale, whatever the user's system settings. On failure value is left alone,
// which NumberOf and IsNumber rely on for their 0 start value. "inf" and "nan" are refused by the
// finiteness test.
bool ParseFloat(const QString& text, float& value)
{
    bool ok = false;
    const float v = QLocale::c().toFloat(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

SmallInputDialog::SmallInputDialog(const QString& caption, QWidget* parent)
    : QDialog(parent), m_pForm(new QFormLayout(this))
{
    setWindowTitle(caption);
    setModal(true);
}

QLabel* SmallInputDialog::AddText(const QString& text, const QString& name)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    m_pForm->addRow(label);
    // Kept for AddNumber: an edit without a label is named by this text in messages, so the prompt
    // has to be added before its edit.
    m_sLastText = text;
    return label;
}

QLineEdit* SmallInputDialog::AddNumber(const QString& label, float value, const QString& name)
{
    auto* edit = new QLineEdit(FloatText(value), this);
    edit->setObjectName(name);
    edit->setMinimumWidth(90);
    if (label.isEmpty())
        m_pForm->addRow(edit);
    else
        m_pForm->addRow(label, edit);
    // The order of these entries is the order in which accept checks the edits, so the topmost
    // wrong one is reported first.
    m_numbers.push_back({edit, label.isEmpty() ? m_sLastText : label});
    return edit;
}

void SmallInputDialog::AddButtons(const QString& okText)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    if (!okText.isEmpty())
        ok->setText(okText);
    // accept is virtual, so this connection reaches SmallInputDialog::accept and its checks.
    // Cancel closes the dialog without checking anything.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_pForm->addRow(buttons);
}

// The 0 for unreadable text does not show up after OK, because accept has already refused such an
// edit.
float SmallInputDialog::NumberOf(const QLineEdit* edit)
{
    float value = 0.0f;
    ParseFloat(edit->text(), value);
    return value;
}

bool SmallInputDialog::IsNumber(const QLineEdit* edit)
{
    float value = 0.0f;
    return ParseFloat(edit->text(), value);
}

// Only records the limit; accept tests it. With min 0, the number 0 passes if orEqual is set and
// is refused if not, while -1 is refused either way.
void SmallInputDialog::SetMinimum(QLineEdit* edit, float min, bool orEqual, const QString& message)
{
    m_minimums.push_back({edit, min, orEqual, message});
}

void SmallInputDialog::Refuse(QLineEdit* edit, const QString& text)
{
    Pelix::Prompter::Message(text, Pelix::Prompter::Buttons::Ok, Pelix::Prompter::Icon::Warning,
                             Pelix::Prompter::Answer::Ok, this);
    // With the whole text selected, the next key typed replaces the refused entry.
    edit->setFocus();
    edit->selectAll();
}

void SmallInputDialog::accept()
{
    // All edits are tested for being numbers before any limit is. Otherwise an empty unit weight
    // would be read as 0 and refused for its size instead of for not being a number.
    for (const Number& number : m_numbers) {
        if (!IsNumber(number.m_pEdit)) {
            Refuse(number.m_pEdit, FormFields::NotANumberText(number.m_sName));
            // Returning without QDialog::accept is what keeps the dialog open.
            return;
        }
    }
    for (const Minimum& minimum : m_minimums) {
        const float value = NumberOf(minimum.m_pEdit);
        if (value < minimum.m_fMin || (!minimum.m_bOrEqual && value == minimum.m_fMin)) {
            Refuse(minimum.m_pEdit, minimum.m_sMessage);
            return;
        }
    }
    QDialog::accept();
}

LevelDlg::LevelDlg(const LevelValues& values, QWidget* parent)
    : SmallInputDialog(values.Caption(), parent), m_values(values)
{
    AddText(values.m_sPrompt, QStringLiteral("prompt"));
    // The empty label gives the edit a row of its own, and the prompt above names it in messages.
    m_pLevel = AddNumber({}, values.m_fLevel, QStringLiteral("level"));
    AddButtons();
}

LevelValues LevelDlg::Values() const
{
    // Starts from the copy, so everything but the level is returned as it was given.
    LevelValues values = m_values;
    values.m_fLevel = NumberOf(m_pLevel);
    return values;
}

EIDlg::EIDlg(const EIValues& values, QWidget* parent)
    : SmallInputDialog(QStringLiteral("Wall EI values"), parent), m_values(values)
{
    AddText(values.m_sPrompt, QStringLiteral("prompt"));
    m_pEIValue = AddNumber({}, values.m_fEIValue, QStringLiteral("ei"));
    // Zero is allowed here: 0 passes and -0.5 is refused.
    SetMinimum(m_pEIValue, 0.0f, true, QStringLiteral("The wall EI cannot be negative."));
    AddButtons();
}

EIValues EIDlg::Values() const
{
    EIValues values = m_values;
    values.m_fEIValue = NumberOf(m_pEIValue);
    return values;
}

SoilDlg::SoilDlg(const SoilValues& values, QWidget* parent)
    : SmallInputDialog(QStringLiteral("Soil Zones"), parent), m_values(values)
{
    // The clamped index replaces the given one in the copy, so it is also what Values returns if
    // the user picks nothing.
    m_values.m_nIndex = values.ClampedIndex();
    AddText(values.m_sPrompt, QStringLiteral("prompt"));
    m_pIndex = AddText(QString::number(m_values.m_nIndex), QStringLiteral("index"));
    m_pIndex->setAlignment(Qt::AlignCenter);
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(QStringLiteral("zone"));
    m_pCombo->addItems(values.m_entries);
    // An empty list has no row to select, hence -1.
    m_pCombo->setCurrentIndex(m_values.m_entries.isEmpty() ? -1 : m_values.m_nIndex);
    Form().addRow(m_pCombo);
    AddButtons();
    // activated is sent for a choice by the user, not for setCurrentIndex, so filling the box does
    // not call the slot.
    connect(m_pCombo, &QComboBox::activated, this, &SoilDlg::OnSelChange);
}

void SoilDlg::OnSelChange(int position)
{
    if (position < 0)
        return;
    // Values returns m_values directly, so the choice has to be stored here as well as shown.
    m_values.m_nIndex = position;
    m_pIndex->setText(QString::number(position));
}

Params::Params(const ParamsValues& values, QWidget* parent)
    : SmallInputDialog(QStringLiteral("Problem range & snap interval"), parent)
{
    m_pSnapInterval = AddNumber(QStringLiteral("Snap interval :"), values.m_fSnapInterval, QStringLiteral("snap"));
    m_pMaxLevel = AddNumber(QStringLiteral("Maximum node level :"), values.m_fMaxLevel, QStringLiteral("maximum"));
    m_pMinLevel = AddNumber(QStringLiteral("Minimum node level :"), values.m_fMinLevel, QStringLiteral("minimum"));
    AddButtons();
}

ParamsValues Params::Values() const
{
    // No copy of the given values is kept: the result is built from the three edits alone.
    ParamsValues values;
    values.m_fSnapInterval = NumberOf(m_pSnapInterval);
    values.m_fMaxLevel = NumberOf(m_pMaxLevel);
    values.m_fMinLevel = NumberOf(m_pMinLevel);
    return values;
}

PiezoDlg::PiezoDlg(const PiezoValues& values, QWidget* parent)
    : SmallInputDialog(values.Caption(), parent), m_values(values)
{
    m_pLevel = AddNumber(QStringLiteral("Level :"), values.m_fLevel, QStringLiteral("level"));
    m_pPressure = AddNumber(QStringLiteral("Pressure :"), values.m_fPressure, QStringLiteral("pressure"));
    m_pUnitWeight =
        AddNumber(QStringLiteral("Unit weight of water:"), values.m_fUnitWeight, QStringLiteral("unitWeight"));
    // The limit itself is excluded: 0 is refused and 9.81 passes. Level and pressure have no limit
    // and may be negative.
    SetMinimum(m_pUnitWeight, 0.0f, false, QStringLiteral("The unit weight of water must be above 0."));
    AddButtons();
}

PiezoValues PiezoDlg::Values() const
{
    PiezoValues values = m_values;
    values.m_fLevel = NumberOf(m_pLevel);
    values.m_fPressure = NumberOf(m_pPressure);
    values.m_fUnitWeight = NumberOf(m_pUnitWeight);
    return values;
}

StrutPopup::StrutPopup(const StrutValues& values, QWidget* parent)
    : SmallInputDialog(QStringLiteral("Strut"), parent), m_values(values)
{
    AddText(values.m_sPrompt, QStringLiteral("prompt"));
    m_pForce = AddNumber({}, values.m_fForce, QStringLiteral("force"));
    // Only the button's text changes; it still has the OK role and goes through the same checks.
    AddButtons(QStringLiteral("Add to data"));
}

StrutValues StrutPopup::Values() const
{
    StrutValues values = m_values;
    values.m_fForce = NumberOf(m_pForce);
    return values;
}

LoadPopup::LoadPopup(const LoadValues& values, QWidget* parent)
    : SmallInputDialog(QStringLiteral("Surcharge"), parent), m_values(values)
{
    AddText(values.m_sPrompt, QStringLiteral("prompt"));
    m_pLoad = AddNumber({}, values.m_fLoad, QStringLiteral("load"));
    AddButtons(QStringLiteral("Add to data"));
}

LoadValues LoadPopup::Values() const
{
    // As in the strut dialog, the copy supplies everything but the number typed.
    LoadValues values = m_values;
    values.m_fLoad = NumberOf(m_pLoad);
    return values;
}
