/*
 * Shows the lines of a batch test as read-only text, built once in the constructor, so the lines
 * of a later run need a new view.
 */
#include "shell/TestView.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CTestView::CTestView(const QStringList& resultLines, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(Title());
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setPlainText(BuildText(resultLines));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(560, 360);
}

QString CTestView::BuildText(const QStringList& resultLines)
{
    QStringList lines{QStringLiteral("Results of batch testing"), QString()};
    // Only a line that is exactly "EOF" becomes blank; "a.kvd: EOF" would be kept.
    for (const QString& line : resultLines)
        lines << (line == QStringLiteral("EOF") ? QString() : line);
    return lines.join(QLatin1Char('\n'));
}

QString CTestView::Text() const { return m_text->toPlainText(); }
