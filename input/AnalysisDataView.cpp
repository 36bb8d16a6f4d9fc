/*
 * Shows the analysis settings as an editable page and carries them between the widgets and m_form,
 * which holds the working values and decides what is enabled. Loading fills the widgets from the
 * form and then sets their states. An edit goes the other way: the widgets are read into a copy,
 * the copy is handed to the form, and the states are worked out again. Apply follows the same path
 * but checks the numbers first. UpdateControls therefore has to come after the form has been
 * loaded, edited or applied.
 */
#include "input/AnalysisDataView.h"

#include "app/KervDoc.h"
#include "input/FormFields.h"
#include "platform/gui/HelpTopic.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AnalysisDataView::AnalysisDataView(CKervDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc), m_form(doc, this)
{
    Pelix::Help::SetTopic(*this, 195);
    setWindowTitle(doc.GetTitle() + " : " + "Analysis data");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // The order of the captions matters: the id of the checked button is stored as the model
    // number, and UpdateControls reaches "Spring " as button 2.
    top->addWidget(FormFields::RadioBox("Analysis method", {"ZENF", "Mindlin ", "Spring "}, m_soilModel, this));
    top->addWidget(FormFields::RadioBox("Wall/soil interface", {"Free", "Fixed"}, m_interface, this));
    layout->addLayout(top);
    m_springReason = new QLabel(this);
    layout->addWidget(m_springReason);

    // Left without a title here. ShowValues sets it, and ReadValues uses that title to name the
    // two distance fields.
    m_boundaryBox = new QGroupBox(this);
    auto* boundary = new QGridLayout(m_boundaryBox);
    m_boundaryLeft = AddEdit();
    m_boundaryRight = AddEdit();
    boundary->addWidget(new QLabel("Left", this), 0, 0);
    boundary->addWidget(m_boundaryLeft, 0, 1);
    boundary->addWidget(new QLabel("Right", this), 0, 2);
    boundary->addWidget(m_boundaryRight, 0, 3);
    m_boundaryNote = new QLabel(this);
    m_boundaryNote->setWordWrap(true);
    // The note takes the whole second row, across the four columns used above it.
    boundary->addWidget(m_boundaryNote, 1, 0, 1, 4);
    layout->addWidget(m_boundaryBox);

    auto* young = new QHBoxLayout;
    young->addWidget(FormFields::RadioBox("Young's modulus", {"Specified", "Generated"}, m_young, this));
    auto* data = new QGroupBox("Youngs modulus data", this);
    auto* grid = new QGridLayout(data);
    m_eLeft = AddEdit();
    m_eRight = AddEdit();
    m_gradientLeft = AddEdit();
    m_gradientRight = AddEdit();
    grid->addWidget(new QLabel("Left", this), 0, 1);
    grid->addWidget(new QLabel("Right", this), 0, 2);
    // Empty until ShowValues fills it, like the gradient, plan length and depth labels.
    m_eValueLabel = new QLabel(this);
    grid->addWidget(m_eValueLabel, 1, 0);
    grid->addWidget(m_eLeft, 1, 1);
    grid->addWidget(m_eRight, 1, 2);
    m_eGradientLabel = new QLabel(this);
    grid->addWidget(m_eGradientLabel, 2, 0);
    grid->addWidget(m_gradientLeft, 2, 1);
    grid->addWidget(m_gradientRight, 2, 2);
    young->addWidget(data);
    layout->addLayout(young);

    auto* values = new QGridLayout;
    m_relaxation = AddEdit();
    m_poisson = AddEdit();
    m_planLength = AddEdit();
    m_planLengthLabel = new QLabel(this);
    // ReadValues asks LabelOf for the names of the relaxation and Poisson edits, the two given a
    // buddy label. The plan length is named by the text of its own label instead.
    values->addWidget(FormFields::BuddyLabel(AnalysisDataForm::kRelaxationField, m_relaxation), 0, 0);
    values->addWidget(m_relaxation, 0, 1);
    values->addWidget(FormFields::BuddyLabel("Global Poisson's ratio", m_poisson), 1, 0);
    values->addWidget(m_poisson, 1, 1);
    values->addWidget(m_planLengthLabel, 2, 0);
    values->addWidget(m_planLength, 2, 1);
    m_redistribute = new QCheckBox("Redistribute pressures", this);
    m_integralBridge = new QCheckBox("Perform integral bridge calculations", this);
    m_mefp = new QCheckBox("Minimum equivalent fluid pressure", this);
    m_seismic = new QCheckBox("Perform seismic analysis", this);
    values->addWidget(m_redistribute, 0, 2);
    values->addWidget(m_integralBridge, 1, 2);
    values->addWidget(m_mefp, 2, 2);
    values->addWidget(m_seismic, 3, 2);
    layout->addLayout(values);
    QGroupBox* peak = FormFields::RadioBox("Integral bridge analysis final stage", {"Peak summer", "Peak winter"}, m_peak, this);
    // Hidden explicitly, so it stays hidden when the page is shown. The group still takes part in
    // loading, reading and enabling, so its value makes the round trip through the form.
    peak->hide();
    layout->addWidget(peak);

    auto* softening = new QGridLayout;
    m_depthLabel = new QLabel(this);
    m_depthLeft = AddEdit();
    m_depthRight = AddEdit();
    m_retentionLeft = AddEdit();
    m_retentionRight = AddEdit();
    m_levelLeft = new QLabel(this);
    m_levelRight = new QLabel(this);
    m_nodesLeft = new QLabel(this);
    m_nodesRight = new QLabel(this);
    softening->addWidget(new QLabel("Left", this), 0, 1);
    softening->addWidget(new QLabel("Right", this), 0, 2);
    softening->addWidget(new QLabel("Excavation level:", this), 1, 0);
    softening->addWidget(m_levelLeft, 1, 1);
    softening->addWidget(m_levelRight, 1, 2);
    softening->addWidget(m_depthLabel, 2, 0);
    softening->addWidget(m_depthLeft, 2, 1);
    softening->addWidget(m_depthRight, 2, 2);
    // Label and field name come from the same constant, so a message about this field uses the
    // words on the page.
    softening->addWidget(new QLabel(AnalysisDataForm::kRetentionField, this), 3, 0);
    softening->addWidget(m_retentionLeft, 3, 1);
    softening->addWidget(m_retentionRight, 3, 2);
    softening->addWidget(new QLabel("Nodes in Softening zone =>", this), 4, 0);
    softening->addWidget(m_nodesLeft, 4, 1);
    softening->addWidget(m_nodesRight, 4, 2);
    layout->addLayout(softening);
    layout->addWidget(new QLabel("Note: 100% strength retention implies no global softening.", this));
    m_warning = new QLabel(this);
    m_warning->setStyleSheet("color: #a00000");
    layout->addWidget(m_warning);

    // Supplies m_apply and m_undo, so it must come before their signals are connected below.
    FormFields::AddApplyUndo(layout, this, m_apply, m_undo);
    layout->addStretch();

    // The signals idClicked, clicked and textEdited come from the user's actions and not from
    // setChecked or setText, so filling the page by code does not count as an edit.
    for (QButtonGroup* group : {m_soilModel, m_interface, m_young, m_peak})
        connect(group, &QButtonGroup::idClicked, this, &AnalysisDataView::OnEdited);
    for (QCheckBox* check : {m_redistribute, m_integralBridge, m_mefp, m_seismic})
        connect(check, &QCheckBox::clicked, this, &AnalysisDataView::OnEdited);
    connect(m_apply, &QPushButton::clicked, this, &AnalysisDataView::Apply);
    connect(m_undo, &QPushButton::clicked, this, &AnalysisDataView::Undo);
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, &AnalysisDataView::OnViewsUpdated);
    // Comes last because it loads the form and writes to the widgets, which must exist by then.
    Undo();
}

// Edits made here report typing to OnEdited, so a new number field needs no connection of its own.
QLineEdit* AnalysisDataView::AddEdit()
{
    auto* edit = new QLineEdit(this);
    edit->setMaximumWidth(110);
    connect(edit, &QLineEdit::textEdited, this, &AnalysisDataView::OnEdited);
    return edit;
}

void AnalysisDataView::ShowValues()
{
    // OnEdited returns while this is set. Otherwise an edit signalled halfway through would read a
    // mix of new and old widget contents back into the form.
    m_bLoading = true;
    const AnalysisDataValues& v = m_form.Values();
    // The stored number serves as the button id and must be one of the group's ids, because
    // button() returns null for an unknown one.
    m_soilModel->button(v.m_nSoilModel)->setChecked(true);
    // Values other than 0 are folded to 1: a stored 2 would show as "Fixed".
    m_interface->button(v.m_nInterface ? 1 : 0)->setChecked(true);
    m_young->button(v.m_nYoungGenerated)->setChecked(true);
    m_peak->button(v.m_nPeakWinter)->setChecked(true);
    FormFields::Show(m_boundaryLeft, v.m_dBoundaryLeft);
    FormFields::Show(m_boundaryRight, v.m_dBoundaryRight);
    FormFields::Show(m_eLeft, v.m_dELeft);
    FormFields::Show(m_eRight, v.m_dERight);
    FormFields::Show(m_gradientLeft, v.m_dEGradientLeft);
    FormFields::Show(m_gradientRight, v.m_dEGradientRight);
    FormFields::Show(m_relaxation, v.m_dWallRelaxation);
    FormFields::Show(m_poisson, v.m_dPoisson);
    FormFields::Show(m_planLength, v.m_dPlanLength);
    m_redistribute->setChecked(v.m_bRedistribute);
    m_integralBridge->setChecked(v.m_bIntegralBridge);
    m_mefp->setChecked(v.m_bMefp);
    m_seismic->setChecked(v.m_bSeismic);
    FormFields::Show(m_depthLeft, v.m_dSofteningDepthLeft);
    FormFields::Show(m_depthRight, v.m_dSofteningDepthRight);
    FormFields::Show(m_retentionLeft, v.m_dRetentionLeft);
    FormFields::Show(m_retentionRight, v.m_dRetentionRight);
    // The captions are renewed on each load rather than once at construction, so they follow what
    // the form and document give at that time.
    m_boundaryBox->setTitle(m_form.LengthLabel("Boundary distances "));
    m_planLengthLabel->setText(m_form.LengthLabel("Wall plan length "));
    m_eValueLabel->setText(FormFields::EValueLabel(m_doc));
    m_eGradientLabel->setText(FormFields::EGradientLabel(m_doc));
    m_depthLabel->setText(m_form.LengthLabel("Depth below excavation level to softening surface "));
    m_levelLeft->setText(m_form.ExcavationLevelText(true));
    m_levelRight->setText(m_form.ExcavationLevelText(false));
    m_bLoading = false;
}

// Overwrites the values in v that have a widget and returns the reader, leaving it to the caller
// to judge the result: OnEdited ignores it, Apply passes it to Accepted.
FormFields::NumberReader AnalysisDataView::ReadValues(AnalysisDataValues& v) const
{
    FormFields::NumberReader read;
    // Field names are taken from the captions as they stand, so a name matches what the user sees,
    // with " Left" or " Right" added to tell a pair apart.
    const QString boundary = m_boundaryBox->title();
    const QString eValue = m_eValueLabel->text();
    const QString eGradient = m_eGradientLabel->text();
    const QString depth = m_depthLabel->text();
    const QString& retention = AnalysisDataForm::kRetentionField;
    v.m_nSoilModel = m_soilModel->checkedId();
    v.m_nInterface = m_interface->checkedId();
    v.m_nYoungGenerated = m_young->checkedId();
    v.m_nPeakWinter = m_peak->checkedId();
    read(m_boundaryLeft, v.m_dBoundaryLeft, boundary + " Left");
    read(m_boundaryRight, v.m_dBoundaryRight, boundary + " Right");
    read(m_eLeft, v.m_dELeft, eValue + " Left");
    read(m_eRight, v.m_dERight, eValue + " Right");
    read(m_gradientLeft, v.m_dEGradientLeft, eGradient + " Left");
    read(m_gradientRight, v.m_dEGradientRight, eGradient + " Right");
    read(m_relaxation, v.m_dWallRelaxation, FormFields::LabelOf(m_relaxation));
    read(m_poisson, v.m_dPoisson, FormFields::LabelOf(m_poisson));
    read(m_planLength, v.m_dPlanLength, m_planLengthLabel->text());
    v.m_bRedistribute = m_redistribute->isChecked();
    v.m_bIntegralBridge = m_integralBridge->isChecked();
    v.m_bMefp = m_mefp->isChecked();
    v.m_bSeismic = m_seismic->isChecked();
    read(m_depthLeft, v.m_dSofteningDepthLeft, depth + " Left");
    read(m_depthRight, v.m_dSofteningDepthRight, depth + " Right");
    read(m_retentionLeft, v.m_dRetentionLeft, retention + " Left");
    read(m_retentionRight, v.m_dRetentionRight, retention + " Right");
    return read;
}

void AnalysisDataView::OnEdited()
{
    if (m_bLoading)
        return;
    // Starts from the form's values, so something without a widget would keep what the form holds.
    AnalysisDataValues v = m_form.Values();
    // The returned reader is dropped, so a half-typed number brings up no message while typing.
    // ShowValues is not called either, which leaves the text under the cursor alone.
    ReadValues(v);
    m_form.Edit(v);
    UpdateControls();
}

void AnalysisDataView::UpdateControls()
{
    const AnalysisDataEnables e = m_form.Enables();
    // Only this choice is switched; the other two methods stay available.
    m_soilModel->button(2)->setEnabled(e.m_bSpring);
    // The same reason appears as a tooltip and as a label under the box, and the label disappears
    // when the reason is empty.
    const QString springReason = m_form.SpringUnavailableReason();
    m_soilModel->button(2)->setToolTip(springReason);
    m_springReason->setText(springReason);
    m_springReason->setVisible(!springReason.isEmpty());
    m_boundaryNote->setText(m_form.BoundaryDistanceNote());
    FormFields::EnableGroup(m_young, e.m_bYoungOption);
    FormFields::EnableGroup(m_interface, e.m_bInterface);
    FormFields::EnableGroup(m_peak, e.m_bPeakSeason);
    m_boundaryLeft->setEnabled(e.m_bBoundary);
    m_boundaryRight->setEnabled(e.m_bBoundary);
    m_poisson->setEnabled(e.m_bPoissonAndPlanLength);
    m_planLength->setEnabled(e.m_bPoissonAndPlanLength);
    m_eLeft->setEnabled(e.m_bEValues);
    m_eRight->setEnabled(e.m_bEValues);
    m_gradientLeft->setEnabled(e.m_bEGradients);
    m_gradientRight->setEnabled(e.m_bEGradients);
    m_relaxation->setEnabled(e.m_bWallRelaxation);
    m_depthLeft->setEnabled(e.m_bSofteningLeft);
    m_retentionLeft->setEnabled(e.m_bSofteningLeft);
    m_depthRight->setEnabled(e.m_bSofteningRight);
    m_retentionRight->setEnabled(e.m_bSofteningRight);
    // An unavailable option must not stay ticked. Clearing it by code emits no clicked signal, so
    // OnEdited is not entered again from here; the form receives the cleared box when the widgets
    // are next read.
    if (!e.m_bSeismic)
        m_seismic->setChecked(false);
    m_seismic->setEnabled(e.m_bSeismic);
    // One flag serves both buttons, so they are on or off together.
    m_apply->setEnabled(e.m_bApplyUndo);
    m_undo->setEnabled(e.m_bApplyUndo);
    // Refreshed after each edit, whereas the excavation levels are written by ShowValues alone.
    m_nodesLeft->setText(m_form.SofteningNodesText(true));
    m_nodesRight->setText(m_form.SofteningNodesText(false));
    m_warning->setText(m_form.SofteningWarning());
}

void AnalysisDataView::Apply()
{
    AnalysisDataValues v = m_form.Values();
    // On refusal the form is not given these values and the typed text stays in the fields for
    // correction.
    if (!FormFields::Accepted(m_doc, ReadValues(v)))
        return;
    // The form applies the values it holds, so it must be given the checked ones first.
    m_form.Edit(v);
    m_form.Apply();
    // The fields are filled again so that they show what the form holds after applying, not the
    // text as typed.
    ShowValues();
    UpdateControls();
}

void AnalysisDataView::Undo()
{
    // Replaces the form's working values, so edits not yet applied are lost.
    m_form.Load();
    ShowValues();
    UpdateControls();
}

void AnalysisDataView::OnViewsUpdated(QObject* /*sender*/, long hint)
{
    // Hints about results leave the page alone, so edits not yet applied survive them. Other
    // hints, such as NodeDataChanged, reload the page and drop those edits, whoever sent them.
    if (hint != UpdateHint::DeleteResults && hint != UpdateHint::NodesDeleted && hint != UpdateHint::ResultsInvalidated)
        Undo();
}
