#pragma once

#include "reports/core/PrintSelection.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The "Print Selection" dialog: tabular or graphical output, the items to
// print and the stage list. Its choices are in Selection() after OK.
class PageSetup : public QDialog
{
    Q_OBJECT
public:
    explicit PageSetup(const PrintSelection::Availability& available, QWidget* parent = nullptr);

    const PrintSelection& Selection() const { return m_selection; }
    QCheckBox* Box(PrintSelection::Box box) const { return m_boxes[box]; }
    QRadioButton* TabularButton() const { return m_pTabular; }
    QRadioButton* GraphicalButton() const { return m_pGraphical; }
    QLineEdit* StageList() const { return m_pStageList; }
    QLabel* Note() const { return m_pNote; }

    void OnSelectAll();
    // Reads the boxes as shown, then flips them.
    void OnInvertSelection();
    void accept() override;

private:
    void AddStageListHelp();
    void OnType(int type);
    void OnBoxClicked(PrintSelection::Box box);
    // The values from the boxes as they are on screen.
    void ReadBoxes();
    // Labels, visibility, enabled states and values onto the boxes.
    void UpdateControls();

    PrintSelection m_selection;
    std::array<QCheckBox*, PrintSelection::BoxCount> m_boxes{};
    QRadioButton* m_pTabular = nullptr;
    QRadioButton* m_pGraphical = nullptr;
    QLineEdit* m_pStageList = nullptr;
    QLabel* m_pNote = nullptr;   // why a graphical item is greyed
};
