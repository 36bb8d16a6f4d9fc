#pragma once

#include "platform/gui/core/CommandMap.h"

#include <QWidget>

class CKervDoc;
class QComboBox;

// The frame of the two stability result views (report and graphics): a
// one-line pane with the "Factor set shown" list above the view. Choosing a
// set makes it the document's current result set for every view. The
// frame's commands are its view's.
class CTolvanResFrame : public QWidget, public Pelix::ICommandTarget
{
    Q_OBJECT
public:
    // view: the report or graphics view, a command target; the frame owns it.
    CTolvanResFrame(CKervDoc& doc, QWidget* view, QWidget* parent = nullptr);

    Pelix::CommandMap& Commands() override;
    QWidget* View() const { return m_pView; }
    QComboBox* FactorSetCombo() const { return m_pFactorSetCombo; }

    // Lists the result sets of the stability check, selects the document's
    // current one; enabled with two or more.
    void FillFactorSetCombo();
    void OnFactorSetChanged(int index);

private:
    CKervDoc& m_doc;
    QComboBox* m_pFactorSetCombo;
    QWidget* m_pView;
};
