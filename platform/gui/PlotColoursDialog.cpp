/*
 * Lets the user edit a private copy of the plot palette and writes it back only on OK. The
 * constructor copies the palette into two colour vectors and builds one button per swatch. Clicks
 * and Restore Defaults change only those vectors, and ShowSwatches then repaints the buttons from
 * them. Button and colour vectors run in parallel by index, so their sizes must stay equal.
 * EditPlotColours runs the dialog and redraws the open plots once the palette holds the new
 * colours.
 */
#include "platform/gui/PlotColoursDialog.h"

#include "platform/gui/CPlot.h"
#include "platform/gui/core/PlotPalette.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Pelix {

namespace {

// What each line colour draws in the plots.
const char* const c_lineUses[] = {
    "Model lines, external pressures", "Displacements, struts", "Water", "Bending moment", "Passive limit",
    "Shear force, surcharges, wall loads", "Total stress", "Active limit", "Effective stress, wall",
    "K0 pressures (integral bridge)", "Integral-bridge K0 pressure",
};

} // namespace

PlotColoursDialog::PlotColoursDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Colours"));
    for (int i = 0; i < PlotPalette::LineColorCount(); ++i)
        m_line.push_back(PlotPalette::LineColor(i));
    for (int i = 0; i < PlotPalette::FillColorCount(); ++i)
        m_fill.push_back(PlotPalette::FillColor(i));
    // Sized before any AddSwatch call, which stores its button by index. Fill 0 gets no button, so
    // its entry stays null.
    m_lineButtons.resize(m_line.size(), nullptr);
    m_fillButtons.resize(m_fill.size(), nullptr);

    auto* lines = new QGroupBox(tr("Lines"));
    auto* lineGrid = new QGridLayout(lines);
    // The use texts repeat when the palette has more line colours than texts: with 11 texts,
    // colour 11 would take text 0 again rather than read past the array.
    for (int i = 0; i < static_cast<int>(m_line.size()); ++i)
        AddSwatch(lineGrid, true, i, tr(c_lineUses[i % std::size(c_lineUses)]));
    auto* fills = new QGroupBox(tr("Soil zones"));
    // A swatch's label names the first two materials that share its fill: fill 3 reads "Material
    // 3, 11, ...".
    auto* fillGrid = new QGridLayout(fills);
    // Fill 0 is the paper; soil zones take fills 1 to 8.
    for (int i = 1; i < static_cast<int>(m_fill.size()); ++i)
        AddSwatch(fillGrid, false, i, tr("Material %1, %2, ...").arg(i).arg(i + 8));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults);
    // accept is virtual, so this connection reaches the override below, which stores the palette
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Restore Defaults emits neither accepted nor rejected, so its click is connected directly and
    // the dialog stays open.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &PlotColoursDialog::RestoreDefaults);
    auto* columns = new QHBoxLayout;
    columns->addWidget(lines);
    columns->addWidget(fills);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    ShowSwatches();
}

void PlotColoursDialog::AddSwatch(QGridLayout* grid, bool line, int index, const QString& text)
{
    auto* button = new QPushButton;
    button->setFixedSize(44, 22);
    // Gives names such as "Line0" or "Fill3", by which a button can be found among the dialog's
    // children.
    button->setObjectName(QStringLiteral("%1%2").arg(line ? "Line" : "Fill").arg(index));
    connect(button, &QPushButton::clicked, this, [this, line, index] { ChooseColour(line, index); });
    // Read once, before either widget is added: the button makes the grid grow, and a second
    // reading would put the label one row lower.
    const int row = grid->rowCount();
    grid->addWidget(button, row, 0);
    grid->addWidget(new QLabel(text), row, 1);
    (line ? m_lineButtons : m_fillButtons)[static_cast<std::size_t>(index)] = button;
}

// Repaints every swatch from the working copies. The null test skips the entry of fill 0, and
// name() gives the colour as #rrggbb, which the style sheet accepts.
void PlotColoursDialog::ShowSwatches()
{
    const auto show = [](const std::vector<QPushButton*>& buttons, const std::vector<QColor>& colours) {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i])
                buttons[i]->setStyleSheet(QStringLiteral("background-color: %1;").arg(colours[i].name()));
    };
    show(m_lineButtons, m_line);
    show(m_fillButtons, m_fill);
}

// An index out of range or an invalid colour leaves everything as it was. Fill 0 is accepted
// although it has no swatch.
void PlotColoursDialog::SetColour(bool line, int index, const QColor& colour)
{
    std::vector<QColor>& colours = line ? m_line : m_fill;
    if (index < 0 || index >= static_cast<int>(colours.size()) || !colour.isValid())
        return;
    colours[static_cast<std::size_t>(index)] = colour;
    ShowSwatches();
}

// An index out of range gives an invalid QColor, which callers can tell from a real colour with
// isValid().
QColor PlotColoursDialog::Colour(bool line, int index) const
{
    const std::vector<QColor>& colours = line ? m_line : m_fill;
    return index >= 0 && index < static_cast<int>(colours.size()) ? colours[static_cast<std::size_t>(index)] : QColor();
}

void PlotColoursDialog::ChooseColour(bool line, int index)
{
    // The picker returns an invalid colour when cancelled, so the swatch then keeps its old one.
    const QColor chosen = QColorDialog::getColor(Colour(line, index), this, tr("Colours"));
    if (chosen.isValid())
        SetColour(line, index, chosen);
}

// Changes the working copies alone, fill 0 included; Cancel afterwards still leaves the palette
// untouched.
void PlotColoursDialog::RestoreDefaults()
{
    for (int i = 0; i < static_cast<int>(m_line.size()); ++i)
        m_line[static_cast<std::size_t>(i)] = PlotPalette::DefaultLineColor(i);
    for (int i = 0; i < static_cast<int>(m_fill.size()); ++i)
        m_fill[static_cast<std::size_t>(i)] = PlotPalette::DefaultFillColor(i);
    ShowSwatches();
}

// The whole palette is set first and then saved once, all before the base class ends exec(), so
// the caller already sees the new colours.
void PlotColoursDialog::accept()
{
    for (int i = 0; i < static_cast<int>(m_line.size()); ++i)
        PlotPalette::SetLineColor(i, m_line[static_cast<std::size_t>(i)]);
    for (int i = 0; i < static_cast<int>(m_fill.size()); ++i)
        PlotPalette::SetFillColor(i, m_fill[static_cast<std::size_t>(i)]);
    PlotPalette::Save();
    QDialog::accept();
}

void EditPlotColours(QWidget* parent)
{
    PlotColoursDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // allWidgets also finds plots nested inside other windows, which a walk over the top-level
    // windows alone would miss.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* plot = qobject_cast<CPlot*>(widget))
            plot->update();
}

} // namespace Pelix
