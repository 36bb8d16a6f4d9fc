#pragma once

#include "platform/gui/core/CommandMap.h"

#include <QWidget>

class CKervDoc;
class QComboBox;
class QTabBar;
class ResultsView;

// The frame of the "Output" view: a pane with the "Summary" and "Full" tabs
// and the "Show results for factor set" list above the report. It writes
// the report when it is made; the report's commands are its view's.
class ResultsViewFrame : public QWidget, public Pelix::ICommandTarget
{
    Q_OBJECT
public:
    explicit ResultsViewFrame(CKervDoc& doc, QWidget* parent = nullptr);

    Pelix::CommandMap& Commands() override;

    ResultsView* View() const { return m_pView; }
    bool IsSummary() const { return m_bSummary; }
    QComboBox* FactorSetCombo() const { return m_pFactorSetCombo; }
    QTabBar* Tabs() const { return m_pTabs; }

    // Lists the factor sets that have results and selects the document's
    // current result set; enabled with two or more. The view calls it on
    // every broadcast, so a result set chosen in another frame shows here.
    void FillFactorSetCombo();

private:
    void OnTabClick(int index);
    void OnFactorSetChanged(int index);

    CKervDoc& m_doc;
    QTabBar* m_pTabs = nullptr;
    QComboBox* m_pFactorSetCombo = nullptr;
    ResultsView* m_pView = nullptr;
    bool m_bSummary = true;
    bool m_bFilling = false;
};
