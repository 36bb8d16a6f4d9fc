/*
 * Turns mouse events into edits of the document's model and keeps the status pane in step. Each
 * move or press first goes through the tracking, which hands the editor the position in plot
 * coordinates; a left press then edits at that position. The captured flag is shared by these
 * paths and tells whether the mouse is inside the plot area.
 */
#include "graphics/GraphicsData.h"

#include "app/KervDoc.h"
#include "graphics/DataStatusPane.h"
#include "platform/gui/core/PlotMapping.h"

#include <QMouseEvent>

// The editor is declared after the plot and the dialogs because it is built from both.
GraphicsData::GraphicsData(CKervDoc& doc, DataStatusPane* pane, QWidget* parent)
    : CPlot(parent), m_doc(doc), m_pPane(pane), m_plot(doc), m_dialogs(this), m_editor(doc, m_plot, m_dialogs)
{
    SetPlot(&m_plot);
    m_editor.SetSender(this);
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, [this](QObject*, long, QObject*) { update(); });
}

void GraphicsData::OnInitialUpdate()
{
    m_plot.SyncSelection();
}

void GraphicsData::TrackMouse(QPointF device)
{
    if (!Pelix::PlotHit::InPlotArea(m_plot.Mapping(), device)) {
        if (m_bCaptured)
            Release();
        return;
    }
    if (!m_bCaptured) {
        m_bCaptured = true;
        setCursor(Qt::CrossCursor);
    }
    const QPointF world = m_plot.PointtoXY(device);
    m_editor.SetMouse(world.x(), world.y());
    // One decimal in a width of six: a level of 12.34 is shown as 12.3 with two spaces before it.
    if (m_pPane)
        m_pPane->SetLevelText(QString::asprintf("%6.1f", world.y()));
}

void GraphicsData::Release()
{
    m_bCaptured = false;
    setCursor(Qt::ArrowCursor);
    if (m_pPane)
        m_pPane->SetLevelText({});
}

void GraphicsData::mouseMoveEvent(QMouseEvent* event)
{
    TrackMouse(event->position());
    CPlot::mouseMoveEvent(event);
}

void GraphicsData::leaveEvent(QEvent* event)
{
    if (m_bCaptured)
        Release();
    CPlot::leaveEvent(event);
}

bool GraphicsData::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && m_bCaptured)
        Release();
    return CPlot::event(event);
}

void GraphicsData::mousePressEvent(QMouseEvent* event)
{
    // A press is also a move to its point (the press may come first).
    TrackMouse(event->position());
    // A right press is handled here and does not reach the base class.
    if (event->button() == Qt::RightButton) {
        OnRButtonDown();
        return;
    }
    CPlot::mousePressEvent(event);
}

void GraphicsData::OnLButtonDown(QPointF, Qt::KeyboardModifiers modifiers)
{
    // Without capture the press lies outside the plot area, and the editor would still hold an
    // older position.
    if (m_editor.IsLocked() || !m_bCaptured)
        return;
    m_editor.OnLButtonDown(modifiers.testFlag(Qt::ShiftModifier));
    ShowSelection();
    update();
}

// Unlike the left button this does not need the mouse inside the plot area. The capture is let go
// before the editor acts.
void GraphicsData::OnRButtonDown()
{
    if (m_editor.IsLocked())
        return;
    if (m_bCaptured)
        Release();
    m_editor.OnRButtonDown();
    ShowSelection();
    update();
}

void GraphicsData::ShowSelection()
{
    if (m_pPane)
        m_pPane->SetSelectionText(m_editor.SelectionFromText(), m_editor.SelectionToText());
}
