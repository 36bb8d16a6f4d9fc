#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

// "Test Results": the lines of the last batch test.
class CTestView : public QWidget
{
    Q_OBJECT
public:
    static QString Title() { return QStringLiteral("Test Results"); }

    explicit CTestView(const QStringList& resultLines, QWidget* parent = nullptr);

    // The view's text: its heading, a blank line, then the result lines
    // ("EOF" written as a blank line).
    static QString BuildText(const QStringList& resultLines);
    QString Text() const;

private:
    QPlainTextEdit* m_text = nullptr;
};
