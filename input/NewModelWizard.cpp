/*
 * Runs the wizard that sets up a new model in four pages. The wizard owns one NewModelWizardForm,
 * which its pages share by reference: a page fills its controls from the form in initializePage
 * and writes them back in validatePage, and the basic and stage pages also keep what was typed
 * when the user goes back. The soil layers page differs, as its two grids work on the document's
 * model data through their own tables. The form decides which page comes next, and its Finish runs
 * when the wizard is accepted.
 */
#include "input/NewModelWizard.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "input/DlgMaterialWizard.h"
#include "input/FormFields.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/RecordTableView.h"
#include "platform/gui/core/RecordTableModel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

// Blocks until the wizard closes. True means it was accepted, so the form's Finish has run;
// cancelling gives false.
bool RunNewModelWizard(CKervDoc& doc, QWidget* parent)
{
    CNewModelWizard wizard(doc, parent);
    return wizard.exec() == QDialog::Accepted;
}

// --- Titles -------------------------------------------------------------------------------

CNewTitle::CNewTitle(NewModelWizardForm& form, QWidget* parent) : QWizardPage(parent), m_form(form)
{
    setTitle("New Model Wizard: Titles");
    auto* layout = new QFormLayout(this);
    m_jobTitle = new QLineEdit(this);
    m_subTitle = new QLineEdit(this);
    m_calcHeading = new QLineEdit(this);
    m_jobNumber = new QLineEdit(this);
    m_initials = new QLineEdit(this);
    m_notes = new QPlainTextEdit(this);
    m_units = new QComboBox(this);
    layout->addRow("Job title", m_jobTitle);
    layout->addRow("Subtitle", m_subTitle);
    layout->addRow("Calculation heading", m_calcHeading);
    layout->addRow("Job number", m_jobNumber);
    layout->addRow("Initials", m_initials);
    layout->addRow("Notes", m_notes);
    layout->addRow("Units", m_units);
    // The model starts in the units last used, which may be another model's.
    m_unitsNote = new QLabel(this);
    m_unitsNote->setWordWrap(true);
    layout->addRow(QString(), m_unitsNote);
    // activated is sent only when the user picks an item, so filling the box in initializePage
    // does not call SetUnits.
    connect(m_units, &QComboBox::activated, this, &CNewTitle::OnUnitsChosen);
}

void CNewTitle::initializePage()
{
    const Pelix::Data::CTitles& t = m_form.Titles();
    m_jobTitle->setText(t.m_sJobTitle);
    m_subTitle->setText(t.m_sSubTitle);
    m_calcHeading->setText(t.m_sCalcHeading);
    m_jobNumber->setText(t.m_sJobNumber);
    m_initials->setText(t.m_sInitials);
    m_notes->setPlainText(t.m_sNotes);
    // Without the clear, a second call would append the unit systems again.
    m_units->clear();
    if (m_form.Units() == NewModelWizardForm::OtherUnits)
        m_units->addItem("As set", NewModelWizardForm::OtherUnits);
    m_units->addItem("Metric", NewModelWizardForm::MetricUnits);
    m_units->addItem("US customary", NewModelWizardForm::USCustomaryUnits);
    // The item is found by its stored value because positions shift: "Metric" is at index 0
    // normally, but at index 1 when "As set" comes before it.
    m_units->setCurrentIndex(m_units->findData(m_form.Units()));
    // The note quotes the current item, so it has to be written after the selection is set.
    m_unitsNote->setText(QStringLiteral("The new model starts in the units last used (%1). "
                                        "Choose its units here: the pages that follow show their values in them.")
                             .arg(m_units->currentText()));
}

void CNewTitle::OnUnitsChosen(int index)
{
    // The index is a position in the box, so the unit system comes from the item's data. It is set
    // at once rather than in validatePage, and the pages that follow build their labels from it
    // when they open.
    m_form.SetUnits(static_cast<NewModelWizardForm::UnitSystem>(m_units->itemData(index).toInt()));
}

// No text is refused here, so Next goes ahead even with empty titles. Titles returns a reference,
// which makes these assignments write straight into the form.
bool CNewTitle::validatePage()
{
    Pelix::Data::CTitles& t = m_form.Titles();
    t.m_sJobTitle = m_jobTitle->text();
    t.m_sSubTitle = m_subTitle->text();
    t.m_sCalcHeading = m_calcHeading->text();
    t.m_sJobNumber = m_jobNumber->text();
    t.m_sInitials = m_initials->text();
    t.m_sNotes = m_notes->toPlainText();
    return true;
}

// --- Basic data ---------------------------------------------------------------------------

CWizardBasic::CWizardBasic(NewModelWizardForm& form, QWidget* parent) : QWizardPage(parent), m_form(form)
{
    setTitle("New Model Wizard: Basic Data");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(FormFields::RadioBox("Problem type", {"Stability check only", "Staged construction"}, m_problem,
                                         this, true));
    auto* levels = new QGridLayout;
    // AddLevel returns the field and sets the label through its reference argument. The label has
    // no text until initializePage, because the text depends on the units.
    m_top = AddLevel(levels, 0, m_topLabel);
    m_rigid = AddLevel(levels, 1, m_rigidLabel);
    left->addLayout(levels);
    left->addWidget(FormFields::RadioBox("Node generation", {"Automatic", "Manual"}, m_generation, this));
    auto* toe = FormFields::RadioBox("Toe of wall", {"Obtain from stability check", "Enter manually"}, m_toe, this,
                                     true);
    auto* toeLevel = new QGridLayout;
    m_toeLevel = AddLevel(toeLevel, 0, m_toeLabel);
    // The level field sits inside the toe box with its two buttons. The cast relies on RadioBox
    // giving its group a box layout; addLayout without a row and column exists only there.
    static_cast<QBoxLayout*>(toe->layout())->addLayout(toeLevel);
    left->addWidget(toe);
    left->addStretch();
    layout->addLayout(left);

    auto* materials = new QGroupBox("Materials", this);
    auto* list = new QVBoxLayout(materials);
    m_materials = new QListWidget(materials);
    m_materials->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->addWidget(m_materials);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton("Add material", materials);
    m_edit = new QPushButton("Edit material", materials);
    m_delete = new QPushButton("Delete material", materials);
    buttons->addWidget(add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_delete);
    list->addLayout(buttons);
    layout->addWidget(materials);

    // idClicked follows a click and not a change made by code, so OnChoiceChanged can set the toe
    // button without calling itself again.
    for (QButtonGroup* group : {m_problem, m_generation, m_toe})
        connect(group, &QButtonGroup::idClicked, this, &CWizardBasic::OnChoiceChanged);
    connect(add, &QPushButton::clicked, this, &CWizardBasic::OnAddMaterial);
    connect(m_delete, &QPushButton::clicked, this, &CWizardBasic::OnDeleteMaterial);
    connect(m_edit, &QPushButton::clicked, this, &CWizardBasic::OnEditMaterial);
    connect(m_materials, &QListWidget::itemSelectionChanged, this, &CWizardBasic::UpdateControls);
    connect(m_materials, &QListWidget::itemDoubleClicked, this, &CWizardBasic::OnEditMaterial);
}

QLineEdit* CWizardBasic::AddLevel(QGridLayout* grid, int row, QLabel*& label)
{
    label = new QLabel(this);
    QLineEdit* edit = FormFields::NumberEdit(this);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// The labels are rewritten at each entry because the units may have been changed on the titles
// page since the last one. Levels and materials are likewise shown afresh from the form.
void CWizardBasic::initializePage()
{
    const WizardBasicForm& basic = m_form.Basic();
    m_topLabel->setText(basic.LevelLabel("Level of top node "));
    m_rigidLabel->setText(basic.LevelLabel("Level of rigid boundary "));
    m_toeLabel->setText(basic.LevelLabel("Level of toe of wall "));
    ShowValues();
    FillMaterials();
}

void CWizardBasic::ShowValues()
{
    const WizardBasicValues& v = m_form.Basic().Values();
    for (const auto& [edit, level] : {std::pair{m_top, v.m_fTopLevel}, std::pair{m_rigid, v.m_fRigidBoundaryLevel},
                                      std::pair{m_toeLevel, v.m_fToeLevel}})
        FormFields::ShowLength(edit, level);
    FormFields::CheckButton(m_problem, v.m_nProblemType);
    FormFields::CheckButton(m_generation, v.m_nGeneration);
    FormFields::CheckButton(m_toe, v.m_nToeChoice);
    UpdateControls();
}

// Copies the controls into v and returns the name of the first level that is not a number, or an
// empty string if all three were read. Callers fill v from the form first, so values without a
// control on this page are kept.
QString CWizardBasic::ReadValues(WizardBasicValues& v) const
{
    v.m_nProblemType = m_problem->checkedId();
    v.m_nGeneration = m_generation->checkedId();
    v.m_nToeChoice = m_toe->checkedId();
    QString notANumber;
    const std::tuple<QLineEdit*, float*, QLabel*> levels[] = {{m_top, &v.m_fTopLevel, m_topLabel},
                                                             {m_rigid, &v.m_fRigidBoundaryLevel, m_rigidLabel},
                                                             {m_toeLevel, &v.m_fToeLevel, m_toeLabel}};
    // ReadLength stands first in the condition so that later fields are still read after one has
    // failed. If the top level and the toe level are both unreadable, both are tried and the top
    // level is the one named.
    for (const auto& [edit, value, label] : levels)
        if (!FormFields::ReadLength(edit, *value) && notANumber.isEmpty())
            notANumber = FormFields::FieldName(label->text());
    return notANumber;
}

// The name returned by ReadValues is dropped, so unreadable text gives no message here. That suits
// a change of choice or a step back; validatePage makes the check before Next.
void CWizardBasic::KeepTypedValues()
{
    WizardBasicValues v = m_form.Basic().Values();
    ReadValues(v);
    m_form.Basic().Edit(v);
}

// Qt calls this when the user goes back. The base version would reset registered fields to their
// initial values; this one stores what was typed, so initializePage can show it again.
void CWizardBasic::cleanupPage() { KeepTypedValues(); }

void CWizardBasic::OnChoiceChanged()
{
    KeepTypedValues();
    // The toe choice is taken back from the form after Edit, so the button shows the choice the
    // form holds, even if that is not the one just read.
    FormFields::CheckButton(m_toe, m_form.Basic().Values().m_nToeChoice);
    UpdateControls();
}

void CWizardBasic::UpdateControls()
{
    const WizardBasicEnables e = m_form.Basic().Enables();
    FormFields::EnableGroup(m_generation, e.m_bGeneration);
    // The ids follow the order of the captions given to RadioBox: 0 is "Obtain from stability
    // check" and 1 is "Enter manually". Each has its own condition, so the group is not enabled as
    // a whole.
    m_toe->button(0)->setEnabled(e.m_bFromStability);
    m_toe->button(1)->setEnabled(e.m_bEnterManually);
    m_toeLevel->setEnabled(e.m_bToeLevel);
    m_delete->setEnabled(e.m_bDeleteMaterial);
    // Editing needs exactly one material, while several can be selected for deletion. This depends
    // on the list's selection, which the form does not know.
    m_edit->setEnabled(m_materials->selectedItems().size() == 1);
}

// Checks in two steps: first that the levels are numbers, then the form's own rules. Edit has to
// come between them because Refusal judges the values the form holds. After a refusal those values
// stay in the form and the page stays open.
bool CWizardBasic::validatePage()
{
    WizardBasicValues v = m_form.Basic().Values();
    if (const QString field = ReadValues(v); !field.isEmpty()) {
        FormFields::ReportNotANumber(m_form.Document(), field);
        return false;
    }
    m_form.Basic().Edit(v);
    const QString refusal = m_form.Basic().Refusal();
    if (!refusal.isEmpty())
        m_form.Document().UI().MessageBox(refusal, IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Warning);
    return refusal.isEmpty();
}

void CWizardBasic::FillMaterials()
{
    m_materials->clear();
    // Each item keeps its position in the model's list.
    const QStringList names = m_form.Basic().MaterialNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(names[i], m_materials);
        item->setData(Qt::UserRole, i);
    }
    // Clearing the list also cleared the selection, so the edit and delete buttons are set again.
    UpdateControls();
}

void CWizardBasic::OnAddMaterial()
{
    CDlgMaterialWizard dialog(m_form.Document(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The typed levels and choices go into the form before the material is added, so AddMaterial
    // works on a form that matches the page.
    WizardBasicValues v = m_form.Basic().Values();
    ReadValues(v);
    m_form.Basic().Edit(v);
    m_form.Basic().AddMaterial(dialog.Material());
    FillMaterials();
}

void CWizardBasic::OnEditMaterial()
{
    const QList<QListWidgetItem*> selected = m_materials->selectedItems();
    if (selected.size() != 1)
        return;
    const int position = selected.front()->data(Qt::UserRole).toInt();
    // MaterialAt gives null when it has no material for the position. The pointer is used only to
    // fill the dialog; the result is put back by position, so nothing relies on the pointer after
    // the dialog has run.
    const Pelix::Data::VekKervMaterial* material = m_form.Basic().MaterialAt(position);
    if (!material)
        return;
    CDlgMaterialWizard dialog(m_form.Document(), this);
    dialog.Edit(*material);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_form.Basic().ReplaceMaterial(position, dialog.Material());
    FillMaterials();
}

// The positions are collected first and passed on together. With items 1 and 3 selected, deleting
// 1 by itself would move the other to position 2 and leave its stored number wrong. The list is
// filled again only if the form reports a deletion, which renumbers the items.
void CWizardBasic::OnDeleteMaterial()
{
    std::vector<int> selected;
    for (const QListWidgetItem* item : m_materials->selectedItems())
        selected.push_back(item->data(Qt::UserRole).toInt());
    if (m_form.Basic().DeleteMaterials(selected))
        FillMaterials();
}

// --- Stage defaults -----------------------------------------------------------------------

CWizardStage::CWizardStage(NewModelWizardForm& form, QWidget* parent) : QWizardPage(parent), m_form(form)
{
    setTitle("New Model Wizard: Stage Defaults");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(FormFields::RadioBox("Analysis method", {"ZENF", "Mindlin "}, m_method, this));
    top->addWidget(FormFields::RadioBox("Wall/soil interface", {"Free", "Fixed"}, m_interface, this));
    layout->addLayout(top);

    auto* values = new QGridLayout;
    m_poisson = FormFields::NumberEdit(this);
    m_planLength = FormFields::NumberEdit(this);
    m_planLengthLabel = new QLabel(this);
    m_redistribute = new QCheckBox("Redistribute pressures", this);
    values->addWidget(new QLabel("Global Poisson's ratio", this), 0, 0);
    values->addWidget(m_poisson, 0, 1);
    values->addWidget(m_planLengthLabel, 1, 0);
    values->addWidget(m_planLength, 1, 1);
    values->addWidget(m_redistribute, 2, 0, 1, 2);
    layout->addLayout(values);

    m_boundaryBox = new QGroupBox(this);
    auto* distances = new QGridLayout(m_boundaryBox);
    m_boundaryLeft = FormFields::NumberEdit(this);
    m_boundaryRight = FormFields::NumberEdit(this);
    distances->addWidget(new QLabel("LEFT", this), 0, 0);
    distances->addWidget(m_boundaryLeft, 0, 1);
    distances->addWidget(new QLabel("RIGHT", this), 0, 2);
    distances->addWidget(m_boundaryRight, 0, 3);
    auto* boundaryNote = new QLabel(m_form.Stage().BoundaryDistanceNote(), this);
    boundaryNote->setWordWrap(true);
    distances->addWidget(boundaryNote, 1, 0, 1, 4);
    // A placeholder shows only while the field is empty, so it marks a distance that ShowValues
    // left blank.
    for (QLineEdit* edit : {m_boundaryLeft, m_boundaryRight})
        edit->setPlaceholderText("required");
    layout->addWidget(m_boundaryBox);

    auto* young = FormFields::RadioBox("Young's modulus", {"Specified", "Generated"}, m_young, this, true);
    auto* moduli = new QGridLayout;
    m_eLeft = FormFields::NumberEdit(this);
    m_eRight = FormFields::NumberEdit(this);
    m_gradientLeft = FormFields::NumberEdit(this);
    m_gradientRight = FormFields::NumberEdit(this);
    moduli->addWidget(new QLabel("LEFT", this), 0, 1);
    moduli->addWidget(new QLabel("RIGHT", this), 0, 2);
    m_eValueLabel = new QLabel(this);
    moduli->addWidget(m_eValueLabel, 1, 0);
    moduli->addWidget(m_eLeft, 1, 1);
    moduli->addWidget(m_eRight, 1, 2);
    m_eGradientLabel = new QLabel(this);
    moduli->addWidget(m_eGradientLabel, 2, 0);
    moduli->addWidget(m_gradientLeft, 2, 1);
    moduli->addWidget(m_gradientRight, 2, 2);
    static_cast<QBoxLayout*>(young->layout())->addLayout(moduli);
    layout->addWidget(young);
    layout->addStretch();

    for (QButtonGroup* group : {m_method, m_interface, m_young})
        connect(group, &QButtonGroup::idClicked, this, &CWizardStage::OnChoiceChanged);
    connect(m_redistribute, &QCheckBox::clicked, this, &CWizardStage::OnChoiceChanged);
}

// The texts set here carry units or depend on the document, so they are written at each entry and
// not in the constructor. ReadValues later uses them to name a field in a message.
void CWizardStage::initializePage()
{
    m_planLengthLabel->setText(m_form.Stage().PlanLengthLabel());
    CKervDoc& doc = m_form.Document();
    m_boundaryBox->setTitle("Boundary distances " + FieldRules::BoundaryDistance.UnitText(doc.ModelData().Units()));
    m_eValueLabel->setText(FormFields::EValueLabel(doc));
    m_eGradientLabel->setText(FormFields::EGradientLabel(doc));
    ShowValues();
}

void CWizardStage::ShowValues()
{
    const WizardStageValues& v = m_form.Stage().Values();
    FormFields::CheckButton(m_method, v.m_nMethod);
    FormFields::CheckButton(m_interface, v.m_nInterface);
    FormFields::CheckButton(m_young, v.m_nYoung);
    m_redistribute->setChecked(v.m_bRedistribute);
    const std::pair<QLineEdit*, float> shown[] = {
        {m_poisson, v.m_fPoisson},       {m_eLeft, v.m_fELeft},
        {m_eRight, v.m_fERight},         {m_gradientLeft, v.m_fEGradientLeft},
        {m_gradientRight, v.m_fEGradientRight},
    };
    for (const auto& [edit, value] : shown)
        FormFields::Show(edit, value);
    FormFields::ShowLength(m_planLength, v.m_fPlanLength);
    // A distance not given waits empty for the user's own.
    const std::pair<QLineEdit*, float> distances[] = {{m_boundaryLeft, v.m_fBoundaryLeft},
                                                      {m_boundaryRight, v.m_fBoundaryRight}};
    // The form decides whether a stored distance counts as given. One that does not is replaced by
    // kNotGiven, so the stored number does not appear as if the user had entered it.
    for (const auto& [edit, value] : distances)
        FormFields::ShowLength(edit, m_form.Stage().IsBoundaryDistanceGiven(value) ? value : WizardStageValues::kNotGiven);
    UpdateControls();
}

QString CWizardStage::ReadValues(WizardStageValues& v) const
{
    v.m_nMethod = m_method->checkedId();
    v.m_nInterface = m_interface->checkedId();
    v.m_nYoung = m_young->checkedId();
    v.m_bRedistribute = m_redistribute->isChecked();
    QString notANumber;
    // The read is an argument of the call, so it is done before this lambda runs and fields after
    // a failed one are still read. Only the first failure sets the name.
    const auto refuse = [&notANumber](bool read, const QString& field) {
        if (!read && notANumber.isEmpty())
            notANumber = FormFields::FieldName(field);
    };
    const QString eValue = m_eValueLabel->text();
    const QString eGradient = m_eGradientLabel->text();
    const std::tuple<QLineEdit*, float*, QString> edits[] = {
        {m_poisson, &v.m_fPoisson, QStringLiteral("Global Poisson's ratio")},
        {m_eLeft, &v.m_fELeft, eValue + " LEFT"},
        {m_eRight, &v.m_fERight, eValue + " RIGHT"},
        {m_gradientLeft, &v.m_fEGradientLeft, eGradient + " LEFT"},
        {m_gradientRight, &v.m_fEGradientRight, eGradient + " RIGHT"},
    };
    for (const auto& [edit, value, field] : edits)
        refuse(FormFields::Read(edit, *value), field);
    refuse(FormFields::ReadLength(m_planLength, v.m_fPlanLength), m_planLengthLabel->text());
    // A boundary distance left empty is not given, which Next asks for by name.
    const QString distances = m_boundaryBox->title();
    // Text of spaces alone counts as empty and goes to ReadOrEmpty; other text is read as a
    // length. Text that cannot be read is reported under the box's title with LEFT or RIGHT after
    // it.
    for (const auto& [edit, value, side] : {std::tuple{m_boundaryLeft, &v.m_fBoundaryLeft, " LEFT"},
                                            std::tuple{m_boundaryRight, &v.m_fBoundaryRight, " RIGHT"}})
        refuse(edit->text().trimmed().isEmpty() ? FormFields::ReadOrEmpty(edit, *value)
                                                : FormFields::ReadLength(edit, *value),
               distances + side);
    return notANumber;
}

// As on the basic page, the name of an unreadable field is dropped, so a click or a step back
// raises no message.
void CWizardStage::KeepTypedValues()
{
    WizardStageValues v = m_form.Stage().Values();
    ReadValues(v);
    m_form.Stage().Edit(v);
}

void CWizardStage::cleanupPage() { KeepTypedValues(); }

void CWizardStage::OnChoiceChanged()
{
    KeepTypedValues();
    UpdateControls();
}

void CWizardStage::UpdateControls()
{
    const WizardStageEnables e = m_form.Stage().Enables();
    m_poisson->setEnabled(e.m_bPoissonAndPlanLength);
    m_planLength->setEnabled(e.m_bPoissonAndPlanLength);
    FormFields::EnableGroup(m_interface, e.m_bInterface);
    for (QLineEdit* edit : {m_eLeft, m_eRight})
        edit->setEnabled(e.m_bEValues);
    for (QLineEdit* edit : {m_gradientLeft, m_gradientRight})
        edit->setEnabled(e.m_bEGradients);
}

// Unreadable numbers stop the page first, then the form's own check, which needs Edit to have
// stored the values. StoreDefaults runs only when both have passed, so going back, which uses
// KeepTypedValues, stores no defaults.
bool CWizardStage::validatePage()
{
    WizardStageValues v = m_form.Stage().Values();
    if (const QString field = ReadValues(v); !field.isEmpty()) {
        FormFields::ReportNotANumber(m_form.Document(), field);
        return false;
    }
    m_form.Stage().Edit(v);
    const QString refused = m_form.Stage().ValidationMessage();
    if (!refused.isEmpty()) {
        m_form.Document().UI().MessageBox(refused, IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Warning);
        return false;
    }
    m_form.Stage().StoreDefaults();
    return true;
}

// --- Soil interfaces ----------------------------------------------------------------------

CWizardLevels::CWizardLevels(NewModelWizardForm& form, QWidget* parent)
    : QWizardPage(parent), m_form(form), m_prompter(form.Document())
{
    setTitle("New Model Wizard: Soil Interfaces");
    auto* layout = new QVBoxLayout(this);
    auto* grids = new QHBoxLayout;
    const char* titles[2] = {"Left soil layers", "Right soil layers"};
    // Side 0 is the left and 1 the right, here and in initializePage. Only the boxes are made now,
    // because the grids need level limits that the basic page has yet to supply.
    for (int side = 0; side < 2; ++side) {
        auto* box = new QGroupBox(titles[side], this);
        m_gridLayouts[side] = new QVBoxLayout(box);
        grids->addWidget(box);
    }
    layout->addLayout(grids, 1);
    auto* remember = new QLabel("Remember to enter strut, surcharge and groundwater data before proceeding to define "
                                "more stages or to do stability analysis.",
                                this);
    auto* finish = new QLabel("Click \"Finish\" to exit the wizard.  The Graphical view will open to allow further "
                              "editing of soil zones (and optionally node levels if entering nodes manually).",
                              this);
    for (QLabel* label : {remember, finish}) {
        label->setWordWrap(true);
        layout->addWidget(label);
    }
}

// The views read the tables in m_tables, and the page would delete its child widgets only after
// its members had gone. Deleting the views here ends that use in time, and Qt takes a deleted
// child off its parent's list, so it is not deleted twice.
CWizardLevels::~CWizardLevels()
{
    for (Pelix::RecordTableView*& view : m_views)
        delete view;
}

void CWizardLevels::initializePage()
{
    // The grids take the limits the basic page gives now.
    for (int side = 0; side < 2; ++side) {
        // On a second visit the old view must go before its table is replaced, or it would be left
        // with a reference to a destroyed table. On the first visit the pointer is null and the
        // delete does nothing.
        delete m_views[side];
        m_tables[side] = std::make_unique<CInitialSoilLevelsTable>(side, m_form.LowestLevel(), m_form.HighestLevel());
        // The prompter and the model are set before Rebuild, and the view is made last, so it
        // starts on a table that is already loaded.
        m_tables[side]->SetPrompter(&m_prompter);
        m_tables[side]->SetModel(&m_form.Document().ModelData());
        m_tables[side]->Rebuild();
        m_views[side] = new Pelix::RecordTableView(*m_tables[side], this);
        m_gridLayouts[side]->addWidget(m_views[side]);
    }
}

bool CWizardLevels::validatePage() { return ConfirmDiscardTypedLayers(); }

// Asks each grid in turn about a row typed but not yet entered, and stops at the first one the
// user wants to keep. If the left grid says no, the right one is not asked. False keeps the page
// open.
bool CWizardLevels::ConfirmDiscardTypedLayers()
{
    for (Pelix::RecordTableView* view : m_views)
        if (view && !view->ConfirmDiscardPending())
            return false;
    return true;
}

// The user has already agreed in OnBackButton by the time Back leads here, so the rebuild can drop
// what was still pending in the grids.
void CWizardLevels::cleanupPage()
{
    for (Pelix::RecordTableView* view : m_views)
        if (view)
            view->Model().Rebuild();
}

// --- The wizard ---------------------------------------------------------------------------

CNewModelWizard::CNewModelWizard(CKervDoc& doc, QWidget* parent) : QWizard(parent), m_form(doc)
{
    // The ids come from the form because nextId returns the form's answer as it is; a page set
    // under another id would not be found.
    setPage(NewModelWizardForm::TitlesPage, new CNewTitle(m_form, this));
    setPage(NewModelWizardForm::BasicPage, new CWizardBasic(m_form, this));
    setPage(NewModelWizardForm::StagePage, new CWizardStage(m_form, this));
    setPage(NewModelWizardForm::LevelsPage, new CWizardLevels(m_form, this));
    setWizardStyle(QWizard::ClassicStyle);
    Pelix::Help::SetTopic(*this, 231);
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // The signal also carries -1 when there is no current page. page then gives null and the
        // window title is left alone.
        if (QWizardPage* shown = page(id))
            setWindowTitle(shown->title());
    });
    QAbstractButton* backButton = button(QWizard::BackButton);
    // QWizard connects its Back button to back() itself. That link is cut so that a click goes
    // through OnBackButton alone; if it stayed, the page would be left whatever the user answered
    // about the typed layers.
    disconnect(backButton, SIGNAL(clicked()), this, SLOT(back()));
    connect(backButton, &QAbstractButton::clicked, this, &CNewModelWizard::OnBackButton);
}

// The cast gives null on the other pages, which go back without a question. The question has to
// come before back(), because cleanupPage is called from there and has no way to stop the move.
void CNewModelWizard::OnBackButton()
{
    auto* levels = qobject_cast<CWizardLevels*>(currentPage());
    if (levels && !levels->ConfirmDiscardTypedLayers())
        return;
    back();
}

// Qt calls this after the current page has passed validatePage, so the form answers from values
// just stored. It is also called to decide which buttons to show, and a result of -1 marks the
// last page, so the call must not change anything.
int CNewModelWizard::nextId() const { return m_form.NextPage(currentId()); }

// Finish runs before the dialog closes, so its work is done when exec returns to
// RunNewModelWizard. Cancel goes through reject and does not come here.
void CNewModelWizard::accept()
{
    m_form.Finish();
    QWizard::accept();
}
