/*
 * Shows the model's titles as a form that is emptied and rebuilt at construction and on each
 * ViewsUpdated signal. A document that is not a CKervDoc gives an empty form.
 */
#include "shell/TitlesView.h"

#include "app/KervDoc.h"
#include "platform/gui/HelpTopic.h"

#include <QFormLayout>
#include <QLabel>

CTitlesView::CTitlesView(Pelix::CVuDoc& doc, QWidget* parent)
    : QWidget(parent), m_pDoc(dynamic_cast<CKervDoc*>(&doc)), m_pForm(new QFormLayout(this))
{
    Pelix::Help::SetTopic(*this, kTitlesHelpTopic);
    m_pForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    if (m_pDoc)
        connect(&m_pDoc->Notifier(), &KervDocNotifier::ViewsUpdated, this, &CTitlesView::Refresh);
    Refresh();
}

void CTitlesView::Refresh()
{
    // removeRow also deletes the row's widgets, so old labels don't pile up between updates.
    while (m_pForm->rowCount() > 0)
        m_pForm->removeRow(0);
    if (!m_pDoc)
        return;
    const Pelix::Data::CTitles& titles = m_pDoc->ModelData().Titles();
    const std::pair<const char*, QString> rows[] = {
        {"Job title", titles.m_sJobTitle},   {"Sub title", titles.m_sSubTitle}, {"Calculation", titles.m_sCalcHeading},
        {"Job number", titles.m_sJobNumber}, {"Initials", titles.m_sInitials},  {"Date saved", titles.m_sDateSaved},
        {"Notes", titles.m_sNotes},
    };
    for (const auto& [label, text] : rows) {
        // Created without a parent; addRow hands it to the widget that owns the form.
        auto* value = new QLabel(text);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_pForm->addRow(QString::fromLatin1(label), value);
    }
}
