#pragma once

#include "platform/data/CTitles.h"

#include <QPoint>
#include <QWidget>

class QPrinter;

namespace Pelix {

class PlotBase;

// The plot view base: a widget showing a PlotBase, with zoom (wheel, or a
// rectangle dragged with the right button), pan (middle button), grid,
// text size, save as PNG/SVG/PDF, copy, print and print preview. Views
// derive from it and hand it their plot; a left press goes to
// OnLButtonDown with its world point.
class CPlot : public QWidget
{
    Q_OBJECT
public:
    explicit CPlot(QWidget* parent = nullptr);

    PlotBase* Plot() const { return m_pPlot; }
    // Whether a zoom rectangle or a pan is being dragged.
    bool IsDragging() const { return m_dragButton != Qt::NoButton; }
    virtual QString GetTitle() const;
    // The job titles printed in the page frame; none by default.
    virtual Data::CTitles JobTitles() const { return {}; }

    // Commands of the base.
    void OnGrid();
    void OnAutoScale();
    // Asks for a drawing scale 1 : n and keeps it (until auto scale).
    void OnSetScale();
    void OnUnZoom();
    void OnTextLarger();
    void OnTextSmaller();
    // The ribbon's quick-font size and the font dialog's size become the
    // plot's text size; the combo shows the plot's size while it is active.
    void OnQuickFont();
    void OnCustomFont();
    void SetFontComboBoxSelection();
    // Sets the text size (tenths of a point, kept to the sizes a plot can show).
    void SetFontSize(int tenthsOfPoint);
    // Saves by the path's suffix (.png, .svg, .pdf); asks for a path when empty.
    bool OnSave(const QString& path = {});
    void OnEditCopy();
    void OnFilePrint();
    void OnFilePrintPreview();

    // Prints the view's pages on a printer (preview: for the print preview);
    // one page of the plot by default.
    virtual void PrintPages(QPrinter& printer, bool preview);

signals:
    // The world point under the mouse.
    void CursorMoved(QPointF world);

protected:
    void SetPlot(PlotBase* plot) { m_pPlot = plot; }
    // The grid or the text size changed; nothing by default.
    virtual void OnTextOrGridChanged() {}
    virtual void OnLButtonDown(QPointF world, Qt::KeyboardModifiers modifiers);

    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PlotBase* m_pPlot = nullptr;
    QPoint m_dragStart;
    QPoint m_dragNow;
    Qt::MouseButton m_dragButton = Qt::NoButton;
};

} // namespace Pelix
