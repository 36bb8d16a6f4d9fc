#pragma once

#include "graphics/core/DataEntryEditor.h"
#include "graphics/core/DataEntryPlot.h"
#include "input/InputDialogs.h"
#include "platform/gui/CPlot.h"

class CKervDoc;
class DataStatusPane;

// The "Data Entry View": the DataEntryPlot of the document's current stage
// on screen. Mouse presses in the plot edit the model by the document's
// graphical input mode (DataEntryEditor); the status pane shows the level
// under the mouse and the node selection. Any update hint redraws it.
class GraphicsData : public Pelix::CPlot
{
    Q_OBJECT
public:
    GraphicsData(CKervDoc& doc, DataStatusPane* pane, QWidget* parent = nullptr);

    DataEntryPlot& Plot() { return m_plot; }
    DataEntryEditor& Editor() { return m_editor; }
    CKervDoc& Document() { return m_doc; }
    // The dialogs the edits open (tests give scripted ones).
    void SetDialogs(IInputDialogs& dialogs) { m_editor.SetDialogs(dialogs); }
    bool IsCaptured() const { return m_bCaptured; }

    void OnInitialUpdate();

protected:
    void OnLButtonDown(QPointF world, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A deactivated window (the view's children get its deactivation) lets the mouse go.
    bool event(QEvent* event) override;

private:
    // Follows the mouse: inside the plot area the cross cursor and the level
    // in the status pane; leaving it releases both.
    void TrackMouse(QPointF device);
    void Release();
    void OnRButtonDown();
    void ShowSelection();

    CKervDoc& m_doc;
    DataStatusPane* m_pPane;
    DataEntryPlot m_plot;
    QtInputDialogs m_dialogs;
    DataEntryEditor m_editor;
    bool m_bCaptured = false;
};
