#pragma once

#include "input/core/InputDialogs.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// The base of the small input dialogs: a caption, rows of statics and number
// edits, OK and Cancel. OK refuses an edit that holds no number (with a
// message naming it by its label, or by the static text above it when it has
// none; the dialog stays open).
class SmallInputDialog : public QDialog
{
    Q_OBJECT
public:
    void accept() override;

protected:
    SmallInputDialog(const QString& caption, QWidget* parent);
    // A static text on a row of its own.
    QLabel* AddText(const QString& text, const QString& name);
    // A number edit with a label beside it (none when empty).
    QLineEdit* AddNumber(const QString& label, float value, const QString& name);
    // OK (default, reading okText) and Cancel.
    void AddButtons(const QString& okText = {});
    QFormLayout& Form() { return *m_pForm; }
    // The edit's number; 0 when it holds none.
    static float NumberOf(const QLineEdit* edit);
    static bool IsNumber(const QLineEdit* edit);
    // OK refuses (with message) a number of the edit below min, or equal to it unless orEqual.
    void SetMinimum(QLineEdit* edit, float min, bool orEqual, const QString& message);

private:
    struct Minimum
    {
        QLineEdit* m_pEdit;
        float m_fMin;
        bool m_bOrEqual;
        QString m_sMessage;
    };
    // Tells text and puts the cursor into the edit.
    void Refuse(QLineEdit* edit, const QString& text);

    struct Number
    {
        QLineEdit* m_pEdit;
        QString m_sName;
    };

    QFormLayout* m_pForm;
    // The last static text, naming an unlabelled edit below it.
    QString m_sLastText;
    std::vector<Number> m_numbers;
    std::vector<Minimum> m_minimums;
};

// "Node level" (or "Dig/Fill level"): a level.
class LevelDlg : public SmallInputDialog
{
    Q_OBJECT
public:
    explicit LevelDlg(const LevelValues& values, QWidget* parent = nullptr);
    LevelValues Values() const;

private:
    LevelValues m_values;
    QLineEdit* m_pLevel;
};

// "Wall EI values": the EI of the selected nodes.
class EIDlg : public SmallInputDialog
{
    Q_OBJECT
public:
    explicit EIDlg(const EIValues& values, QWidget* parent = nullptr);
    EIValues Values() const;

private:
    EIValues m_values;
    QLineEdit* m_pEIValue;
};

// "Soil Zones": a material from a drop-down list; the chosen position is
// shown beside it and returned as the index.
class SoilDlg : public SmallInputDialog
{
    Q_OBJECT
public:
    explicit SoilDlg(const SoilValues& values, QWidget* parent = nullptr);
    SoilValues Values() const { return m_values; }
    QComboBox& Combo() { return *m_pCombo; }

private:
    void OnSelChange(int position);

    SoilValues m_values;
    QLabel* m_pIndex;
    QComboBox* m_pCombo;
};

// "Problem range & snap interval".
class Params : public SmallInputDialog
{
    Q_OBJECT
public:
    explicit Params(const ParamsValues& values, QWidget* parent = nullptr);
    ParamsValues Values() const;

private:
    QLineEdit* m_pSnapInterval;
    QLineEdit* m_pMaxLevel;
    QLineEdit* m_pMinLevel;
};

// "Water data": a water point and the unit weight of water.
class PiezoDlg : public SmallInputDialog
{
    Q_OBJECT
public:
    explicit PiezoDlg(const PiezoValues& values, QWidget* parent = nullptr);
    PiezoValues Values() const;

private:
    PiezoValues m_values;
    QLineEdit* m_pLevel;
    QLineEdit* m_pPressure;
    QLineEdit* m_pUnitWeight;
};

// "Strut": the force of a new strut ("Add to data").
class StrutPopup : public SmallInputDialog
{
    Q_OBJECT
public:
    explicit StrutPopup(const StrutValues& values, QWidget* parent = nullptr);
    StrutValues Values() const;

private:
    StrutValues m_values;
    QLineEdit* m_pForce;
};

// "Surcharge": the pressure of a new surcharge ("Add to data").
class LoadPopup : public SmallInputDialog
{
    Q_OBJECT
public:
    explicit LoadPopup(const LoadValues& values, QWidget* parent = nullptr);
    LoadValues Values() const;

private:
    LoadValues m_values;
    QLineEdit* m_pLoad;
};

// Runs the real dialogs modally over a parent window.
class QtInputDialogs : public IInputDialogs
{
public:
    explicit QtInputDialogs(QWidget* parent) : m_pParent(parent) {}
    bool RunLevelDlg(LevelValues& values) override { return Run<LevelDlg>(values); }
    bool RunEIDlg(EIValues& values) override { return Run<EIDlg>(values); }
    bool RunSoilDlg(SoilValues& values) override { return Run<SoilDlg>(values); }
    bool RunParams(ParamsValues& values) override { return Run<Params>(values); }
    bool RunPiezoDlg(PiezoValues& values) override { return Run<PiezoDlg>(values); }
    bool RunStrutPopup(StrutValues& values) override { return Run<StrutPopup>(values); }
    bool RunLoadPopup(LoadValues& values) override { return Run<LoadPopup>(values); }

private:
    template <class Dialog, class Values> bool Run(Values& values)
    {
        Dialog dialog(values, m_pParent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        values = dialog.Values();
        return true;
    }

    QWidget* m_pParent;
};
