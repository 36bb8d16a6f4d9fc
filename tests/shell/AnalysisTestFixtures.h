#pragma once

// Fixtures of the analysis, output and batch tests: the bundled example in a
// document with recording UI services, and a scripted main frame.
#include "app/KervDoc.h"
#include "common/ExampleCopy.h"
#include "shell/MainFrameServices.h"

#include <QStringList>

#include <ostream>

#include <optional>
#include "KervTestPaths.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace shelltest {

inline QString ExampleModelPath() { return QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"); }

// A document of a copy of the bundled example, its nodes generated, whose UI
// services record everything from then on.
struct ExampleDoc
{
    ExampleCopy example;
    SilentDocUIServices ui;
    CKervDoc doc{&ui};

    ExampleDoc()
    {
        doc.OnOpenDocument(example.path);
        doc.GenerateNodes();
        ui = SilentDocUIServices();
    }
    KervData& model() { return doc.ModelData(); }
};

// Records what the commands asked of the main frame, in order.
struct ScriptedFrame : IMainFrameServices
{
    void LevelsAtNodes(CKervDoc&) override { calls << QStringLiteral("LevelsAtNodes"); }
    void OpenNodeInputViews(CKervDoc&) override { calls << QStringLiteral("OpenNodeInputViews"); }
    bool RunPrintSelectionDialog(CKervDoc&, PrintSelectionValues& values) override
    {
        calls << QStringLiteral("PrintSelectionDialog");
        seen = values;
        if (!dialogAnswer)
            return false;
        values = *dialogAnswer;
        return true;
    }
    bool RecreateReport(CKervDoc& doc, const QString& title) override
    {
        calls << QStringLiteral("RecreateReport ") + title;
        return doc.UI().IsViewOpen(doc, title);
    }
    void ShowHistory(CKervDoc&) override { calls << QStringLiteral("ShowHistory"); }

    QStringList calls;
    PrintSelectionValues seen;
    std::optional<PrintSelectionValues> dialogAnswer;
};

} // namespace shelltest
