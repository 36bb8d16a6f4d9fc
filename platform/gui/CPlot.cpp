#include "platform/gui/CPlot.h"

#include "platform/gui/PlotExport.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/PlotBase.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/gui/FileDialogs.h"

#include <QComboBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Pelix {

namespace {
constexpr double c_wheelZoom = 0.8;
constexpr int c_minFontSize = 40;
constexpr int c_maxFontSize = 720;
constexpr int c_fontStep = 10;
} // namespace

CPlot::CPlot(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(200, 150);
    // A view made active by its tab or by opening shows its size in the
    // ribbon before it is ever clicked.
    ViewRegistry::OnActivated(this, [this] { SetFontComboBoxSelection(); });
}

QString CPlot::GetTitle() const { return m_pPlot ? m_pPlot->GetTitle() : QString(); }

void CPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_pPlot)
        m_pPlot->Render(painter, QRectF(rect()), logicalDpiX());
    if (m_dragButton == Qt::RightButton) {
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_dragStart, m_dragNow).normalized());
    }
}

void CPlot::wheelEvent(QWheelEvent* event)
{
    if (!m_pPlot || event->angleDelta().y() == 0)
        return;
    const double factor = event->angleDelta().y() > 0 ? c_wheelZoom : 1.0 / c_wheelZoom;
    m_pPlot->Zoom().ZoomBy(factor, m_pPlot->PointtoXY(event->position()), m_pPlot->FullExtents());
    update();
}

void CPlot::mousePressEvent(QMouseEvent* event)
{
    if (!m_pPlot)
        return;
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(m_pPlot->PointtoXY(event->position()), event->modifiers());
        return;
    }
    m_dragButton = event->button();
    m_dragStart = m_dragNow = event->position().toPoint();
}

void CPlot::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pPlot)
        return;
    emit CursorMoved(m_pPlot->PointtoXY(event->position()));
    // A drag whose button went up elsewhere (a context menu took the
    // release) ends: the zoom rectangle does not follow the pointer.
    if (m_dragButton != Qt::NoButton && !event->buttons().testFlag(m_dragButton)) {
        m_dragButton = Qt::NoButton;
        update();
        return;
    }
    if (m_dragButton == Qt::MiddleButton) {
        const QPointF from = m_pPlot->PointtoXY(m_dragNow);
        const QPointF to = m_pPlot->PointtoXY(event->position());
        m_pPlot->Zoom().Pan(from - to, m_pPlot->FullExtents());
    }
    m_dragNow = event->position().toPoint();
    if (m_dragButton != Qt::NoButton)
        update();
}

void CPlot::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pPlot && m_dragButton == Qt::RightButton && event->button() == Qt::RightButton)
        m_pPlot->Zoom().ZoomTo(QRectF(m_pPlot->PointtoXY(m_dragStart), m_pPlot->PointtoXY(event->position())),
                               m_pPlot->FullExtents());
    if (event->button() == m_dragButton) {
        m_dragButton = Qt::NoButton;
        update();
    }
}

void CPlot::OnLButtonDown(QPointF, Qt::KeyboardModifiers) {}

void CPlot::OnGrid()
{
    if (!m_pPlot)
        return;
    m_pPlot->m_bGridLines = !m_pPlot->m_bGridLines;
    OnTextOrGridChanged();
    update();
}

void CPlot::OnAutoScale()
{
    if (!m_pPlot)
        return;
    m_pPlot->AutoScale();
    update();
}

void CPlot::OnSetScale()
{
    if (!m_pPlot)
        return;
    bool ok = false;
    const double ratio = QInputDialog::getDouble(this, tr("Set Scale"), tr("Scale 1 :"), std::round(m_pPlot->DrawingScale()),
                                                 1.0, 1e6, 0, &ok);
    if (ok && m_pPlot->SetDrawingScale(ratio)) {
        m_pPlot->UnZoom();
        update();
    }
}

void CPlot::OnUnZoom()
{
    if (m_pPlot)
        m_pPlot->UnZoom();
    update();
}

void CPlot::SetFontSize(int tenthsOfPoint)
{
    if (!m_pPlot)
        return;
    m_pPlot->m_nFontSize = std::clamp(tenthsOfPoint, c_minFontSize, c_maxFontSize);
    OnTextOrGridChanged();
    SetFontComboBoxSelection();
    update();
}

void CPlot::OnTextLarger()
{
    if (m_pPlot)
        SetFontSize(m_pPlot->m_nFontSize + c_fontStep);
}

void CPlot::OnTextSmaller()
{
    if (m_pPlot)
        SetFontSize(m_pPlot->m_nFontSize - c_fontStep);
}

void CPlot::OnQuickFont()
{
    const QList<QComboBox*> combos = QuickFontCombos(this);
    bool ok = false;
    const double points = combos.isEmpty() ? 0.0 : combos.front()->currentText().toDouble(&ok);
    if (ok && points > 0.0)
        SetFontSize(static_cast<int>(std::lround(points * 10.0)));
}

void CPlot::OnCustomFont()
{
    if (!m_pPlot)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(m_pPlot->m_nFontSize / 10.0);
    bool ok = false;
    font = QFontDialog::getFont(&ok, font, this, tr("Plot text"));
    if (ok && font.pointSizeF() > 0.0)
        SetFontSize(static_cast<int>(std::lround(font.pointSizeF() * 10.0)));
}

void CPlot::SetFontComboBoxSelection()
{
    if (!m_pPlot)
        return;
    for (QComboBox* combo : QuickFontCombos(this))
        ShowFontSize(*combo, m_pPlot->m_nFontSize / 10.0);
}

void CPlot::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    SetFontComboBoxSelection();
}

bool CPlot::OnSave(const QString& path)
{
    if (!m_pPlot)
        return false;
    QString target = path;
    if (target.isEmpty()) {
        target = AskSaveFileName(this, tr("Save plot"), GetTitle(),
                                 tr("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"));
    }
    if (target.isEmpty())
        return false;
    if (PlotExport::Save(*m_pPlot, target, size() * 2, logicalDpiX() * 2.0, JobTitles()))
        return true;
    Prompter::Message(QStringLiteral("The file %1 could not be written.").arg(target), Prompter::Buttons::Ok,
                      Prompter::Icon::Error);
    return false;
}

void CPlot::OnEditCopy()
{
    if (m_pPlot)
        PlotExport::CopyToClipboard(*m_pPlot, size());
}

void CPlot::PrintPages(QPrinter& printer, bool)
{
    if (!m_pPlot)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    PlotExport::PaintPage(*m_pPlot, painter, printer, JobTitles(), GetTitle());
    painter.end();
}

void CPlot::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageSetup::PlotLayout());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintPages(printer, false);
}

void CPlot::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageSetup::PlotLayout());
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintPages(*p, true); });
    preview.exec();
}

} // namespace Pelix
