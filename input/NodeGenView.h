#pragma once

#include "input/FormFields.h"
#include "input/core/NodeGenForm.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Specification" form: problem type, node generation, toe level and
// design code; binds the controls to NodeGenForm.
class CNodeGenView : public QWidget
{
    Q_OBJECT

public:
    explicit CNodeGenView(CKervDoc& doc, QWidget* parent = nullptr);

    void OnApply();
    void OnUndo();
    void OnStabilityCheck();

private:
    QLineEdit* AddEdit();
    QCheckBox* AddCheck(const QString& text);
    void ShowValues();
    // The controls' values; the reader names the first field that is not a number.
    FormFields::NumberReader ReadValues(NodeGenValues& values) const;
    void OnChange();
    void UpdateControls();
    // Puts the toe level boxes in their columns, as a range or as one level.
    void PlaceToeLevels(bool range);
    void OnUpdate(QObject* sender, long hint);

    CKervDoc& m_doc;
    NodeGenForm m_form;
    bool m_bLoading = false;
    QButtonGroup* m_problem;
    QButtonGroup* m_generation;
    QLineEdit* m_ratio;
    QLineEdit* m_maxNodes;
    QLabel* m_maxElementLabel;
    QLineEdit* m_maxElement;
    QLabel* m_toeLabel;
    QLineEdit* m_toe;
    QPushButton* m_stabilityCheck;
    QCheckBox* m_override;
    QCheckBox* m_range;
    QLabel* m_userToeLabel;
    QLineEdit* m_rangeLevel;
    QLabel* m_toLabel;
    QLineEdit* m_userToe;
    QGridLayout* m_toeGrid;
    QLineEdit* m_intervals;
    QLabel* m_rigidLabel;
    QLineEdit* m_rigid;
    QComboBox* m_code;
    QCheckBox* m_unfactored;
    QPushButton* m_apply;
    QPushButton* m_undo;
};
