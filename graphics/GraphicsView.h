#pragma once

#include "graphics/core/ResultsPlot.h"
#include "platform/gui/CPlot.h"
#include "platform/gui/core/CommandMap.h"

#include <memory>

class CKervDoc;
class QPrinter;

// The results plot view "Graphical Output": the ResultsPlot of a document
// on screen, its commands (switches, envelope, axes, external data, view
// templates), the update hints and the printing of a pending print
// selection, one page per listed stage.
class GraphicsView : public Pelix::CPlot, public Pelix::ICommandTarget
{
    Q_OBJECT
public:
    explicit GraphicsView(CKervDoc& doc, QWidget* parent = nullptr);
    ~GraphicsView() override;

    ResultsPlot& Plot() { return m_plot; }
    CKervDoc& Document() { return m_doc; }
    Pelix::CommandMap& Commands() override { return m_commands; }
    Pelix::Data::CTitles JobTitles() const override;

    void OnInitialUpdate();
    void OnUpdate(QObject* sender, long hint);
    void OnAxesScale();
    // Prints the document's pending print selection (Cancel in the print
    // dialog drops it); stages left out after a failed one are reported.
    void PrintSelectedStages();
    void PrintPages(QPrinter& printer, bool preview) override;
    // The printer a print selection goes to (tests give one printing to a file).
    QPrinter& SelectionPrinter();

signals:
    // After every update hint: the frame refills its result-set lists.
    void Updated(long hint);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Kept with the document, as the Show switches are.
    void OnTextOrGridChanged() override { m_plot.KeepSwitches(); }

private:
    void DefineCommands();
    // A toggle command with its check mark; redraws after it runs.
    void Toggle(int id, void (ResultsPlot::*toggle)(), int ResultsPlot::*field);
    void OpenExternalData(int kind, const QString& title);
    // Whether a printer name stands for a PDF printer.
    static bool IsPdfPrinter(const QPrinter& printer);

    CKervDoc& m_doc;
    ResultsPlot m_plot;
    Pelix::CommandMap m_commands;
    std::unique_ptr<QPrinter> m_pPrinter;
};
