// The plot palette the Colours command edits: changes reach every plot,
// are kept in the settings, and the defaults come back on request.
#include "platform/gui/PlotColoursDialog.h"
#include "platform/gui/core/PlotBase.h"
#include "platform/gui/core/PlotPalette.h"
#include "platform/util/Profile.h"

#include <QDir>

#include "KervTestPaths.h"

#include <gtest/gtest.h>

using namespace Pelix;

TEST(PlotColours, DialogChangesThePaletteAndKeepsItInTheSettings)
{
    const QColor blue = PlotPalette::DefaultLineColor(1);
    {
        PlotColoursDialog dialog;
        QDir().mkpath(QStringLiteral(KERV_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(KERV_BINARY_DIR "/screenshots/gui_plot_colours.png")));
        EXPECT_EQ(dialog.Colour(true, 1), PlotBase::LineColor(1));
        dialog.SetColour(true, 1, QColor(10, 200, 30));
        dialog.SetColour(false, 3, QColor(1, 2, 3));
        dialog.SetColour(true, 99, Qt::red);   // no such swatch: nothing
        EXPECT_EQ(PlotBase::LineColor(1), blue) << "nothing changes before OK";
        dialog.accept();
    }
    EXPECT_EQ(PlotBase::LineColor(1), QColor(10, 200, 30));
    EXPECT_EQ(PlotBase::FillColor(3), QColor(1, 2, 3));
    EXPECT_EQ(PlotBase::LineColor(PlotPalette::LineColorCount() + 1), QColor(10, 200, 30)) << "indices wrap around";
    const auto settings = Util::OpenPelixProfile(QStringLiteral("Colours"));
    EXPECT_EQ(settings->value("Line1").toString(), "#0ac81e");
    EXPECT_EQ(settings->value("Fill3").toString(), "#010203");
    {
        // Cancel changes nothing; Restore defaults then OK brings the program's colours back.
        PlotColoursDialog cancelled;
        cancelled.SetColour(true, 1, Qt::red);
        cancelled.reject();
        EXPECT_EQ(PlotBase::LineColor(1), QColor(10, 200, 30));
        PlotColoursDialog restored;
        restored.RestoreDefaults();
        EXPECT_EQ(restored.Colour(true, 1), blue);
        restored.accept();
    }
    EXPECT_EQ(PlotBase::LineColor(1), blue);
    EXPECT_EQ(PlotBase::FillColor(3), PlotPalette::DefaultFillColor(3));
    EXPECT_EQ(settings->value("Line1").toString(), blue.name());
}
