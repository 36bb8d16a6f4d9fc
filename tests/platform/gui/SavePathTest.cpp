/*
 * Checks how a save path gets its extension from the chosen file type. Each table row holds a
 * path, the chosen filter, the filters on offer and the result expected from WithChosenExtension.
 * A path that already ends in an offered type is kept, even when another type is chosen.
 */
#include "platform/gui/core/SavePath.h"

#include <gtest/gtest.h>

TEST(SavePath, TheChosenTypeDecidesTheExtensionWhateverDotsTheNameHolds)
{
    const QStringList report = {"Text (*.txt)", "HTML (*.html)", "PDF (*.pdf)"};
    const QStringList model = {"Kerv Data File (*.kvd)", "Json Data File (*.json)"};
    const QStringList oldFormat = {"Kerv data files (*.kvd)", "All files (*.*)"};
    struct Case
    {
        const char* path;
        const char* filter;
        QStringList offered;
        const char* expected;
    };
    // With PDF chosen, /tmp/report.html stays as it is because html is also on offer. /tmp/Section
    // 2.1 ends in .1, which no filter offers, so it becomes /tmp/Section 2.1.kvd. Case is ignored
    // (Wall.KVD is kept), a wildcard filter adds nothing, and an empty path stays empty.
    const Case cases[] = {
        {"/tmp/report", "PDF (*.pdf)", report, "/tmp/report.pdf"},
        {"/tmp/report", "Text (*.txt)", report, "/tmp/report.txt"},
        {"/tmp/report.html", "PDF (*.pdf)", report, "/tmp/report.html"},
        {"/tmp/plot", "SVG drawing (*.svg)", {"SVG drawing (*.svg)"}, "/tmp/plot.svg"},
        {"/tmp/my.dir/plot", "PNG image (*.png)", {"PNG image (*.png)"}, "/tmp/my.dir/plot.png"},
        {"/tmp/report", "All files (*)", {"All files (*)"}, "/tmp/report"},
        {"", "PDF (*.pdf)", report, ""},
        // A dot that names no offered type is part of the name.
        {"/tmp/Section 2.1", "Kerv Data File (*.kvd)", model, "/tmp/Section 2.1.kvd"},
        {"/tmp/Section 2.1", "Json Data File (*.json)", model, "/tmp/Section 2.1.json"},
        {"/tmp/wall v1.2.final", "Json Data File (*.json)", model, "/tmp/wall v1.2.final.json"},
        {"/tmp/Section 2.1.json", "Json Data File (*.json)", model, "/tmp/Section 2.1.json"},
        {"/tmp/Wall.KVD", "Kerv Data File (*.kvd)", model, "/tmp/Wall.KVD"},
        {"/tmp/Section 2.1", "Kerv data files (*.kvd)", oldFormat, "/tmp/Section 2.1.kvd"},
        {"/tmp/Section 2.1", "All files (*.*)", oldFormat, "/tmp/Section 2.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pelix::WithChosenExtension(c.path, c.filter, c.offered), QString(c.expected)) << c.path << " " << c.filter;
}
