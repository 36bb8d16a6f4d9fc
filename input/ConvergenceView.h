#pragma once

#include "input/FormFields.h"
#include "input/core/ConvergenceForm.h"

#include <QWidget>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Convergence control" form of the current stage.
class ConvergenceView : public QWidget
{
    Q_OBJECT

public:
    explicit ConvergenceView(CKervDoc& doc, QWidget* parent = nullptr);

    void Apply();
    void Undo();

private:
    QLineEdit* AddRow(QLabel* label);
    // The controls' values; the reader names the first field that is not a number.
    FormFields::NumberReader ReadValues(ConvergenceValues& values) const;
    void OnEdited();

    CKervDoc& m_doc;
    ConvergenceForm m_form;
    bool m_bLoading = false;
    QFormLayout* m_rows;
    QLabel* m_displacementLabel;
    QLabel* m_pressureLabel;
    QLabel* m_incrementLabel;
    QLineEdit* m_iterations;
    QLineEdit* m_displacement;
    QLineEdit* m_pressure;
    QLineEdit* m_damping;
    QLineEdit* m_increment;
    QPushButton* m_apply;
    QPushButton* m_undo;
};
