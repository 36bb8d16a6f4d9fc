#include "platform/gui/core/SavePath.h"

#include <gtest/gtest.h>

TEST(SavePath, TheChosenTypesExtensionIsAddedOnlyWhenNoneWasTyped)
{
    struct Case
    {
        const char* path;
        const char* filter;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/report", "PDF (*.pdf)", "/tmp/report.pdf"},
        {"/tmp/report", "Text (*.txt)", "/tmp/report.txt"},
        {"/tmp/report.html", "PDF (*.pdf)", "/tmp/report.html"},
        {"/tmp/plot", "SVG drawing (*.svg)", "/tmp/plot.svg"},
        {"/tmp/my.dir/plot", "PNG image (*.png)", "/tmp/my.dir/plot.png"},
        {"/tmp/report", "All files (*)", "/tmp/report"},
        {"", "PDF (*.pdf)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pelix::WithChosenExtension(c.path, c.filter), QString(c.expected)) << c.path << " " << c.filter;
}
