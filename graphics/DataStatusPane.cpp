/*
 * Lays out one row of captions and three value labels, and passes texts to and from those labels.
 * It does no formatting of its own, so callers hand over finished text, and an empty string blanks
 * a value.
 */
#include "graphics/DataStatusPane.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// The minimum width keeps a place in the row for a label whose text is empty.
QLabel* Field(QWidget* parent, int minimumWidth)
{
    auto* label = new QLabel(parent);
    label->setMinimumWidth(minimumWidth);
    return label;
}

} // namespace

DataStatusPane::DataStatusPane(QWidget* parent)
    : QWidget(parent), m_pLevel(Field(this, 60)), m_pSelectionFrom(Field(this, 26)), m_pSelectionTo(Field(this, 26))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->addWidget(new QLabel(QStringLiteral("Level"), this));
    layout->addWidget(m_pLevel);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Current selection:  Nodes"), this));
    layout->addWidget(m_pSelectionFrom);
    layout->addWidget(new QLabel(QStringLiteral("to"), this));
    layout->addWidget(m_pSelectionTo);
    // The stretch takes the spare width, so the fields stay together at the left.
    layout->addStretch();
}

void DataStatusPane::SetLevelText(const QString& text) { m_pLevel->setText(text); }

void DataStatusPane::SetSelectionText(const QString& from, const QString& to)
{
    m_pSelectionFrom->setText(from);
    m_pSelectionTo->setText(to);
}

QString DataStatusPane::LevelText() const { return m_pLevel->text(); }
QString DataStatusPane::SelectionFromText() const { return m_pSelectionFrom->text(); }
QString DataStatusPane::SelectionToText() const { return m_pSelectionTo->text(); }
