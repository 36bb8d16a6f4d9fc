#pragma once

#include <QColor>
#include <QDialog>

#include <vector>

class QGridLayout;
class QPushButton;

namespace Pelix {

// "Colours": the plot palette's line colours and soil-zone fills as
// swatches; a click on one chooses its colour. OK puts the colours into
// use and keeps them in the settings; Cancel leaves the palette alone.
class PlotColoursDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PlotColoursDialog(QWidget* parent = nullptr);

    // A swatch's colour (line colours, else fills); an index outside: nothing.
    void SetColour(bool line, int index, const QColor& colour);
    QColor Colour(bool line, int index) const;
    // The program's own colours in every swatch.
    void RestoreDefaults();
    void accept() override;

private:
    void AddSwatch(QGridLayout* grid, bool line, int index, const QString& text);
    void ChooseColour(bool line, int index);
    void ShowSwatches();

    std::vector<QColor> m_line;
    std::vector<QColor> m_fill;
    std::vector<QPushButton*> m_lineButtons;
    std::vector<QPushButton*> m_fillButtons;
};

// Runs the Colours dialog; after OK every plot view is drawn again.
void EditPlotColours(QWidget* parent);

} // namespace Pelix
