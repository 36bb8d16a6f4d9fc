/*
 * Shows and edits the data of an integral bridge analysis, with a second dialog for the advanced
 * options. The widgets work on copies held by IntegralBridgeForm: ShowValues takes them to the
 * controls, a user edit brings them back through ReadValues and Edit, and UpdateControls then sets
 * what is enabled. Apply passes the copies on through the form's own Apply, and Undo loads them
 * afresh, which is also how the view follows the document. The material grid has its own table
 * over the form's materials and reports edits by a callback.
 */
#include "input/IntegralBridgeView.h"

#include "app/KervDoc.h"
#include "input/FormFields.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/RecordTableView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

QLabel* RichLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

} // namespace

// --- Advanced options ---------------------------------------------------------------------

CIBA_AdvancedOptionsDlg::CIBA_AdvancedOptionsDlg(const IntegralBridgeValues& values, CKervDoc& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_values(values)
{
    setWindowTitle("Integral Bridge Analysis: Advanced Options");
    Pelix::Help::SetTopic(*this, 235);
    auto* layout = new QVBoxLayout(this);
    m_ocr = new QCheckBox("Use OCR in the calculation of K0 ", this);
    m_atRest = new QCheckBox("Use earth pressures from last non integral bridge analysis stage as \"At rest\" "
                             "pressures for integral bridge analysis",
                             this);
    m_nodalStrain = new QCheckBox("Use nodal rotational strain instead of constant average rotational strain", this);
    m_thresholdForH = new QCheckBox("Use threshold nodal rotational strain instead of intersection of effective and "
                                    "at-rest earth pressure profiles for calculating H'",
                                    this);
    m_intersection = FormFields::NumberEdit(this);
    m_threshold = FormFields::NumberEdit(this);
    auto* grid = new QGridLayout;
    auto* intersectionLabel = new QLabel("Tolerance for intersection of earth pressure profiles (%)", this);
    intersectionLabel->setBuddy(m_intersection);
    grid->addWidget(intersectionLabel, 0, 0);
    grid->addWidget(m_intersection, 0, 1);
    auto* thresholdLabel =
        new QLabel("Threshold nodal rotational strain below which strain ratcheting effects will be ignored", this);
    thresholdLabel->setWordWrap(true);
    thresholdLabel->setBuddy(m_threshold);
    grid->addWidget(thresholdLabel, 1, 0);
    grid->addWidget(m_threshold, 1, 1);
    layout->addWidget(m_ocr);
    layout->addWidget(m_atRest);
    layout->addLayout(grid);
    layout->addWidget(m_nodalStrain);
    layout->addWidget(m_thresholdForH);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CIBA_AdvancedOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CIBA_AdvancedOptionsDlg::reject);

    m_ocr->setChecked(values.m_bUseOcrInK0);
    m_atRest->setChecked(values.m_bAtRestFromLastStage);
    m_nodalStrain->setChecked(values.m_bNodalRotationalStrain);
    m_thresholdForH->setChecked(values.m_bThresholdStrainForH);
    FormFields::Show(m_intersection, values.m_dIntersectionTolerance);
    FormFields::Show(m_threshold, values.m_dThresholdStrain);
}

// Both numbers are checked before a setting is stored. If one is not accepted the dialog stays
// open and m_values keeps its old contents, so Values does not return a half-read set.
void CIBA_AdvancedOptionsDlg::accept()
{
    // Starting from the full set carries over the fields this dialog does not show, such as the
    // analysis type and location, because the caller hands the whole result back to the form.
    IntegralBridgeValues v = m_values;
    FormFields::NumberReader read;
    read(m_intersection, v.m_dIntersectionTolerance, FormFields::LabelOf(m_intersection));
    read(m_threshold, v.m_dThresholdStrain, FormFields::LabelOf(m_threshold));
    if (!FormFields::Accepted(m_doc, read))
        return;
    v.m_bUseOcrInK0 = m_ocr->isChecked();
    v.m_bAtRestFromLastStage = m_atRest->isChecked();
    v.m_bNodalRotationalStrain = m_nodalStrain->isChecked();
    v.m_bThresholdStrainForH = m_thresholdForH->isChecked();
    m_values = v;
    QDialog::accept();
}

// --- The form -----------------------------------------------------------------------------

CIntegralBridgeData::CIntegralBridgeData(CKervDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc), m_form(doc)
{
    setWindowTitle(doc.GetTitle() + " : " + "Integral bridge analysis data");
    Pelix::Help::SetTopic(*this, 235);
    // Loaded first, because the material table built next works on the form's materials.
    m_form.Load();
    m_table = std::make_unique<CIntBridgeMaterialParams>(doc, m_form.Materials(), [this] { OnGridChanged(); });
    m_table->Rebuild();

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(FormFields::RadioBox("Analysis type", {"Full", "Legacy"}, m_analysisType, this));
    top->addWidget(FormFields::RadioBox("Analysis location", {"Left of wall", "Right of wall"}, m_location, this));
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* initial = new QGroupBox("Assumed initial values", this);
    auto* initialGrid = new QGridLayout(initial);
    // The unit labels start empty and get their text from UpdateControls, so they follow the units
    // the form reports.
    m_hLeft = AddEdit(initialGrid, 0, "H' at left of wall", &m_hLeftUnit);
    m_dLeft = AddEdit(initialGrid, 1, "d'<sub>d</sub> at left of wall", &m_dLeftUnit);
    m_hRight = AddEdit(initialGrid, 2, "H' at right of wall", &m_hRightUnit);
    m_dRight = AddEdit(initialGrid, 3, "d'<sub>d</sub> at right of wall", &m_dRightUnit);
    middle->addWidget(initial);
    auto* right = new QVBoxLayout;
    auto* convergence = new QGroupBox("Convergence data", this);
    auto* convergenceGrid = new QGridLayout(convergence);
    m_tolerance = AddEdit(convergenceGrid, 0, "% Tolerance on d'<sub>d</sub>/H'");
    m_iterations = AddEdit(convergenceGrid, 1, "Maximum number of iterations");
    right->addWidget(convergence);
    auto* strut = new QGroupBox("Strut data", this);
    auto* strutGrid = new QGridLayout(strut);
    m_deckStrut = AddEdit(strutGrid, 0, "Index of strut modelling thermal expansion/contraction");
    right->addWidget(strut);
    middle->addLayout(right);
    layout->addLayout(middle);

    // The method of solution is kept but not offered.
    QGroupBox* method =
        FormFields::RadioBox("Method of solution", {"Rigorous solution", "Simplified solution"}, m_method, this);
    // The check box is a child of the method box and is hidden with it. Both settings still pass
    // through ShowValues and ReadValues, so the stored values go back as they came.
    m_retain = new QCheckBox("Retain intermediate stages if analysis is unsuccessful", method);
    method->layout()->addWidget(m_retain);
    method->setEnabled(false);
    method->hide();
    layout->addWidget(method);

    auto* materials = new QGroupBox("Material parameters", this);
    auto* materialsLayout = new QVBoxLayout(materials);
    m_grid = new Pelix::RecordTableView(*m_table, materials);
    materialsLayout->addWidget(m_grid);
    layout->addWidget(materials, 1);

    auto* buttons = new QHBoxLayout;
    auto* advanced = new QPushButton("Advanced options", this);
    buttons->addWidget(advanced);
    layout->addLayout(buttons);
    FormFields::AddApplyUndo(buttons, this, m_apply, m_undo);

    // idClicked and clicked come from clicks, not from setChecked, so filling the controls from
    // code does not count as an edit.
    for (QButtonGroup* group : {m_analysisType, m_location, m_method})
        connect(group, &QButtonGroup::idClicked, this, &CIntegralBridgeData::OnControlChanged);
    connect(m_retain, &QCheckBox::clicked, this, &CIntegralBridgeData::OnControlChanged);
    connect(m_apply, &QPushButton::clicked, this, &CIntegralBridgeData::Apply);
    connect(m_undo, &QPushButton::clicked, this, &CIntegralBridgeData::Undo);
    connect(advanced, &QPushButton::clicked, this, &CIntegralBridgeData::OnAdvancedOptions);
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, &CIntegralBridgeData::OnViewsUpdated);
    ShowValues();
    UpdateControls();
}

// The grid goes before its table.
CIntegralBridgeData::~CIntegralBridgeData() { delete m_grid; }

// Adds one row of label, number field and, if unit is given, a unit label in the third column. The
// new unit label is handed back through the pointer so that UpdateControls can fill it; without
// the pointer that column stays empty.
QLineEdit* CIntegralBridgeData::AddEdit(QGridLayout* grid, int row, const QString& label, QLabel** unit)
{
    QLineEdit* edit = FormFields::NumberEdit(this);
    QLabel* text = RichLabel(label, this);
    text->setBuddy(edit);
    grid->addWidget(text, row, 0);
    grid->addWidget(edit, row, 1);
    if (unit) {
        *unit = new QLabel(this);
        grid->addWidget(*unit, row, 2);
    }
    // textEdited is sent for typing but not for setText, so ShowValues can fill the field without
    // setting off OnControlChanged.
    connect(edit, &QLineEdit::textEdited, this, &CIntegralBridgeData::OnControlChanged);
    return edit;
}

// m_bLoading makes OnControlChanged return at once while the controls are filled one by one. A
// read at that point would mix new values with old ones and put the mixture into the form.
void CIntegralBridgeData::ShowValues()
{
    m_bLoading = true;
    const IntegralBridgeValues& v = m_form.Values();
    FormFields::CheckButton(m_analysisType, v.m_nAnalysisType);
    FormFields::CheckButton(m_location, v.m_nLocation);
    FormFields::CheckButton(m_method, v.m_nMethod);
    m_retain->setChecked(v.m_bRetainStages);
    FormFields::Show(m_hLeft, v.m_dHLeft);
    FormFields::Show(m_dLeft, v.m_dDLeft);
    FormFields::Show(m_hRight, v.m_dHRight);
    FormFields::Show(m_dRight, v.m_dDRight);
    FormFields::Show(m_tolerance, v.m_dTolerance);
    m_iterations->setText(QString::number(v.m_nMaxIterations));
    m_deckStrut->setText(QString::number(v.m_nDeckStrut));
    m_bLoading = false;
}

// The caller passes a set already filled from the form, so fields without a control here, such as
// the advanced options, keep their values. Whether to look at the returned reader is left to the
// caller.
FormFields::NumberReader CIntegralBridgeData::ReadValues(IntegralBridgeValues& v) const
{
    v.m_nAnalysisType = m_analysisType->checkedId();
    v.m_nLocation = m_location->checkedId();
    v.m_nMethod = m_method->checkedId();
    v.m_bRetainStages = m_retain->isChecked();
    FormFields::NumberReader read;
    // Each field is listed with its target and its unit label. The unit is added to the name the
    // reader gets for the field; the tolerance is a percentage and has no unit label.
    const std::tuple<QLineEdit*, double*, QLabel*> fields[] = {{m_hLeft, &v.m_dHLeft, m_hLeftUnit},
                                                               {m_dLeft, &v.m_dDLeft, m_dLeftUnit},
                                                               {m_hRight, &v.m_dHRight, m_hRightUnit},
                                                               {m_dRight, &v.m_dDRight, m_dRightUnit},
                                                               {m_tolerance, &v.m_dTolerance, nullptr}};
    for (const auto& [edit, value, unit] : fields)
        read(edit, *value, FormFields::LabelOf(edit) + (unit ? " " + unit->text() : QString()));
    read(m_iterations, v.m_nMaxIterations, FormFields::LabelOf(m_iterations));
    read(m_deckStrut, v.m_nDeckStrut, FormFields::LabelOf(m_deckStrut));
    return read;
}

// Runs at each keystroke and click, so half-typed text such as a lone minus sign reaches it. The
// reader's result is not looked at here and no message appears; Apply makes that check.
void CIntegralBridgeData::OnControlChanged()
{
    if (m_bLoading)
        return;
    IntegralBridgeValues v = m_form.Values();
    ReadValues(v);
    m_form.Edit(v);
    UpdateControls();
}

void CIntegralBridgeData::OnGridChanged()
{
    m_form.MarkModified();
    UpdateControls();
}

void CIntegralBridgeData::UpdateControls()
{
    // The form works out the enabled states from what it holds now, so this call has to follow
    // each Edit, Load or MarkModified.
    const IntegralBridgeEnables e = m_form.Enables();
    m_apply->setEnabled(e.m_bApplyUndo);
    m_undo->setEnabled(e.m_bApplyUndo);
    FormFields::EnableGroup(m_location, e.m_bLocation);
    m_retain->setEnabled(e.m_bRetainStages);
    for (QLabel* unit : {m_hLeftUnit, m_hRightUnit})
        unit->setText(m_form.LengthLabel());
    for (QLabel* unit : {m_dLeftUnit, m_dRightUnit})
        unit->setText(m_form.DisplacementLabel());
}

void CIntegralBridgeData::Apply()
{
    IntegralBridgeValues v = m_form.Values();
    if (!FormFields::Accepted(m_doc, ReadValues(v)))
        return;
    m_form.Edit(v);
    // False alone is not taken as a refusal: if the form is no longer modified there is nothing to
    // correct, and the reload below runs as it does after success.
    if (!m_form.Apply() && m_form.IsModified())
        return;  // a refused value: the edits stay to be corrected
    Undo();
}

// The form is loaded first because the grid and the controls both show its copies. Refreshing them
// before the load would bring the old edits back on screen.
void CIntegralBridgeData::Undo()
{
    m_form.Load();
    m_grid->RebuildTableView();
    ShowValues();
    UpdateControls();
}

void CIntegralBridgeData::OnAdvancedOptions()
{
    // OnControlChanged has stored the edits made so far, so the dialog starts from them and
    // returns them along with its own settings. The result is again only an edit of the form,
    // which still needs Apply.
    CIBA_AdvancedOptionsDlg dialog(m_form.Values(), m_doc, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_form.Edit(dialog.Values());
    UpdateControls();
}

// The sender is not looked at, so the form also reloads for updates it caused itself. The reload
// goes through Undo, which drops edits not yet applied.
void CIntegralBridgeData::OnViewsUpdated(QObject* /*sender*/, long hint)
{
    // The copies follow the model's materials, units and curves (the grid too).
    if (IntegralBridgeForm::ReloadsOn(hint))
        Undo();
}
