#pragma once

#include "platform/gui/core/CommandMap.h"

#include <QWidget>

class CKervDoc;
class GraphicsView;
class QCheckBox;
class QComboBox;

// The frame of the results plot: a one-line pane to choose the primary
// result set and a comparison set drawn dashed, above the GraphicsView.
class GraphicsFrame : public QWidget, public Pelix::ICommandTarget
{
    Q_OBJECT
public:
    explicit GraphicsFrame(CKervDoc& doc, QWidget* parent = nullptr);

    GraphicsView& View() { return *m_pView; }
    Pelix::CommandMap& Commands() override;

    // Refills both lists from the result sets (only under a design code).
    void FillResultSetCombos();
    void SelectResultSets();
    void ClearAdditionalSet();
    void OnPrimarySetChanged(int index);
    void OnComparisonSetChanged(int index);
    void OnShowAdditionalSet(bool shown);

    QComboBox& PrimaryCombo() { return *m_pPrimaryCombo; }
    QComboBox& ComparisonCombo() { return *m_pComparisonCombo; }
    QCheckBox& AdditionalCheck() { return *m_pAdditionalCheck; }

private:
    // Fills both lists with the names of the result sets and enables them
    // when there is more than one.
    void FillCombos();
    // Whether a set has a stage result with node results at the document's stage.
    bool CanPlot(int set) const;
    void Redraw();

    CKervDoc& m_doc;
    QComboBox* m_pComparisonCombo;
    QComboBox* m_pPrimaryCombo;
    QCheckBox* m_pAdditionalCheck;
    GraphicsView* m_pView;
};
