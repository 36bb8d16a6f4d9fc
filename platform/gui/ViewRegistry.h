#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QMdiArea;
class QWidget;

namespace Pelix {

class CVuDoc;
class CommandRegistry;

// Makes a view of a document (the widget the view registry puts into a tab).
using ViewFactory = std::function<QWidget*(CVuDoc& doc)>;

// A kind of view (a document template): its title, its title id when it
// has one, other titles it is opened under, and its factory. A kind
// without a factory is known but not built yet: opening it does nothing.
struct ViewKind
{
    QString m_sTitle;
    int m_nTitleId = 0;
    ViewFactory m_create;
    QStringList m_aliases;
};

// The views of every open document, one tab each in the main window's
// QMdiArea, found by (document, title) or (document, title id).
class ViewRegistry : public QObject
{
    Q_OBJECT

public:
    explicit ViewRegistry(QMdiArea& area, QObject* parent = nullptr);
    ~ViewRegistry() override;

    // The process-wide registry of the main window (null before there is one).
    static ViewRegistry* Instance();
    // Calls shown whenever the widget, or the tab holding it, becomes the
    // active view (none without a registry), for as long as the widget lives.
    static void OnActivated(QWidget* widget, const std::function<void()>& shown);

    // Adds a kind. A kind already known by that title, alias or title id
    // takes the new factory (a library's view replaces the placeholder).
    void Register(const ViewKind& kind);
    const ViewKind* Kind(const QString& title) const;
    const ViewKind* Kind(int titleId) const;
    bool IsBuilt(const QString& title) const;
    bool IsBuilt(int titleId) const;
    std::vector<ViewKind> Kinds() const { return m_kinds; }

    // The title of the view that keeps a document open: it is opened before
    // a document's last other view closes.
    void SetTitlesView(const QString& title) { m_sTitlesView = title; }
    const QString& TitlesView() const { return m_sTitlesView; }

    // Opens the view (or activates it when open) at rect when rect is
    // valid; null when the kind is unknown or not built yet.
    QWidget* OpenView(CVuDoc& doc, const QString& title, const QRect& rect = {}, bool activate = true);
    QWidget* OpenView(CVuDoc& doc, int titleId, const QRect& rect = {}, bool activate = true);
    QWidget* GetView(const CVuDoc& doc, const QString& title) const;
    QWidget* GetView(const CVuDoc& doc, int titleId) const;
    bool IsViewOpen(const CVuDoc& doc, const QString& title) const { return GetView(doc, title) != nullptr; }
    bool IsViewOpen(const CVuDoc& doc, int titleId) const { return GetView(doc, titleId) != nullptr; }
    // Closes the view; when it is the document's only view the titles view
    // is opened first, so the document stays open. False when not open.
    bool CloseView(CVuDoc& doc, const QString& title);
    bool CloseView(CVuDoc& doc, int titleId);
    // Closes every view of the document (the document closes).
    void CloseAllViews(CVuDoc& doc);

    QList<QWidget*> Views(const CVuDoc& doc) const;
    QList<CVuDoc*> Documents() const;
    CVuDoc* DocumentOf(const QWidget* view) const;
    QString TitleOf(const QWidget* view) const;
    QWidget* ActiveView() const;
    CVuDoc* ActiveDocument() const;

    // The document's title in its views' captions ("<document> : <view>").
    void SetDocumentTitle(CVuDoc& doc, const QString& title);

    // Asked before the user closes a document's last view (save changes?);
    // false keeps it open. Without a guard it closes.
    void SetCloseGuard(std::function<bool(CVuDoc&)> canClose) { m_closeGuard = std::move(canClose); }

    // Routes commands through the active view and its document.
    void Attach(CommandRegistry& commands);

    QMdiArea& Area() { return m_area; }

signals:
    void ActiveViewChanged(QWidget* view);
    // The document's last view has closed and been deleted: the document
    // is to be closed.
    void DocumentClosed(Pelix::CVuDoc* doc);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ViewRecord
    {
        QMdiSubWindow* m_pFrame;
        CVuDoc* m_pDoc;
        QString m_sTitle;     // the title it was opened under
        QString m_sKindTitle; // its kind's title
        int m_nTitleId;
    };

    QWidget* Open(CVuDoc& doc, const ViewKind* kind, const QString& title, const QRect& rect, bool activate);
    // Makes the view's frame the active one, with the keyboard.
    void Activate(QMdiSubWindow* frame);
    const ViewRecord* Find(const CVuDoc& doc, const std::function<bool(const ViewRecord&)>& match) const;
    const ViewRecord* FindOfKind(const CVuDoc& doc, const QString& title, const ViewKind* kind) const;
    const ViewRecord* FindByFrame(const QObject* frame) const;
    const ViewRecord* FindByWidget(const QWidget* view) const;
    bool Close(CVuDoc& doc, const ViewRecord* view);
    // A closed frame leaves the open views at once; when the last frame of a
    // document is destroyed, the document is closed.
    void Forget(QObject* frame);
    void FrameDestroyed(QObject* frame);
    QString Caption(const ViewRecord& view) const;
    QMdiSubWindow* ActiveFrame() const;

    QMdiArea& m_area;
    std::vector<ViewKind> m_kinds;
    QList<ViewRecord> m_views;
    QHash<const CVuDoc*, QString> m_docTitles;
    QHash<QObject*, CVuDoc*> m_closing; // closed frames not yet deleted
    QString m_sTitlesView;
    std::function<bool(CVuDoc&)> m_closeGuard;
    bool m_bClosingQuietly = false;
    // Held as a QObject: it is read while a closing frame is being
    // destroyed, when it is no longer a QMdiSubWindow.
    QPointer<QObject> m_pLastActive;
    bool m_announced = false; // the area told of the last activation
};

// The windowing library's view helpers on the main window's view registry.
QWidget* OpenPelixView(CVuDoc& doc, const QString& title, const QRect& rect = {}, bool activate = true);
QWidget* OpenPelixView(CVuDoc& doc, int titleId, const QRect& rect = {}, bool activate = true);
bool IsPelixViewOpen(const CVuDoc& doc, const QString& title);
bool IsPelixViewOpen(const CVuDoc& doc, int titleId);
QWidget* GetPelixView(const CVuDoc& doc, const QString& title);
QWidget* GetPelixView(const CVuDoc& doc, int titleId);
bool ClosePelixView(CVuDoc& doc, const QString& title);
bool ClosePelixView(CVuDoc& doc, int titleId);
QWidget* OpenPelixTitlesView(CVuDoc& doc);

} // namespace Pelix
