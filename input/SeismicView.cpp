/*
 * Builds a Qt form for the seismic options of a stage and keeps it in step with a SeismicForm,
 * which holds the values. Undo loads that model and shows its values in the controls; ReadValues
 * goes the other way and serves both OnEdited and Apply. UpdateControls then takes from the model
 * which controls are enabled. The constructor has to create the controls before its closing Undo
 * call, because Undo writes to them. While Undo runs, m_bLoading makes OnEdited return at once.
 */
#include "input/SeismicView.h"

#include "app/KervDoc.h"
#include "input/FormFields.h"
#include "platform/gui/HelpTopic.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The button ids are the indexes into texts, so checkedId() gives the option number without a
// lookup. Radios take every second column: starting at column 1, two texts land in columns 1 and
// 3, which leaves column 4 for the fraction edit beside the second one.
QButtonGroup* AddRadios(QGridLayout* grid, int row, int column, const QStringList& texts, QWidget* parent)
{
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts[i], parent);
        group->addButton(radio, i);
        grid->addWidget(radio, row, column + 2 * i);
    }
    return group;
}

} // namespace

SeismicView::SeismicView(CKervDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc), m_form(doc, this)
{
    setWindowTitle(doc.GetTitle() + " : " + "Seismic analysis options");
    Pelix::Help::SetTopic(*this, 234);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox("Seismic Analysis to Eurocode 8", this);
    layout->addWidget(box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Analysis method", box), 0, 0);
    m_method = AddRadios(grid, 0, 1, {"Mononobe-Okabe", "Woods"}, box);
    m_moPassive = new QCheckBox("Apply M-O Kp as passive limit", box);
    grid->addWidget(m_moPassive, 1, 1, 1, 3);
    m_agLabel = new QLabel(box);
    m_gLabel = new QLabel(box);
    m_ag = AddEdit();
    m_g = AddEdit();
    m_kvKh = AddEdit();
    m_soilS = AddEdit();
    m_agLabel->setBuddy(m_ag);
    m_gLabel->setBuddy(m_g);
    grid->addWidget(m_agLabel, 2, 0);
    grid->addWidget(m_ag, 2, 1);
    grid->addWidget(m_gLabel, 3, 0);
    grid->addWidget(m_g, 3, 1);
    grid->addWidget(FormFields::BuddyLabel("Kv ratio (Kv/Kh)", m_kvKh), 4, 0);
    grid->addWidget(m_kvKh, 4, 1);
    grid->addWidget(FormFields::BuddyLabel("Soil S Value (for calculated Kh)", m_soilS), 5, 0);
    grid->addWidget(m_soilS, 5, 1);
    grid->addWidget(new QLabel("Seismic load application method", box), 6, 0);
    grid->addWidget(new QLabel("Soil:", box), 7, 0);
    m_soilLoad = AddRadios(grid, 7, 1, {"Distributed load ", "Point load at height fxH from base - f ="}, box);
    m_basePercent = AddEdit();
    m_topPercent = new QLabel(box);
    m_soilFraction = AddEdit();
    grid->addWidget(m_basePercent, 8, 1);
    grid->addWidget(m_topPercent, 8, 2);
    grid->addWidget(m_soilFraction, 7, 4);
    grid->addWidget(new QLabel("Groundwater:", box), 9, 0);
    m_waterLoad = AddRadios(grid, 9, 1, {"Distributed load ", "Point load at height fxH' from base - f ="}, box);
    m_waterFraction = AddEdit();
    grid->addWidget(m_waterFraction, 9, 4);
    grid->addWidget(new QLabel("Select generated seismic load type", box), 10, 0);
    m_loadType = new QComboBox(box);
    grid->addWidget(m_loadType, 10, 1, 1, 4);

    // Must come before the connections below and the final Undo, which both use m_apply and
    // m_undo.
    FormFields::AddApplyUndo(layout, this, m_apply, m_undo);
    layout->addStretch();

    // idClicked, clicked, activated and textEdited report user actions; setChecked and setText
    // called from code do not raise them.
    for (QButtonGroup* group : {m_method, m_soilLoad, m_waterLoad})
        connect(group, &QButtonGroup::idClicked, this, &SeismicView::OnEdited);
    connect(m_moPassive, &QCheckBox::clicked, this, &SeismicView::OnEdited);
    connect(m_loadType, &QComboBox::activated, this, &SeismicView::OnEdited);
    connect(m_apply, &QPushButton::clicked, this, &SeismicView::Apply);
    connect(m_undo, &QPushButton::clicked, this, &SeismicView::Undo);
    // A reload replaces edits that were not applied with the stored values, so it runs only for
    // hints that ReloadsOn accepts. Passing this as context ends the connection when the view is
    // destroyed.
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, [this](QObject*, long hint) {
        if (SeismicForm::ReloadsOn(hint))
            Undo();
    });
    Undo();
}

QLineEdit* SeismicView::AddEdit()
{
    auto* edit = new QLineEdit(this);
    edit->setMaximumWidth(90);
    connect(edit, &QLineEdit::textEdited, this, &SeismicView::OnEdited);
    return edit;
}

FormFields::NumberReader SeismicView::ReadValues(SeismicValues& v) const
{
    v.m_nMethod = m_method->checkedId();
    v.m_bUseMOPassive = m_moPassive->isChecked();
    v.m_nSoilLoadMethod = m_soilLoad->checkedId();
    v.m_nWaterLoadMethod = m_waterLoad->checkedId();
    v.m_sLoadType = m_loadType->currentText();
    FormFields::NumberReader read;
    // Pairs each edit with the value it fills and the name used for it in a message. The last
    // three have no buddy label in the constructor, so their names are written out.
    const std::tuple<QLineEdit*, double*, QString> fields[] = {
        {m_ag, &v.m_dAg, FormFields::LabelOf(m_ag)},
        {m_g, &v.m_dG, FormFields::LabelOf(m_g)},
        {m_kvKh, &v.m_dKvKhRatio, FormFields::LabelOf(m_kvKh)},
        {m_soilS, &v.m_dSoilS, FormFields::LabelOf(m_soilS)},
        {m_basePercent, &v.m_dSoilBasePercent, QStringLiteral("Soil: distributed load % at base")},
        {m_soilFraction, &v.m_dSoilFraction, QStringLiteral("Soil: point load f")},
        {m_waterFraction, &v.m_dWaterFraction, QStringLiteral("Groundwater: point load f")}};
    for (const auto& [edit, value, field] : fields)
        read(edit, *value, field);
    return read;
}

void SeismicView::OnEdited()
{
    if (m_bLoading)
        return;
    // Starting from the model's values keeps whatever ReadValues does not set. The reader's result
    // is not checked here, since a number may be half typed; Apply checks it.
    SeismicValues v = m_form.Values();
    ReadValues(v);
    m_form.Edit(v);
    UpdateControls();
}

void SeismicView::UpdateControls()
{
    const SeismicEnables e = m_form.Enables();
    m_soilFraction->setEnabled(e.m_bSoilFraction);
    m_basePercent->setEnabled(e.m_bSoilBasePercent);
    m_waterFraction->setEnabled(e.m_bWaterFraction);
    m_moPassive->setEnabled(e.m_bMOPassive);
    m_loadType->setEnabled(e.m_bLoadType);
    m_apply->setEnabled(e.m_bApplyUndo);
    m_undo->setEnabled(e.m_bApplyUndo);
    m_topPercent->setText(m_form.TopPercentText());
}

void SeismicView::Apply()
{
    // Works on a copy, so a refused entry leaves the model as it was and the text stays in the
    // controls for correction.
    SeismicValues v = m_form.Values();
    if (!FormFields::Accepted(m_doc, ReadValues(v)))
        return;
    m_form.Edit(v);
    m_form.Apply();
    UpdateControls();
}

void SeismicView::Undo()
{
    m_bLoading = true;
    m_form.Load();
    const SeismicValues& v = m_form.Values();
    m_agLabel->setText(m_form.AccelerationLabel("Design ground acceleration [%1]"));
    m_gLabel->setText(m_form.AccelerationLabel("Gravity acceleration [%1]"));
    // Any stored number other than 1 selects button 0. The group has only the ids 0 and 1, and
    // button() returns null for an unknown id.
    m_method->button(v.m_nMethod == 1 ? 1 : 0)->setChecked(true);
    m_moPassive->setChecked(v.m_bUseMOPassive);
    m_soilLoad->button(v.m_nSoilLoadMethod == 1 ? 1 : 0)->setChecked(true);
    m_waterLoad->button(v.m_nWaterLoadMethod == 1 ? 1 : 0)->setChecked(true);
    FormFields::Show(m_ag, v.m_dAg);
    FormFields::Show(m_g, v.m_dG);
    FormFields::Show(m_kvKh, v.m_dKvKhRatio);
    FormFields::Show(m_soilS, v.m_dSoilS);
    FormFields::Show(m_basePercent, v.m_dSoilBasePercent);
    FormFields::Show(m_soilFraction, v.m_dSoilFraction);
    FormFields::Show(m_waterFraction, v.m_dWaterFraction);
    m_loadType->clear();
    m_loadType->addItems(m_form.LoadTypes());
    // findText gives -1 when the stored type is not in the list; the combo box then stays on the
    // first item that addItems inserted.
    const int index = m_loadType->findText(v.m_sLoadType);
    if (index >= 0)
        m_loadType->setCurrentIndex(index);
    m_bLoading = false;
    // Runs after the values are loaded, because the enabled states and the top percentage come
    // from the model.
    UpdateControls();
}
