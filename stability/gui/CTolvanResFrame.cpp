#include "stability/gui/CTolvanResFrame.h"

#include "app/KervDoc.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"
#include "stability/gui/core/StabilityFactorSetChoices.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

CTolvanResFrame::CTolvanResFrame(CKervDoc& doc, QWidget* view, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_pFactorSetCombo(new QComboBox(this)), m_pView(view)
{
    // The frame's own controls answer F1 with the page of the view it shows.
    Pelix::Help::SetTopic(*this, Pelix::Help::TopicFor(view));
    auto* pane = new QHBoxLayout;
    pane->setContentsMargins(6, 3, 6, 3);
    pane->addWidget(new QLabel(QStringLiteral("Factor set shown"), this));
    m_pFactorSetCombo->setMinimumContentsLength(24);
    pane->addWidget(m_pFactorSetCombo);
    pane->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(pane);
    view->setParent(this);
    layout->addWidget(view, 1);
    setWindowTitle(view->windowTitle());

    FillFactorSetCombo();
    connect(m_pFactorSetCombo, &QComboBox::activated, this, &CTolvanResFrame::OnFactorSetChanged);
    Commands().On(ID_CHANGESET_NOTIFY_REPORT, [this] { FillFactorSetCombo(); });
}

Pelix::CommandMap& CTolvanResFrame::Commands()
{
    return dynamic_cast<Pelix::ICommandTarget&>(*m_pView).Commands();
}

void CTolvanResFrame::FillFactorSetCombo()
{
    const QSignalBlocker block(m_pFactorSetCombo);
    m_pFactorSetCombo->clear();
    m_pFactorSetCombo->addItems(StabilityFactorSetChoices(m_doc.ModelData()));
    const int current = m_doc.m_nCurrentResultSet;
    m_pFactorSetCombo->setCurrentIndex(current >= 0 && current < m_pFactorSetCombo->count() ? current : -1);
    m_pFactorSetCombo->setEnabled(m_pFactorSetCombo->count() >= 2);
}

void CTolvanResFrame::OnFactorSetChanged(int index)
{
    if (index < 0)
        return;
    const int previous = m_doc.m_nCurrentResultSet;
    m_doc.m_nCurrentResultSet = index;
    m_doc.UpdateViewsAndGateway(nullptr, UpdateHint::ResultSetShown);
    if (index != previous)
        if (Pelix::CommandRegistry* registry = Pelix::CommandRegistry::Instance())
            registry->Execute(ID_CHANGESET_NOTIFY_GRAPHICS);
}
