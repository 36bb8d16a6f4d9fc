#include "input/CurveEditorFrame.h"

#include "app/KervDoc.h"
#include "input/InputTableView.h"
#include "input/core/CurveTables.h"
#include "platform/gui/core/RecordTableModel.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// --- Plot -----------------------------------------------------------------------------------

CurvePlot::CurvePlot(CurveEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void CurvePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(60, 20, -20, -40);
    std::vector<QPointF> points;
    for (const auto& point : m_editor.EditCurve().m_vPoints)
        if (std::isfinite(point.m_dX) && std::isfinite(point.m_dY))
            points.emplace_back(point.m_dX, point.m_dY);
    // Axes from 0 (or below) to the largest values, with a margin above.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const QPointF& p : points) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    x1 = x1 > x0 ? x1 + 0.05 * (x1 - x0) : x0 + 1.0;
    y1 = y1 > y0 ? y1 + 0.05 * (y1 - y0) : y0 + 1.0;
    auto map = [&](const QPointF& p) {
        return QPointF(area.left() + (p.x() - x0) / (x1 - x0) * area.width(),
                       area.bottom() - (p.y() - y0) / (y1 - y0) * area.height());
    };
    painter.setPen(palette().color(QPalette::Text));
    painter.drawRect(area);
    const QString yTitle = m_editor.IsKdFamily() ? "K*d" : "RF,G";
    painter.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 16), Qt::AlignCenter, "d'd/H'");
    painter.drawText(QRectF(4, area.top(), 52, 16), Qt::AlignLeft, yTitle);
    painter.drawText(QRectF(area.left() - 4, area.bottom() + 4, 60, 16), Qt::AlignLeft, QString::number(x0, 'g', 4));
    painter.drawText(QRectF(area.right() - 60, area.bottom() + 4, 60, 16), Qt::AlignRight, QString::number(x1, 'g', 4));
    painter.drawText(QRectF(4, area.bottom() - 16, 52, 16), Qt::AlignRight, QString::number(y0, 'g', 4));
    painter.drawText(QRectF(4, area.top() + 16, 52, 16), Qt::AlignRight, QString::number(y1, 'g', 4));
    painter.setPen(QPen(QColor(0, 90, 200), 2));
    for (size_t i = 1; i < points.size(); ++i)
        painter.drawLine(map(points[i - 1]), map(points[i]));
    for (const QPointF& p : points)
        painter.drawRect(QRectF(map(p) - QPointF(3, 3), QSizeF(6, 6)));
}

// --- Page edit dialog -----------------------------------------------------------------------

CCurveTabDlg::CCurveTabDlg(const QString& pageTitle, QWidget* parent) : QDialog(parent), m_title(new QLineEdit(pageTitle))
{
    setWindowTitle(tr("Page Edit Options"));
    auto* group = new QGroupBox(tr("Page title"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_title);
    auto* buttons = new QDialogButtonBox;
    const std::pair<const char*, int> ids[] = {
        {"Apply", Apply}, {"Undo", Undo}, {"Copy Curve", CopyCurve}, {"Delete Curve", DeleteCurve}};
    for (const auto& [text, id] : ids) {
        QPushButton* button = buttons->addButton(tr(text), QDialogButtonBox::ActionRole);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id = id] { done(id); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(m_title, &QLineEdit::returnPressed, this, &QDialog::accept);
}

QString CCurveTabDlg::PageTitle() const
{
    return m_title->text();
}

// --- Frame ----------------------------------------------------------------------------------

CGraphFrame::CGraphFrame(CKervDoc& doc, bool kdCurves, QWidget* parent)
    : QWidget(parent), m_editor(doc, kdCurves), m_tabs(new QTabBar(this))
{
    m_editor.FillCurveTabs();
    m_editor.SelectCurve(0);
    auto table = std::make_unique<CGraphDataTable>(m_editor);
    table->Rebuild();
    m_table = table.get();
    m_tableView = new InputTableView(std::move(table));
    m_plot = new CurvePlot(m_editor);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_tableView);
    splitter->addWidget(m_plot);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({270, 540});
    splitter->handle(1)->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    layout->addWidget(splitter, 1);
    m_tabs->setExpanding(false);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabs, &QTabBar::tabBarClicked, this, &CGraphFrame::OnTabClicked);
    connect(m_tabs, &QWidget::customContextMenuRequested, this, &CGraphFrame::OnTabMenu);
    connect(&m_tableView->Model(), &QAbstractItemModel::dataChanged, m_plot, qOverload<>(&QWidget::update));
    connect(&m_tableView->Model(), &QAbstractItemModel::modelReset, m_plot, qOverload<>(&QWidget::update));
    FillCurveTabs();
    setWindowTitle(kdCurves ? "Kp Curves" : "Stiffness Curves");
}

CGraphFrame::~CGraphFrame()
{
    // The table and the plot read the editor until they are gone.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

Pelix::CommandMap& CGraphFrame::Commands()
{
    return m_tableView->Commands();
}

void CGraphFrame::FillCurveTabs()
{
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const QString& title : m_editor.FillCurveTabs())
        m_tabs->addTab(title);
    m_tabs->setCurrentIndex(m_editor.CurrentCurve());
}

void CGraphFrame::ShowCurrentCurve()
{
    FillCurveTabs();
    m_tableView->Model().Change([this](Pelix::RecordTable&) {
        m_table->ReloadFields();
        return true;
    });
    m_plot->update();
}

void CGraphFrame::OnTabClicked(int index)
{
    if (index < 0)
        return;
    m_editor.OnTabClick(index);
    ShowCurrentCurve();
}

void CGraphFrame::OnTabMenu(const QPoint& position)
{
    const int index = m_tabs->tabAt(position);
    if (index < 0 || index >= m_tabs->count() - 1)
        return;
    CCurveTabDlg dialog(m_editor.EditCurve().Name(), this);
    const int result = dialog.exec();
    ApplyPageEdit(result, dialog.PageTitle());
}

void CGraphFrame::ApplyPageEdit(int result, const QString& title)
{
    bool changed = false;
    if (result == QDialog::Accepted || result == CCurveTabDlg::Apply)
        changed = m_editor.RenameCurve(title);
    else if (result == CCurveTabDlg::CopyCurve)
        changed = m_editor.CopyCurve();
    else if (result == CCurveTabDlg::DeleteCurve)
        changed = m_editor.DeleteCurve();
    if (changed)
        ShowCurrentCurve();
}
