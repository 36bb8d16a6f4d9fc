/*
 * Opens, finds, activates and closes the views of documents as sub-windows of one QMdiArea, with a
 * record tying each frame to its document and titles. Register supplies the factories; Open
 * returns a document's existing view of a kind or creates one. The event filter on the frames
 * catches Close, asks the close guard before a document's last view goes, and drops the record.
 * The frame is deleted later, which leads to FrameDestroyed and, once the document has no frames
 * left, to DocumentClosed. The free functions at the end forward to the current instance.
 */
#include "platform/gui/ViewRegistry.h"

#include "platform/gui/core/CommandRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace Pelix {

namespace {
// The registry constructed last. The free functions below do nothing and return null or false
// while there is none.
ViewRegistry* s_instance = nullptr;
} // namespace

ViewRegistry::ViewRegistry(QMdiArea& area, QObject* parent) : QObject(parent), m_area(area)
{
    s_instance = this;
    connect(&m_area, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* frame) {
                // The area reports null when it has no active window; the last frame is kept then,
                // for ActiveFrame to fall back on.
                if (frame)
                    m_pLastActive = frame;
                // Tells Activate that the signal has gone out, so that it does not emit it again.
                m_announced = true;
                emit ActiveViewChanged(ActiveView());
            });
}

ViewRegistry::~ViewRegistry()
{
    // A registry constructed later may have taken the place; it must stay.
    if (s_instance == this)
        s_instance = nullptr;
    for (const ViewRecord& view : m_views)
        view.m_pFrame->removeEventFilter(this);
}

ViewRegistry* ViewRegistry::Instance() { return s_instance; }

void ViewRegistry::OnActivated(QWidget* widget, const std::function<void()>& shown)
{
    // The widget is the context of the connection, which therefore ends when the widget is
    // deleted. Without a registry at this moment nothing is connected.
    if (ViewRegistry* views = Instance())
        connect(views, &ViewRegistry::ActiveViewChanged, widget, [widget, shown](QWidget* view) {
            // The widget may be the active view itself or sit anywhere inside it.
            if (view && (view == widget || view->isAncestorOf(widget)))
                shown();
        });
}

void ViewRegistry::Register(const ViewKind& kind)
{
    // A kind is known by its title or an alias first, then by its title id. Adding a new one may
    // move the elements of m_kinds, so pointers got from Kind must not be kept across Register.
    const ViewKind* known = Kind(kind.m_sTitle);
    if (!known)
        known = Kind(kind.m_nTitleId);
    if (!known) {
        m_kinds.push_back(kind);
        return;
    }
    // Kind returns a const pointer into m_kinds; its distance from the start gives the index of
    // the element to change.
    ViewKind& same = m_kinds[static_cast<std::size_t>(known - m_kinds.data())];
    // The later factory replaces the earlier one, while the first title and id stay and new
    // aliases are added.
    same.m_create = kind.m_create;
    for (const QString& alias : kind.m_aliases)
        if (!same.m_aliases.contains(alias))
            same.m_aliases << alias;
}

const ViewKind* ViewRegistry::Kind(const QString& title) const
{
    for (const ViewKind& kind : m_kinds)
        if (kind.m_sTitle == title || kind.m_aliases.contains(title))
            return &kind;
    return nullptr;
}

const ViewKind* ViewRegistry::Kind(int titleId) const
{
    // Zero means no id. Without this check, Register would merge unrelated kinds that have none.
    if (titleId == 0)
        return nullptr;
    for (const ViewKind& kind : m_kinds)
        if (kind.m_nTitleId == titleId)
            return &kind;
    return nullptr;
}

bool ViewRegistry::IsBuilt(const QString& title) const
{
    const ViewKind* kind = Kind(title);
    // A kind may be registered without a factory: it is then known but cannot be created.
    return kind && kind->m_create;
}

bool ViewRegistry::IsBuilt(int titleId) const
{
    const ViewKind* kind = Kind(titleId);
    return kind && kind->m_create;
}

QWidget* ViewRegistry::OpenView(CVuDoc& doc, const QString& title, const QRect& rect, bool activate)
{
    // The title is passed on as asked for, so a view opened by an alias carries that alias in its
    // caption.
    return Open(doc, Kind(title), title, rect, activate);
}

QWidget* ViewRegistry::OpenView(CVuDoc& doc, int titleId, const QRect& rect, bool activate)
{
    const ViewKind* kind = Kind(titleId);
    return Open(doc, kind, kind ? kind->m_sTitle : QString(), rect, activate);
}

QWidget* ViewRegistry::Open(CVuDoc& doc, const ViewKind* kind, const QString& title, const QRect& rect,
                            bool activate)
{
    if (!kind)
        return nullptr;
    // A document has one view of a kind: a second request returns the open one and ignores rect.
    if (const ViewRecord* open = FindOfKind(doc, title, kind)) {
        if (activate)
            Activate(open->m_pFrame);
        return open->m_pFrame->widget();
    }
    if (!kind->m_create)
        return nullptr;
    QWidget* view = kind->m_create(doc);
    if (!view)
        return nullptr;
    QMdiSubWindow* frame = m_area.addSubWindow(view);
    // Closing must delete the frame, as its destroyed signal is what leads to DocumentClosed.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->installEventFilter(this);
    // Recorded before the frame is shown: showing may activate it, and ActiveView finds a view
    // through its record.
    m_views.append(ViewRecord{frame, &doc, title, kind->m_sTitle, kind->m_nTitleId});
    frame->setWindowTitle(Caption(m_views.back()));
    connect(frame, &QObject::destroyed, this, &ViewRegistry::FrameDestroyed);
    // With tabs a view fills the area, so rect is not used.
    if (m_area.viewMode() == QMdiArea::TabbedView) {
        frame->showMaximized();
    } else {
        if (rect.isValid())
            frame->setGeometry(rect);
        frame->show();
    }
    if (activate)
        Activate(frame);
    return view;
}

void ViewRegistry::Activate(QMdiSubWindow* frame)
{
    m_pLastActive = frame;
    // Cleared just before the call: if the area emits its signal during it, the handler sets this
    // again and the emit below is skipped.
    m_announced = false;
    m_area.setActiveSubWindow(frame);
    // A window not shown yet (or not active) activates its view without a
    // word: the caption, explorer and panes must follow the view all the same.
    if (!m_announced)
        emit ActiveViewChanged(ActiveView());
    // While the main window is inactive (a dialog has just closed) the area
    // activates nothing: the view that had the keyboard would be active again
    // when the window is. The keyboard goes to this view instead.
    if (!frame->isAncestorOf(QApplication::focusWidget()))
        frame->setFocus();
}

QWidget* ViewRegistry::GetView(const CVuDoc& doc, const QString& title) const
{
    // For an unregistered title Kind is null, and the view must then have been opened under
    // exactly this title.
    const ViewRecord* view = FindOfKind(doc, title, Kind(title));
    return view ? view->m_pFrame->widget() : nullptr;
}

QWidget* ViewRegistry::GetView(const CVuDoc& doc, int titleId) const
{
    if (titleId == 0)
        return nullptr;
    const ViewRecord* view = Find(doc, [&](const ViewRecord& v) { return v.m_nTitleId == titleId; });
    return view ? view->m_pFrame->widget() : nullptr;
}

bool ViewRegistry::CloseView(CVuDoc& doc, const QString& title)
{
    // With no such view open, GetView and FindByWidget both give null and Close returns false.
    return Close(doc, FindByWidget(GetView(doc, title)));
}

bool ViewRegistry::CloseView(CVuDoc& doc, int titleId)
{
    return Close(doc, FindByWidget(GetView(doc, titleId)));
}

bool ViewRegistry::Close(CVuDoc& doc, const ViewRecord* view)
{
    if (!view)
        return false;
    // Taken out first: opening the titles view appends to m_views and may move the record that
    // view points to.
    QMdiSubWindow* frame = view->m_pFrame;
    // Closing the last view would close the document, so the titles view is opened in its place
    // beforehand. If the titles view is itself the last one, the document goes with it.
    if (Views(doc).size() == 1 && view->m_sTitle != m_sTitlesView)
        OpenView(doc, m_sTitlesView, {}, false);
    // Makes eventFilter skip the close guard.
    m_bClosingQuietly = true;
    frame->close();
    m_bClosingQuietly = false;
    return true;
}

void ViewRegistry::CloseAllViews(CVuDoc& doc)
{
    m_bClosingQuietly = true;
    // Views returns a separate list, so records dropped while the frames close do not disturb the
    // loop. Each record is looked up afresh, since removals shift the others.
    for (QWidget* view : Views(doc))
        if (const ViewRecord* record = FindByWidget(view))
            record->m_pFrame->close();
    m_bClosingQuietly = false;
}

QList<QWidget*> ViewRegistry::Views(const CVuDoc& doc) const
{
    QList<QWidget*> views;
    for (const ViewRecord& view : m_views)
        if (view.m_pDoc == &doc)
            views << view.m_pFrame->widget();
    return views;
}

QList<CVuDoc*> ViewRegistry::Documents() const
{
    // A document appears once, in the order of its first view in m_views.
    QList<CVuDoc*> docs;
    for (const ViewRecord& view : m_views)
        if (!docs.contains(view.m_pDoc))
            docs << view.m_pDoc;
    return docs;
}

CVuDoc* ViewRegistry::DocumentOf(const QWidget* view) const
{
    // Matches the view widget itself: for a child inside it the answer is null, so a caller
    // starting from a child must climb its parents.
    const ViewRecord* record = FindByWidget(view);
    return record ? record->m_pDoc : nullptr;
}

QString ViewRegistry::TitleOf(const QWidget* view) const
{
    const ViewRecord* record = FindByWidget(view);
    return record ? record->m_sTitle : QString();
}

QWidget* ViewRegistry::ActiveView() const
{
    const ViewRecord* record = FindByFrame(ActiveFrame());
    return record ? record->m_pFrame->widget() : nullptr;
}

CVuDoc* ViewRegistry::ActiveDocument() const
{
    const ViewRecord* record = FindByFrame(ActiveFrame());
    return record ? record->m_pDoc : nullptr;
}

QMdiSubWindow* ViewRegistry::ActiveFrame() const
{
    // The area forgets its current window while the main window is inactive
    // (a dialog, another program): the last one activated stays active here.
    if (QMdiSubWindow* frame = m_area.currentSubWindow())
        return frame;
    // The last frame counts only while it has a record; a closed one waiting for its deletion has
    // none.
    const ViewRecord* last = FindByFrame(m_pLastActive.data());
    return last ? last->m_pFrame : nullptr;
}

void ViewRegistry::SetDocumentTitle(CVuDoc& doc, const QString& title)
{
    // Kept as well as applied, because views opened later take their caption from it.
    m_docTitles[&doc] = title;
    for (const ViewRecord& view : m_views)
        if (view.m_pDoc == &doc)
            view.m_pFrame->setWindowTitle(Caption(view));
}

void ViewRegistry::Attach(CommandRegistry& commands)
{
    // Both lambdas look up the active view when called, so the route follows activation. A view
    // that is no ICommandTarget gives a null target.
    commands.SetRoute([this] { return dynamic_cast<ICommandTarget*>(ActiveView()); },
                      [this] { return ActiveDocument() != nullptr; });
    connect(this, &ViewRegistry::ActiveViewChanged, &commands, &CommandRegistry::ScheduleUpdate);
}

bool ViewRegistry::eventFilter(QObject* watched, QEvent* event)
{
    // Other events, and frames without a record, take the ordinary path.
    const ViewRecord* view = event->type() == QEvent::Close ? FindByFrame(watched) : nullptr;
    if (!view)
        return QObject::eventFilter(watched, event);
    // The guard is asked only for the last view of a document and not during a quiet close. Its
    // refusal ignores the event and stops it here, so the frame stays open.
    if (!m_bClosingQuietly && m_closeGuard && Views(*view->m_pDoc).size() == 1 && !m_closeGuard(*view->m_pDoc)) {
        event->ignore();
        return true;
    }
    // Let the frame close, then forget it at once: its deletion comes later.
    watched->removeEventFilter(this);
    // Sent by hand to learn the outcome. The filter is off meanwhile, or this call would come
    // straight back here.
    QCoreApplication::sendEvent(watched, event);
    watched->installEventFilter(this);
    // The view may have refused to close; its record then stays.
    if (event->isAccepted())
        Forget(watched);
    // The frame has already had the event; returning false would deliver it a second time.
    return true;
}

const ViewRegistry::ViewRecord* ViewRegistry::Find(const CVuDoc& doc,
                                                   const std::function<bool(const ViewRecord&)>& match) const
{
    // The pointer returned leads into m_views and holds only until that list changes.
    for (const ViewRecord& view : m_views)
        if (view.m_pDoc == &doc && match(view))
            return &view;
    return nullptr;
}

const ViewRegistry::ViewRecord* ViewRegistry::FindOfKind(const CVuDoc& doc, const QString& title,
                                                         const ViewKind* kind) const
{
    // Comparing the kind's title finds a view under its other names: if kind "A" has the alias "B"
    // and was opened as "B", asking for "A" finds it.
    return Find(doc, [&](const ViewRecord& v) { return v.m_sTitle == title || (kind && v.m_sKindTitle == kind->m_sTitle); });
}

const ViewRegistry::ViewRecord* ViewRegistry::FindByFrame(const QObject* frame) const
{
    if (!frame)
        return nullptr;
    // Compares addresses only, so it also works for a frame already in its destructor.
    for (const ViewRecord& view : m_views)
        if (view.m_pFrame == frame)
            return &view;
    return nullptr;
}

const ViewRegistry::ViewRecord* ViewRegistry::FindByWidget(const QWidget* widget) const
{
    if (!widget)
        return nullptr;
    for (const ViewRecord& view : m_views)
        if (view.m_pFrame->widget() == widget)
            return &view;
    return nullptr;
}

void ViewRegistry::Forget(QObject* frame)
{
    for (qsizetype i = 0; i < m_views.size(); ++i)
        if (m_views[i].m_pFrame == frame) {
            // FrameDestroyed gets nothing but the frame's address; this entry tells it which
            // document the frame belonged to.
            m_closing.insert(frame, m_views[i].m_pDoc);
            m_views.removeAt(i);
            return;
        }
}

void ViewRegistry::FrameDestroyed(QObject* frame)
{
    // Covers a frame deleted without an accepted Close. After a normal close the record is already
    // gone and this does nothing.
    Forget(frame);
    CVuDoc* doc = m_closing.take(frame);
    if (!doc || !Views(*doc).isEmpty())
        return;
    // Another closed frame of the document still awaits deletion, and the last one announces the
    // end. With three views closed together, the first two deletions return here and the third
    // emits DocumentClosed once.
    for (CVuDoc* closing : std::as_const(m_closing))
        if (closing == doc)
            return;
    // The titles are keyed by address: a later document at the same address must not inherit this
    // one.
    m_docTitles.remove(doc);
    emit DocumentClosed(doc);
}

QString ViewRegistry::Caption(const ViewRecord& view) const
{
    const QString docTitle = m_docTitles.value(view.m_pDoc);
    // Document title "Model" and view title "Titles" give "Model : Titles"; without a document
    // title the view title stands alone.
    return docTitle.isEmpty() ? view.m_sTitle : docTitle + QStringLiteral(" : ") + view.m_sTitle;
}

namespace {
// Key is QString or int here and picks the matching OpenView overload.
template <typename Key>
QWidget* OpenOn(CVuDoc& doc, const Key& key, const QRect& rect, bool activate)
{
    return s_instance ? s_instance->OpenView(doc, key, rect, activate) : nullptr;
}
} // namespace

QWidget* OpenPelixView(CVuDoc& doc, const QString& title, const QRect& rect, bool activate)
{
    return OpenOn(doc, title, rect, activate);
}

QWidget* OpenPelixView(CVuDoc& doc, int titleId, const QRect& rect, bool activate)
{
    return OpenOn(doc, titleId, rect, activate);
}

bool IsPelixViewOpen(const CVuDoc& doc, const QString& title) { return s_instance && s_instance->IsViewOpen(doc, title); }

bool IsPelixViewOpen(const CVuDoc& doc, int titleId) { return s_instance && s_instance->IsViewOpen(doc, titleId); }

QWidget* GetPelixView(const CVuDoc& doc, const QString& title)
{
    return s_instance ? s_instance->GetView(doc, title) : nullptr;
}

QWidget* GetPelixView(const CVuDoc& doc, int titleId) { return s_instance ? s_instance->GetView(doc, titleId) : nullptr; }

bool ClosePelixView(CVuDoc& doc, const QString& title) { return s_instance && s_instance->CloseView(doc, title); }

bool ClosePelixView(CVuDoc& doc, int titleId) { return s_instance && s_instance->CloseView(doc, titleId); }

QWidget* OpenPelixTitlesView(CVuDoc& doc)
{
    // Leaves placement and activation to the defaults of OpenView.
    return s_instance ? s_instance->OpenView(doc, s_instance->TitlesView()) : nullptr;
}

} // namespace Pelix
