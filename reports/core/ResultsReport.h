#pragma once

#include "platform/gui/core/ReportDocument.h"
#include "platform/util/CNumFormat.h"
#include "reports/core/ReportContext.h"

#include <QString>

namespace Pelix::Data {
class VekKervResult;
class VekKervSetResult;
class VekKervStage;
} // namespace Pelix::Data

// The "Output" report: the model's input and the results of the shown
// result set, stage by stage, in the sections the output selection
// chooses. Written without a window into a ReportDocument; the same
// context gives the same document on every run.
class ResultsReport
{
public:
    // Copies the preferences' number formats (kinds 2 and 1) once.
    explicit ResultsReport(const Pelix::Data::CPrefData& prefs);

    // Empties buf and writes the whole report.
    void WriteOutput(Pelix::ReportDocument& buf, ReportContext& context, ReportViewState& view);

    // kind 1: the results heading of a stage; kind 2: its ground-level
    // line; any other kind an empty text.
    QString StageResultText(int stage, int kind) const;

    const Pelix::Util::CNumFormat& ReportFormat() const { return m_fmtReport; }
    const Pelix::Util::CNumFormat& SigFigFormat() const { return m_fmtSigFig; }

protected:
    // --- Driver ------------------------------------------------------------------
    void WriteInitialData();
    void WriteStageWalk(const Pelix::Data::VekKervSetResult& set);
    // The input stage whose data describes the listed stage, after writing
    // its heading.
    int WriteHeadingFor(int stage, const Pelix::Data::VekKervSetResult& set);
    void WriteStageSections(int stage, int inputStage, bool iterationSummary);
    void WriteStageHeading(int stage);
    void WriteGeneratedStageHeading(int stage);
    void WriteGroundLevels(int stage);

    // --- Reads, each guarded --------------------------------------------------------
    // The shown result set; null when the index names none.
    const Pelix::Data::VekKervSetResult* ShownSet() const;
    // A stage result of the shown set; null when there is none at the index.
    const Pelix::Data::VekKervResult* StageResult(int stage) const;
    // A model stage; null when there is none at the index.
    const Pelix::Data::VekKervStage* ModelStage(int stage) const;
    int StageResultCount() const;
    bool IsGeneratedStage(int stage) const;
    // The ground level of a side (0 left, 1 right) in shown units; no value
    // when the side has no soil.
    double GroundLevel(int stage, int side) const;

    // --- Writing helpers ------------------------------------------------------------
    void Heading(const QString& text);
    QString Num(double stored, int dimension) const;
    QString Label(int dimension) const;

    Pelix::ReportDocument* m_buf = nullptr;
    ReportContext* m_ctx = nullptr;
    ReportViewState* m_view = nullptr;
    int m_nColumns = 0;
    int m_bFactorEffects = 0;
    Pelix::Util::CNumFormat m_fmtReport;
    Pelix::Util::CNumFormat m_fmtSigFig;
    double m_dMinDisp = 1e20, m_dMaxDisp = -1e20;
    double m_dMinShear = 1e20, m_dMaxShear = -1e20;
    double m_dMinMoment = 1e20, m_dMaxMoment = -1e20;
};
