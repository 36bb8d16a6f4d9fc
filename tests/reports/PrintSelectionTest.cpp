// The print-selection rules: availability, layouts, Envelope, Select all,
// Invert selection and what reaches the document.
#include "app/KervDoc.h"
#include "common/Screenshot.h"
#include "reports/PageSetup.h"
#include "reports/core/PrintSelection.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using Box = PrintSelection::Box;

namespace {

// Baseline for these tests: geometry, materials and surcharges are available, and the flags not
// set here keep their defaults. The tests count on results and wall loads being off in it.
PrintSelection::Availability Bare()
{
    PrintSelection::Availability a;
    a.geometry = a.materials = a.surcharges = true;
    return a;
}

// Reads the boxes in enum order, so the expected lists below are positional: index 1 is Geometry,
// index 4 Struts. Adding or reordering a box shifts every list.
std::vector<bool> Values(const PrintSelection& s)
{
    std::vector<bool> v;
    for (int b = 0; b < PrintSelection::BoxCount; ++b)
        v.push_back(s.Value(Box(b)));
    return v;
}

} // namespace

TEST(PrintSelection, TabularSelectsWhatIsAvailable)
{
    // Stage changes (index 6) starts ticked although Bare() sets no flag for it.
    PrintSelection s(Bare());
    // Notes, Geometry, Soil, Surcharges, Struts, Wall loads, Stage changes, Full results, Stability.
    EXPECT_EQ(Values(s), (std::vector<bool>{false, true, true, true, false, false, true, false, false}));
    EXPECT_FALSE(s.IsEnabled(PrintSelection::Notes));
    EXPECT_FALSE(s.IsEnabled(PrintSelection::FullResults));
    EXPECT_EQ(s.Text(PrintSelection::SoilProperties), "Soil Properties");
    // Graphical and back restores the tabular defaults.
    s.Click(PrintSelection::Geometry, false);
    // The round trip drops the click above: Geometry was turned off, yet index 1 is true again
    // afterwards.
    s.SetType(PrintSelection::Graphical);
    s.SetType(PrintSelection::Tabular);
    EXPECT_EQ(Values(s), (std::vector<bool>{false, true, true, true, false, false, true, false, false}));
}

TEST(PrintSelection, GraphicalEnvelopeRules)
{
    PrintSelection::Availability a = Bare();
    a.results = a.fullGraphics = true;
    PrintSelection s(a);
    // The graphical layout reuses the same boxes under other meanings, so the Struts box now
    // stands for the envelope.
    s.SetType(PrintSelection::Graphical);
    EXPECT_EQ(s.Text(PrintSelection::Struts), "Envelope");
    EXPECT_FALSE(s.IsVisible(PrintSelection::FullResults));
    EXPECT_EQ(Values(s), (std::vector<bool>{true, true, true, true, false, false, false, false, false}));
    // Envelope excludes the other plots: ticking it clears indices 0 to 3, and unticking it brings
    // those four back.
    s.Click(PrintSelection::Struts, true);
    EXPECT_EQ(Values(s), (std::vector<bool>{false, false, false, false, true, false, false, false, false}));
    s.Click(PrintSelection::Struts, false);
    EXPECT_EQ(Values(s), (std::vector<bool>{true, true, true, true, false, false, false, false, false}));
    // Because of that exclusion, Select all leaves Envelope off. Invert then swaps the two sides:
    // the four plots go off and Envelope alone comes on.
    s.SelectAll();
    EXPECT_FALSE(s.Value(PrintSelection::Struts));
    s.Invert();
    EXPECT_EQ(Values(s), (std::vector<bool>{false, false, false, false, true, false, false, false, false}));
    // With the stability plots current, Displacement and Envelope are unavailable.
    a.fullGraphics = false;
    // A second selection is built because availability is handed over at construction.
    PrintSelection stability(a);
    stability.SetType(PrintSelection::Graphical);
    EXPECT_FALSE(stability.IsEnabled(PrintSelection::Notes));
    EXPECT_FALSE(stability.IsEnabled(PrintSelection::Struts));
    stability.Invert();
    EXPECT_FALSE(stability.Value(PrintSelection::Notes));
    EXPECT_FALSE(stability.Value(PrintSelection::Struts));
}

TEST(PrintSelection, InvertKeepsUnavailableBoxesOff)
{
    PrintSelection s(Bare());
    // The four ticked boxes go off and the five unavailable ones stay off, leaving all nine false.
    // The second Invert therefore restores exactly the starting four.
    s.Invert();
    EXPECT_EQ(Values(s), (std::vector<bool>{false, false, false, false, false, false, false, false, false}));
    s.Invert();
    EXPECT_EQ(Values(s), (std::vector<bool>{false, true, true, true, false, false, true, false, false}));
}

TEST(PrintSelection, DialogInvertReadsTheBoxesFirst)
{
    PrintSelection::Availability a = Bare();
    a.wallLoads = true;
    PageSetup dialog(a);
    dialog.show();
    SaveScreenshot(dialog, "print-selection");
    // Clicked by hand: Geometry off, Wall loads stays on.
    dialog.Box(PrintSelection::Geometry)->click();
    EXPECT_FALSE(dialog.Box(PrintSelection::Geometry)->isChecked());
    // Inverting starts from the boxes as they stand, including the manual click: Geometry goes
    // from off to on, while Soil Properties and Wall loads go from on to off.
    dialog.OnInvertSelection();
    EXPECT_TRUE(dialog.Box(PrintSelection::Geometry)->isChecked());
    EXPECT_FALSE(dialog.Box(PrintSelection::SoilProperties)->isChecked());
    EXPECT_FALSE(dialog.Box(PrintSelection::WallLoads)->isChecked());
    EXPECT_FALSE(dialog.Box(PrintSelection::Notes)->isChecked()); // unavailable: stays off
    // The invert left Wall loads off, so this click ticks it again before the dialog is accepted.
    dialog.Box(PrintSelection::WallLoads)->click();
    dialog.accept();
    // The wall-load choice reaches the document.
    CKervDoc doc;
    // The stored flags combine both steps: Geometry is 1 from the invert, Wall loads 1 from the
    // last click, and Soil Properties 0.
    dialog.Selection().StoreIn(doc);
    EXPECT_EQ(doc.m_bSelWallLoads, 1);
    EXPECT_EQ(doc.m_bSelGeometry, 1);
    EXPECT_EQ(doc.m_bSelSoilProperties, 0);
    // Storing a selection also raises the document's pending flag, besides the box values.
    EXPECT_EQ(doc.m_bPrintSelectionPending, 1);
}
