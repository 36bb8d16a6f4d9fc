// The same plot commands on every plot view: grid, auto scale after a set
// scale, text size (bigger, smaller, quick font), colours, and the font combo
// of the ribbon following the active plot.
#include "ResultsFixture.h"

#include "graphics/DataFrame.h"
#include "graphics/GraphicsCommands.h"
#include "graphics/GraphicsData.h"
#include "graphics/GraphicsFrame.h"
#include "graphics/GraphicsView.h"
#include "graphics/TolvanDataFrame.h"
#include "graphics/TolvanGraphicsData.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"
#include "platform/gui/core/PlotBase.h"

#include <QComboBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Pelix;

namespace {

void RunCommand(CommandMap& map, int id)
{
    const CommandMap::Entry* entry = map.Find(id);
    ASSERT_NE(entry, nullptr) << id;
    CCmdUI ui(id);
    if (entry->m_update)
        entry->m_update(ui);
    ASSERT_TRUE(ui.m_bEnabled) << id;
    entry->m_handler(id);
}

} // namespace

TEST(PlotCommands, EveryPlotViewCarriesTheSameCommands)
{
    auto doc = AnalysedProppedWall();
    // A window with the ribbon's quick-font combo over the three plot views.
    QWidget window;
    CommandRegistry commands;
    commands.AddCommand(ID_QUICK_FONT, QStringLiteral("Quick Font"));
    auto* ribbon = new Ribbon(commands, &window);
    ribbon->AddPanel(ribbon->AddCategory(QStringLiteral("Graphical Output")), QStringLiteral("Show"));
    QComboBox* combo = ribbon->AddCombo(ID_QUICK_FONT, FontSizes());
    auto* results = new GraphicsFrame(*doc, &window);
    auto* entry = new DataFrame(*doc, &window);
    auto* input = new TolvanDataFrame(*doc, nullptr, &window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{ribbon, results, entry, input})
        layout->addWidget(w);
    struct View { const char* name; CommandMap& map; CPlot& plot; };
    const View views[] = {{"Graphical Output", results->Commands(), results->View()},
                          {"Data Entry View", entry->Commands(), entry->View()},
                          {"Graphical input", input->Commands(), input->View()}};
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        for (int id : {ID_SHOW_GRID, GraphicsCommand::AutoScale, ID_SET_SCALE, ID_UNZOOM, ID_SAVE_VIEW, ID_EDIT_COPY,
                       ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, GraphicsCommand::TextLarger, GraphicsCommand::TextSmaller,
                       ID_QUICK_FONT, ID_CUSTOM_FONT, ID_COLOURS})
            EXPECT_NE(v.map.Find(id), nullptr) << id;
        PlotBase& plot = *v.plot.Plot();
        // Auto scale after a set scale fits the window again.
        ASSERT_TRUE(plot.SetDrawingScale(200.0));
        RunCommand(v.map, GraphicsCommand::AutoScale);
        EXPECT_EQ(plot.m_nScaleMode, 0);
        // Text size: a step each way, and the quick-font size of the ribbon.
        const int size = plot.m_nFontSize;
        RunCommand(v.map, GraphicsCommand::TextLarger);
        EXPECT_EQ(plot.m_nFontSize, size + 10);
        RunCommand(v.map, GraphicsCommand::TextSmaller);
        EXPECT_EQ(plot.m_nFontSize, size);
        combo->setCurrentText(QStringLiteral("14"));
        RunCommand(v.map, ID_QUICK_FONT);
        EXPECT_EQ(plot.m_nFontSize, 140);
        // The combo follows the plot's size.
        combo->setCurrentText(QStringLiteral("8"));
        v.plot.SetFontComboBoxSelection();
        EXPECT_EQ(combo->currentText(), QStringLiteral("14"));
    }
}
