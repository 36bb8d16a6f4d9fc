#pragma once

#include "platform/gui/CPlot.h"
#include "platform/gui/core/CommandMap.h"
#include "stability/gui/core/TolvanGraphicsRes.h"

#include <memory>

class CKervDoc;
class CTolvanResFrame;
class QPrinter;

// The "Stability Graphical Output" view: the stability graphics of the
// document's current stage and result set, its diagram switches, stage
// stepping through the succeeded stages and the printing of a pending print
// selection, one page per successful stage of the plot list.
class TolvanGraphicsView : public Pelix::CPlot, public Pelix::ICommandTarget
{
    Q_OBJECT
public:
    explicit TolvanGraphicsView(CKervDoc& doc, QWidget* parent = nullptr);
    ~TolvanGraphicsView() override;

    TolvanGraphicsRes& Plot() { return m_plot; }
    Pelix::CommandMap& Commands() override { return m_commands; }
    Pelix::Data::CTitles JobTitles() const override;
    void SetFrame(CTolvanResFrame* frame) { m_pFrame = frame; }

    void OnInitialUpdate();
    void OnUpdate(QObject* sender, long hint);
    void OnNextStage();
    void OnPreviousStage();
    // Prints the document's pending print selection; stays pending when the
    // plot list is empty or the print dialog is cancelled.
    void PrintStabilityStages();
    void PrintPages(QPrinter& printer, bool preview) override;
    // The printer a print selection goes to (tests give one printing to a file).
    QPrinter& SelectionPrinter();

protected:
    // Kept with the document, as the diagram switches are.
    void OnTextOrGridChanged() override { KeepSwitches(); }

private:
    void DefineCommands();
    void Toggle(int id, int TolvanGraphicsRes::*field);
    // The diagram switches, grid and text size kept with the document for
    // the next view of the kind (a re-analysis closes this one).
    void KeepSwitches();
    // The plot shows the document's current stage and (bounds-checked) result set.
    void TakeDocumentState();
    void ShowStage(int stage);

    CKervDoc& m_doc;
    TolvanGraphicsRes m_plot;
    Pelix::CommandMap m_commands;
    std::unique_ptr<QPrinter> m_pPrinter;
    CTolvanResFrame* m_pFrame = nullptr;
};
