/*
 * Exercises the registry that creates, finds, activates and closes document views inside a
 * QMdiArea. The fixture registers view kinds whose factories return labels, and each test then
 * opens views for one or two bare documents. The tests follow a document's life: lookup by title,
 * alias or id, the Titles view that replaces a closed last view, the guard that can refuse that
 * close, and commands going to the active view before the document.
 */
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandRegistry.h"

#include "platform/fileio/VuDoc.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace Pelix;

namespace {

// The least that makes CVuDoc concrete: the tests need documents only as distinct objects to hang
// views on, so nothing is read.
struct Doc : CVuDoc
{
    std::unique_ptr<CVuDocArgs> CreateDocArgs() override { return nullptr; }
    int ReadModule(FileIO::CDataFile&, const FileIO::ModuleHeader&, CVuDocArgs&) override { return 0; }
};

struct RegistryFixture
{
    QMdiArea area;
    // Declared after area, so it is built on a finished area and destroyed before it.
    ViewRegistry views{area};
    // Counts factory runs, which tells a newly made view from one that was merely activated.
    int made = 0;

    RegistryFixture()
    {
        area.setViewMode(QMdiArea::TabbedView);
        auto label = [this](const char* text) {
            // The factory holds the fixture's address, so the fixture must stay in place for as
            // long as views can call it.
            return [this, text](CVuDoc&) -> QWidget* {
                ++made;
                return new QLabel(QString::fromLatin1(text));
            };
        };
        views.Register({"Titles", 0, label("titles"), {}});
        views.Register({"Materials", 0, label("materials"), {}});
        views.Register({"Material Layers", 50158, label("layers"), {"Material layers"}});
        views.Register({"Graphical Output", 256, {}, {}}); // not built yet
        views.SetTitlesView("Titles");
        area.resize(600, 400);
        area.show();
    }
};

} // namespace

TEST(ViewRegistry, OpensFindsAndActivatesViewsByTitleAliasAndTitleId)
{
    RegistryFixture f;
    Doc a, b;
    QWidget* materials = f.views.OpenView(a, "Materials");
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(f.views.OpenView(a, "Materials"), materials); // activated, not made again
    EXPECT_EQ(f.made, 1);
    EXPECT_NE(f.views.OpenView(b, "Materials"), materials); // one per document

    QWidget* layers = f.views.OpenView(a, "Material layers");
    ASSERT_NE(layers, nullptr);
    // Alias, title and id all lead to one widget: it was opened by the alias, and is now found by
    // the other two.
    EXPECT_EQ(f.views.GetView(a, 50158), layers);
    EXPECT_EQ(f.views.GetView(a, "Material Layers"), layers);
    EXPECT_EQ(f.views.OpenView(a, 50158), layers);
    EXPECT_EQ(f.views.ActiveView(), layers);
    EXPECT_EQ(f.views.ActiveDocument(), &a);
    // The same id finds nothing for b, which has only its Materials view open.
    EXPECT_EQ(f.views.GetView(b, 50158), nullptr);

    EXPECT_EQ(f.views.OpenView(a, "Graphical Output"), nullptr); // placeholder
    EXPECT_EQ(f.views.OpenView(a, 256), nullptr);
    EXPECT_EQ(f.views.OpenView(a, "No such view"), nullptr);
    EXPECT_FALSE(f.views.IsBuilt(256));
    EXPECT_TRUE(f.views.IsBuilt("Material layers"));

    // A library's factory replaces the placeholder of the same title id.
    f.views.Register({"Graphical Output", 256, [](CVuDoc&) -> QWidget* { return new QLabel("plot"); }, {}});
    EXPECT_NE(f.views.OpenView(a, 256), nullptr);
    // Four kinds were registered by the fixture; the fifth call reused id 256, so the count stays
    // at 4.
    EXPECT_EQ(f.views.Kinds().size(), 4u);

    f.views.SetDocumentTitle(a, "Wall");
    EXPECT_EQ(materials->parentWidget()->windowTitle(), "Wall : Materials");
}

TEST(ViewRegistry, ClosingTheLastViewOpensTheTitlesViewSoTheDocumentStays)
{
    RegistryFixture f;
    Doc doc;
    QList<CVuDoc*> closed;
    QObject::connect(&f.views, &ViewRegistry::DocumentClosed, [&](CVuDoc* d) { closed << d; });
    f.views.OpenView(doc, "Materials");
    EXPECT_TRUE(f.views.CloseView(doc, "Materials"));
    EXPECT_FALSE(f.views.IsViewOpen(doc, "Materials")); // gone at once
    EXPECT_TRUE(f.views.IsViewOpen(doc, "Titles"));
    EXPECT_FALSE(f.views.CloseView(doc, "Materials"));
    // No event loop runs here, so pending deferred deletions are delivered by hand; a
    // DocumentClosed raised by a late deletion would then show up in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isEmpty());

    // Unlike closing the last view by itself, this leaves no Titles view behind, so the document
    // is reported closed, exactly once.
    f.views.CloseAllViews(doc);
    EXPECT_TRUE(f.views.Views(doc).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed, QList<CVuDoc*>{&doc});
}

TEST(ViewRegistry, TheCloseGuardKeepsADocumentsLastViewOpen)
{
    RegistryFixture f;
    Doc doc;
    bool allow = false;
    int asked = 0;
    // The guard captures both locals by reference, so changing allow later changes its answer
    // without setting it again.
    f.views.SetCloseGuard([&](CVuDoc&) {
        ++asked;
        return allow;
    });
    f.views.OpenView(doc, "Materials");
    QWidget* titles = f.views.OpenView(doc, "Titles");
    titles->parentWidget()->close(); // not the last: no question
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(f.views.IsViewOpen(doc, "Titles"));

    QWidget* materials = f.views.GetView(doc, "Materials");
    // Closes the subwindow itself, not through CloseView: the guard is asked once, its refusal
    // makes close() return false, and the view stays.
    EXPECT_FALSE(materials->parentWidget()->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(f.views.IsViewOpen(doc, "Materials"));
    allow = true;
    EXPECT_TRUE(materials->parentWidget()->close());
    EXPECT_FALSE(f.views.IsViewOpen(doc, "Materials"));
}

TEST(ViewRegistry, RoutesCommandsThroughTheActiveView)
{
    struct TargetView : QLabel, ICommandTarget
    {
        CommandMap map;
        CommandMap& Commands() override { return map; }
    };
    RegistryFixture f;
    Doc doc;
    CommandRegistry commands;
    commands.SetIdleInterval(0);
    f.views.Attach(commands);
    int viewRuns = 0, docRuns = 0;
    // This view handles command 5 itself, the same id the document handles below, so the two
    // counters show who ran it.
    f.views.Register({"Target", 0, [&](CVuDoc&) -> QWidget* {
                          auto* view = new TargetView;
                          view->map.On(5, [&] { ++viewRuns; });
                          return view;
                      }, {}});
    commands.DocumentCommands().On(5, [&] { ++docRuns; });
    EXPECT_FALSE(commands.Execute(5)); // no document active
    f.views.OpenView(doc, "Materials");
    EXPECT_TRUE(commands.Execute(5));
    f.views.OpenView(doc, "Target");
    // Target is active now and takes the command, so docRuns stays at 1 from the run under
    // Materials, a plain label with no command map.
    EXPECT_TRUE(commands.Execute(5));
    EXPECT_EQ(docRuns, 1);
    EXPECT_EQ(viewRuns, 1);
}
