#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

// The program's offline help: the Markdown pages installed beside the
// program's data, shown in a browser pane with a contents list that also
// searches the pages' text, and back, forward and contents buttons. The
// folder holds "contents.txt" (page and title, one a line, in reading order)
// and "topics.txt" (help topic number and page, one a line).
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The folder of the pages: <program folder>/../share/kerv/help when it
    // exists (a build tree or a relocated installation), else the installed one.
    static QString PagesFolder();
    // Tests point the help at the pages of the source tree.
    static void SetPagesFolder(const QString& folder);

    // Shows the topic's page; without one, the contents page, and false.
    bool ShowTopic(int topic);
    void ShowPage(const QString& page);
    QString CurrentPage() const;
    // The page of a topic; empty when none is listed.
    QString TopicPage(int topic) const { return m_topics.value(topic); }
    // The pages whose text holds every word of the query (all pages for none).
    QStringList Search(const QString& query) const;

    QTextBrowser& Browser() { return *m_pBrowser; }

private:
    void LoadIndex();
    void FillContents(const QStringList& pages);
    void OnSearchChanged(const QString& query);

    QString m_folder;
    QStringList m_pages;            // reading order
    QMap<QString, QString> m_titles; // page -> title
    QMap<int, QString> m_topics;
    QLineEdit* m_pSearch = nullptr;
    QListWidget* m_pContents = nullptr;
    QTextBrowser* m_pBrowser = nullptr;
};
