#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// The values of the small modal dialogs that the graphical views open to ask
// for one to four numbers. The caller fills them, runs the dialog and, on OK,
// reads them back and converts and stores them itself; the dialogs check no
// ranges and convert nothing (numbers are in the caller's display units).

// "Node level": a node or dig/fill level.
struct LevelValues
{
    int m_nDigFill = 0;  // 1: captioned "Dig/Fill level"
    float m_fLevel = 0.0f;
    QString m_sPrompt;
    QString Caption() const;
};

// "Wall EI values": the EI of the selected nodes.
struct EIValues
{
    float m_fEIValue = 0.0f;
    QString m_sPrompt = QStringLiteral("EI value for selected nodes ");
};

// "Soil Zones": a material chosen from "None" and the material names.
struct SoilValues
{
    QString m_sPrompt;
    int m_nIndex = 0;         // position in m_entries (0 "None", n material n)
    QStringList m_entries;
    // The index the dialog opens with: m_nIndex brought into the list.
    int ClampedIndex() const;
};

// "Problem range & snap interval".
struct ParamsValues
{
    float m_fSnapInterval = 0.1f;
    float m_fMaxLevel = 0.0f;
    float m_fMinLevel = 0.0f;
};

// "Water data": a water point and the unit weight of water.
struct PiezoValues
{
    float m_fLevel = 0.0f;
    float m_fPressure = 0.0f;
    float m_fUnitWeight = 0.0f;
    int m_nAdd = 1;  // nonzero: captioned "Add water table data"
    QString Caption() const;
};

// "Strut": the force of a new strut.
struct StrutValues
{
    QString m_sPrompt = QStringLiteral("Strut force ");
    float m_fForce = 0.0f;
};

// "Surcharge": the pressure of a new surcharge.
struct LoadValues
{
    float m_fLoad = 0.0f;
    QString m_sPrompt = QStringLiteral("Load magnitude ");
};

// Runs the dialogs modally: true on OK (values read back), false on Cancel
// (values as they were given). The program shows the real dialogs; tests
// script the answers.
class IInputDialogs
{
public:
    virtual ~IInputDialogs() = default;
    virtual bool RunLevelDlg(LevelValues& values) = 0;
    virtual bool RunEIDlg(EIValues& values) = 0;
    virtual bool RunSoilDlg(SoilValues& values) = 0;
    virtual bool RunParams(ParamsValues& values) = 0;
    virtual bool RunPiezoDlg(PiezoValues& values) = 0;
    virtual bool RunStrutPopup(StrutValues& values) = 0;
    virtual bool RunLoadPopup(LoadValues& values) = 0;
};

// The answers of one dialog in a script: each run records the values shown
// and takes the next queued answer; with none left it is cancelled.
template <class Values> class DialogScript
{
public:
    using Answer = std::function<bool(Values&)>;

    // OK after the answer has changed the values.
    void Ok(std::function<void(Values&)> change)
    {
        m_answers.push_back([change](Values& v) {
            change(v);
            return true;
        });
    }
    // OK with the values as shown.
    void Ok() { m_answers.push_back([](Values&) { return true; }); }
    void Cancel() { m_answers.push_back([](Values&) { return false; }); }

    bool Run(Values& values)
    {
        m_shown.push_back(values);
        if (m_answers.empty())
            return false;
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        Values edited = values;
        if (!answer(edited))
            return false;
        values = edited;
        return true;
    }

    // The values of every run, as the dialog opened with them.
    std::vector<Values> m_shown;

private:
    std::deque<Answer> m_answers;
};

// Dialogs answered by scripts (tests, automation).
class ScriptedInputDialogs : public IInputDialogs
{
public:
    bool RunLevelDlg(LevelValues& values) override { return m_level.Run(values); }
    bool RunEIDlg(EIValues& values) override { return m_ei.Run(values); }
    bool RunSoilDlg(SoilValues& values) override;
    bool RunParams(ParamsValues& values) override { return m_params.Run(values); }
    bool RunPiezoDlg(PiezoValues& values) override { return m_piezo.Run(values); }
    bool RunStrutPopup(StrutValues& values) override { return m_strut.Run(values); }
    bool RunLoadPopup(LoadValues& values) override { return m_load.Run(values); }
    // How many dialogs were run, of every kind.
    int RunCount() const;

    DialogScript<LevelValues> m_level;
    DialogScript<EIValues> m_ei;
    DialogScript<SoilValues> m_soil;
    DialogScript<ParamsValues> m_params;
    DialogScript<PiezoValues> m_piezo;
    DialogScript<StrutValues> m_strut;
    DialogScript<LoadValues> m_load;
};
