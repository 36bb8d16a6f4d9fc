/*
 * Shows a folder of help pages in a text browser beside a list of their titles. The constructor
 * fixes the folder, builds the panes and loads two index files, one giving pages and titles, the
 * other mapping topic numbers to pages. The list is refilled by each change of the search text,
 * and a click in it, the Contents button and ShowTopic lead to ShowPage, which loads the page and
 * marks its row. No page is loaded until one of these is used.
 */
#include "shell/HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
const QString kContentsPage = QStringLiteral("index.md");

// Empty means no override, so setting an empty folder brings back the normal lookup in
// PagesFolder.
QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// The non-empty, non-comment lines of a file of the help folder, each split
// at its first run of white space into key and value.
QList<QPair<QString, QString>> ReadPairs(const QString& path)
{
    // A file that can't be opened gives an empty list, the same as a file without entries.
    QList<QPair<QString, QString>> pairs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pairs;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype gap = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        // The line is trimmed, so a gap is never at 0; a line of one word gives -1 and is dropped.
        // "index.md   First steps" becomes "index.md" and "First steps".
        if (gap > 0)
            pairs.append({line.left(gap), line.mid(gap).trimmed()});
    }
    return pairs;
}

// An unreadable file reads as empty text, which in Search matches only a query without words.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

QToolButton* NavigationButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    return button;
}
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_folder(PagesFolder())
{
    setWindowTitle(QStringLiteral("Kerv Help"));
    setObjectName(QStringLiteral("KervHelp"));
    resize(980, 680);

    m_pSearch = new QLineEdit(this);
    m_pSearch->setPlaceholderText(QStringLiteral("Search the help"));
    m_pSearch->setClearButtonEnabled(true);
    m_pContents = new QListWidget(this);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_pSearch);
    leftLayout->addWidget(m_pContents);

    m_pBrowser = new QTextBrowser(this);
    // Lets the browser resolve relative names in a page against the help folder.
    m_pBrowser->setSearchPaths({m_folder});
    m_pBrowser->setOpenExternalLinks(false);
    auto* back = NavigationButton(QStringLiteral("< Back"), this);
    auto* forward = NavigationButton(QStringLiteral("Forward >"), this);
    auto* home = NavigationButton(QStringLiteral("Contents"), this);
    // Both start disabled because there is no history yet; the browser's availability signals
    // switch them from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QToolButton::clicked, m_pBrowser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_pBrowser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, [this] { ShowPage(kContentsPage); });
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    rightLayout->addLayout(buttons);
    rightLayout->addWidget(m_pBrowser);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Only the right pane has a stretch factor, so it takes the extra width when the window grows.
    // The starting sizes, 240 and 740, add up to the window's 980.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 740});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    connect(m_pSearch, &QLineEdit::textChanged, this, &HelpWindow::OnSearchChanged);
    connect(m_pContents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
    connect(m_pContents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
    // Comes last because it fills the contents list made above.
    LoadIndex();
}

QString HelpWindow::PagesFolder()
{
    // The override wins over both real folders.
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    const QDir beside(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kerv/help"));
    if (beside.exists())
        return beside.canonicalPath();
    return QStringLiteral(KERV_INSTALLED_HELP_DIR);
}

// A window copies the folder when it is constructed, so this affects only windows made afterwards.
void HelpWindow::SetPagesFolder(const QString& folder) { FolderOverride() = folder; }

void HelpWindow::LoadIndex()
{
    for (const auto& [page, title] : ReadPairs(QDir(m_folder).filePath(QStringLiteral("contents.txt")))) {
        m_pages.append(page);
        m_titles.insert(page, title);
    }
    // A topic that isn't a number is stored under 0, and a topic listed twice keeps its last page.
    for (const auto& [topic, page] : ReadPairs(QDir(m_folder).filePath(QStringLiteral("topics.txt"))))
        m_topics.insert(topic.toInt(), page);
    FillContents(m_pages);
}

void HelpWindow::FillContents(const QStringList& pages)
{
    m_pContents->clear();
    for (const QString& page : pages) {
        // A page without a title is listed under its file name. Giving the list as parent adds the
        // item and hands over its ownership.
        auto* item = new QListWidgetItem(m_titles.value(page, page), m_pContents);
        item->setData(Qt::UserRole, page);
    }
}

void HelpWindow::OnSearchChanged(const QString& query) { FillContents(Search(query)); }

// Reads each listed page from disk on every call, so edited pages are found at once. A word
// matches inside longer words and in either case: "wall load" finds a page holding "Walls" and
// "loading", in whatever order. The result keeps the reading order of the index.
QStringList HelpWindow::Search(const QString& query) const
{
    const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList found;
    for (const QString& page : m_pages) {
        const QString text = ReadText(QDir(m_folder).filePath(page));
        const bool all = std::all_of(words.begin(), words.end(),
                                     [&](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
        if (all)
            found.append(page);
    }
    return found;
}

bool HelpWindow::ShowTopic(int topic)
{
    const QString page = m_topics.value(topic);
    // An empty name would resolve to the folder itself, which exists, so it is ruled out before
    // the file test.
    const bool known = !page.isEmpty() && QFileInfo::exists(QDir(m_folder).filePath(page));
    ShowPage(known ? page : kContentsPage);
    return known;
}

void HelpWindow::ShowPage(const QString& page)
{
    m_pBrowser->setSource(QUrl::fromLocalFile(QDir(m_folder).filePath(page)));
    // Selecting a row in code raises neither the click nor the activation signal, so this doesn't
    // call ShowPage again. A page filtered out by the search has no row, and the selection then
    // stays as it was.
    for (int row = 0; row < m_pContents->count(); ++row) {
        if (m_pContents->item(row)->data(Qt::UserRole).toString() == page)
            m_pContents->setCurrentRow(row);
    }
}

// Gives the last part of the address only: a source ending in "help/index.md" returns "index.md".
QString HelpWindow::CurrentPage() const { return m_pBrowser->source().fileName(); }
