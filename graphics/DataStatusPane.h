#pragma once

#include <QWidget>

class QLabel;

// The status line of the graphical data frames: the level under the mouse
// and the first and last node of the current selection.
class DataStatusPane : public QWidget
{
    Q_OBJECT
public:
    explicit DataStatusPane(QWidget* parent = nullptr);

    void SetLevelText(const QString& text);
    void SetSelectionText(const QString& from, const QString& to);
    QString LevelText() const;
    QString SelectionFromText() const;
    QString SelectionToText() const;

private:
    QLabel* m_pLevel;
    QLabel* m_pSelectionFrom;
    QLabel* m_pSelectionTo;
};
