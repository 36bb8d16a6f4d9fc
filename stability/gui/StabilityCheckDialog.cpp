#include "stability/gui/StabilityCheckDialog.h"

#include "input/FormFields.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/RecordTableView.h"
#include "stability/gui/core/StabilityCheckChoices.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

StabilityCheckDialog::StabilityCheckDialog(StabilityCheckChoices& choices, QWidget* parent)
    : QDialog(parent), m_choices(choices), m_pGrid(new Pelix::RecordTableView(choices.Table(), this)),
      m_pInterval(new QLineEdit(this)), m_pIterationLimit(new QLineEdit(this)),
      m_pGenerateNodes(new QCheckBox(
          QStringLiteral("Generate nodes from the lowest calculated toe level from successfully analysed stages"), this))
{
    setWindowTitle(QStringLiteral("Stability check"));
    Pelix::Help::SetTopic(*this, 236);
    const StabilityCheckSettings& settings = choices.m_settings;
    m_pInterval->setText(ShownInterval());
    m_pIterationLimit->setText(QString::number(settings.m_nIterationLimit));
    m_pGenerateNodes->setChecked(settings.m_bGenerateNodes);
    m_pGenerateNodes->setEnabled(choices.GenerateNodesEnabled());

    auto* fields = new QGridLayout;
    fields->addWidget(FormFields::BuddyLabel(
                          QStringLiteral("Default calculation interval [%1] :").arg(choices.m_sLengthUnit), m_pInterval),
                      0, 0);
    fields->addWidget(m_pInterval, 0, 1);
    fields->addWidget(FormFields::BuddyLabel(QStringLiteral("Iteration limit:"), m_pIterationLimit), 1, 0);
    fields->addWidget(m_pIterationLimit, 1, 1);
    fields->setColumnStretch(0, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &StabilityCheckDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StabilityCheckDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    layout->addLayout(fields);
    layout->addWidget(m_pGenerateNodes);
    layout->addWidget(buttons);
    m_pGrid->SetCurrentCell(1, 1);
    resize(560, 420);
}

StabilityCheckDialog::~StabilityCheckDialog() = default;

QString StabilityCheckDialog::ShownInterval() const
{
    return QString::number(static_cast<double>(m_choices.m_settings.m_fInterval) * m_choices.m_dLengthFactor);
}

void StabilityCheckDialog::accept()
{
    bool intervalOk = false, limitOk = false;
    StabilityCheckSettings entered = m_choices.m_settings;
    // An interval left as shown keeps its stored value (no round trip through the unit).
    const QString interval = m_pInterval->text().trimmed();
    if (interval == ShownInterval())
        intervalOk = true;
    else
        entered.m_fInterval = static_cast<float>(interval.toDouble(&intervalOk) / m_choices.m_dLengthFactor);
    entered.m_nIterationLimit = m_pIterationLimit->text().trimmed().toInt(&limitOk);
    entered.m_bGenerateNodes = m_pGenerateNodes->isChecked();
    // The first entry that cannot be used keeps the dialog open with a message.
    QString problem;
    QWidget* field = nullptr;
    if (!intervalOk || !limitOk) {
        field = intervalOk ? m_pIterationLimit : m_pInterval;
        problem = FormFields::NotANumberText(FormFields::LabelOf(field));
    } else if (problem = entered.IntervalProblem(m_choices.m_dLengthFactor, m_choices.m_sLengthUnit);
               !problem.isEmpty()) {
        field = m_pInterval;
    } else if (problem = entered.IterationLimitProblem(); !problem.isEmpty()) {
        field = m_pIterationLimit;
    } else if (problem = m_choices.Table().ChoiceProblem(); !problem.isEmpty()) {
        field = m_pGrid;
    }
    if (field) {
        Pelix::Prompter::Message(problem, Pelix::Prompter::Buttons::Ok, Pelix::Prompter::Icon::Warning,
                                 Pelix::Prompter::Answer::Ok, this);
        field->setFocus();
        return;
    }
    m_choices.m_settings = entered;
    QDialog::accept();
}
