/*
 * Builds the pane of tabs and factor sets above a ResultsView and turns the user's choices into
 * rebuilds. A tab click changes only this frame's form and rewrites its view directly, while a
 * factor set is stored in the document and broadcast, which returns through the view's OnUpdate to
 * FillFactorSetCombo.
 */
#include "reports/ResultsViewFrame.h"

#include "app/KervDoc.h"
#include "platform/gui/HelpTopic.h"
#include "reports/ResultsView.h"
#include "reports/core/FactorSetChoices.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

ResultsViewFrame::ResultsViewFrame(CKervDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc)
{
    Pelix::Help::SetTopic(*this, 184);
    auto* pane = new QHBoxLayout;
    m_pTabs = new QTabBar(this);
    m_pTabs->addTab(QStringLiteral("Summary"));
    m_pTabs->addTab(QStringLiteral("Full"));
    m_pTabs->setCurrentIndex(0);
    pane->addWidget(m_pTabs);
    pane->addStretch();
    pane->addWidget(new QLabel(QStringLiteral("Show results for factor set"), this));
    m_pFactorSetCombo = new QComboBox(this);
    m_pFactorSetCombo->setMinimumContentsLength(20);
    pane->addWidget(m_pFactorSetCombo);

    m_pView = new ResultsView(doc, this);
    // The view must know its frame before CreateOutputView below, since writing the report asks
    // the frame for the form.
    m_pView->SetFrame(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(pane);
    layout->addWidget(m_pView, 1);
    setWindowTitle(doc.GetTitle() + QStringLiteral(" : Output"));

    FillFactorSetCombo();
    connect(m_pTabs, &QTabBar::tabBarClicked, this, &ResultsViewFrame::OnTabClick);
    connect(m_pFactorSetCombo, &QComboBox::currentIndexChanged, this, &ResultsViewFrame::OnFactorSetChanged);
    m_pView->CreateOutputView();
}

Pelix::CommandMap& ResultsViewFrame::Commands()
{
    return m_pView->Commands();
}

void ResultsViewFrame::FillFactorSetCombo()
{
    // Clearing and selecting would otherwise emit currentIndexChanged, and OnFactorSetChanged
    // would store the passing index and broadcast again from within an update.
    const QSignalBlocker block(m_pFactorSetCombo);
    m_pFactorSetCombo->clear();
    m_pFactorSetCombo->addItems(FactorSetChoices(m_doc.ModelData()));
    // A current result set beyond the list selects nothing: with two names, index 2 gives -1.
    m_pFactorSetCombo->setCurrentIndex(m_doc.m_nCurrentResultSet < m_pFactorSetCombo->count() ? m_doc.m_nCurrentResultSet : -1);
    m_pFactorSetCombo->setEnabled(m_pFactorSetCombo->count() >= 2);
}

void ResultsViewFrame::OnTabClick(int index)
{
    // Qt reports -1 for a click on the bar beside the tabs.
    if (index < 0)
        return;
    m_pTabs->setCurrentIndex(index);
    m_bSummary = index == 0;
    m_pView->RecreateOutputView();
}

void ResultsViewFrame::OnFactorSetChanged(int index)
{
    if (index < 0)
        return;
    // The broadcast brings the other frames' result-set lists into step.
    m_doc.m_nCurrentResultSet = index;
    // The index is stored before this call because the views' handlers read it from the document.
    m_doc.UpdateViewsAndGateway(nullptr, UpdateHint::ResultSetShown);
}
