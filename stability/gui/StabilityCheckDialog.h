#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class StabilityCheckChoices;

namespace Pelix {
class RecordTableView;
}

// The "Stability check" dialog: the per-stage grid, the default
// calculation interval, the iteration limit and the generate-nodes box, on
// the choices it is given. OK takes the entries into the choices (a text
// that is not a number keeps the dialog open); the caller commits them.
class StabilityCheckDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StabilityCheckDialog(StabilityCheckChoices& choices, QWidget* parent = nullptr);
    ~StabilityCheckDialog() override;

    Pelix::RecordTableView& Grid() { return *m_pGrid; }
    QLineEdit& IntervalEdit() { return *m_pInterval; }
    QLineEdit& IterationLimitEdit() { return *m_pIterationLimit; }
    QCheckBox& GenerateNodesBox() { return *m_pGenerateNodes; }

    void accept() override;

private:
    // The choices' interval in the model's length unit, as the field shows it.
    QString ShownInterval() const;

    StabilityCheckChoices& m_choices;
    Pelix::RecordTableView* m_pGrid;
    QLineEdit* m_pInterval;
    QLineEdit* m_pIterationLimit;
    QCheckBox* m_pGenerateNodes;
};
