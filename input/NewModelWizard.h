#pragma once

#include "input/core/KervInputTable.h"
#include "input/core/LayerTable.h"
#include "input/core/NewModelWizardForm.h"

#include <QWizard>
#include <QWizardPage>

#include <memory>

class CKervDoc;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
namespace Pelix {
class RecordTableView;
}

// Runs the new-model wizard on a new document; true when it was finished
// (its values are then in the model).
bool RunNewModelWizard(CKervDoc& doc, QWidget* parent);

// The job titles and the unit set of the new model.
class CNewTitle : public QWizardPage
{
    Q_OBJECT

public:
    explicit CNewTitle(NewModelWizardForm& form, QWidget* parent = nullptr);
    void initializePage() override;
    bool validatePage() override;

private:
    void OnUnitsChosen(int index);

    NewModelWizardForm& m_form;
    QLineEdit* m_jobTitle;
    QLineEdit* m_subTitle;
    QLineEdit* m_calcHeading;
    QLineEdit* m_jobNumber;
    QLineEdit* m_initials;
    QPlainTextEdit* m_notes;
    QComboBox* m_units;
    QLabel* m_unitsNote;
};

// "New Model Wizard: Basic Data": problem type, levels, node generation,
// toe and the materials.
class CWizardBasic : public QWizardPage
{
    Q_OBJECT

public:
    explicit CWizardBasic(NewModelWizardForm& form, QWidget* parent = nullptr);
    void initializePage() override;
    bool validatePage() override;
    // Back keeps what was typed: the page shows it again on the way forward.
    void cleanupPage() override;

    void OnAddMaterial();
    void OnDeleteMaterial();
    // The one selected material in the Material Data dialog; OK changes it.
    void OnEditMaterial();

private:
    QLineEdit* AddLevel(QGridLayout* grid, int row, QLabel*& label);
    void ShowValues();
    // The typed values into values; the name of the first field that is not
    // a number (empty when every one is).
    QString ReadValues(WizardBasicValues& values) const;
    // The values as typed so far (a text that is no number leaves its value) into the form.
    void KeepTypedValues();
    void OnChoiceChanged();
    void FillMaterials();
    void UpdateControls();

    NewModelWizardForm& m_form;
    QButtonGroup* m_problem;
    QButtonGroup* m_generation;
    QButtonGroup* m_toe;
    QLabel* m_topLabel;
    QLabel* m_rigidLabel;
    QLabel* m_toeLabel;
    QLineEdit* m_top;
    QLineEdit* m_rigid;
    QLineEdit* m_toeLevel;
    QListWidget* m_materials;
    QPushButton* m_edit;
    QPushButton* m_delete;
};

// "New Model Wizard: Stage Defaults": the analysis settings stages start with.
class CWizardStage : public QWizardPage
{
    Q_OBJECT

public:
    explicit CWizardStage(NewModelWizardForm& form, QWidget* parent = nullptr);
    void initializePage() override;
    bool validatePage() override;
    // Back keeps what was typed: the page shows it again on the way forward.
    void cleanupPage() override;

private:
    void ShowValues();
    // The typed values into values; the name of the first field that is not
    // a number (empty when every one is).
    QString ReadValues(WizardStageValues& values) const;
    // The values as typed so far (a text that is no number leaves its value) into the form.
    void KeepTypedValues();
    void OnChoiceChanged();
    void UpdateControls();

    NewModelWizardForm& m_form;
    QButtonGroup* m_method;
    QButtonGroup* m_interface;
    QButtonGroup* m_young;
    QLineEdit* m_poisson;
    QLabel* m_planLengthLabel;
    QLineEdit* m_planLength;
    QCheckBox* m_redistribute;
    QGroupBox* m_boundaryBox;
    QLineEdit* m_boundaryLeft;
    QLineEdit* m_boundaryRight;
    QLabel* m_eValueLabel;
    QLabel* m_eGradientLabel;
    QLineEdit* m_eLeft;
    QLineEdit* m_eRight;
    QLineEdit* m_gradientLeft;
    QLineEdit* m_gradientRight;
};

// "New Model Wizard: Soil Interfaces": the initial soil layers of both sides,
// between the rigid boundary and the top node.
class CWizardLevels : public QWizardPage
{
    Q_OBJECT

public:
    explicit CWizardLevels(NewModelWizardForm& form, QWidget* parent = nullptr);
    ~CWizardLevels() override;
    void initializePage() override;
    // Finish: a layer typed but not stored keeps the wizard open unless the user gives it up.
    bool validatePage() override;
    // Back: the grids start again from the model (the wizard's Back button has
    // asked before a layer typed but not stored is given up).
    void cleanupPage() override;
    // Asks before a layer typed but not stored is given up; false keeps the page.
    bool ConfirmDiscardTypedLayers();

    Pelix::RecordTableView* Grid(int side) const { return m_views[side]; }

private:
    NewModelWizardForm& m_form;
    DocTablePrompter m_prompter;
    QBoxLayout* m_gridLayouts[2] = {nullptr, nullptr};
    std::unique_ptr<CInitialSoilLevelsTable> m_tables[2];
    Pelix::RecordTableView* m_views[2] = {nullptr, nullptr};
};

// The new-model wizard: titles, basic data, stage defaults (skipped for a
// stability check only) and soil interfaces; Finish writes the values into
// the model.
class CNewModelWizard : public QWizard
{
    Q_OBJECT

public:
    explicit CNewModelWizard(CKervDoc& doc, QWidget* parent = nullptr);

    NewModelWizardForm& Form() { return m_form; }
    int nextId() const override;
    void accept() override;

private:
    // The Back button: the soil interfaces page asks before a typed layer is given up.
    void OnBackButton();

    NewModelWizardForm m_form;
};
