#pragma once

#include "platform/gui/core/ReportDocument.h"
#include "platform/util/CNumFormat.h"
#include "reports/core/ReportContext.h"

#include <QString>
#include <QStringList>

#include <vector>

enum class EnvelopeKind;

namespace Pelix::Data {
class VekCurve;
class VekKervMaterial;
class VekKervNode;
class VekPartialFactorSet;
class VekSurcharge;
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

    // --- Initial data ----------------------------------------------------------------
    void WriteSoilProperties();
    // The unit row under a soil table's heading: empty cells, the unit weight, "coefficients.".
    void UnitWeightHeaderRow(int leading);
    // The strength parameters of the calculated materials (designPhi: the design angles, with
    // phiFlags bold where a factor on tan phi' acted).
    void WriteCoefficientParameters(const QString& heading, const std::vector<double>* designPhi, unsigned phiFlags);
    void WriteFactorSets();
    void WriteStrengthDesign(const Pelix::Data::VekPartialFactorSet& factors);
    void WriteDirectKpDesign(const Pelix::Data::VekPartialFactorSet& factors);
    void WriteSeismicParameters();
    // A partial factor as stored; "-" for 0.
    QString Factor(double factor) const;
    QString StressPerLength() const;
    void WriteSurcharges();
    void WriteWallLoads();
    void WriteStruts();
    // A surcharge row up to its level, with its pressure and factoring when asked.
    void SurchargeStart(const Pelix::Data::VekSurcharge& s, int number, bool withFactors);
    // The strip columns of a surcharge row (none for a uniform one); ends the row.
    void SurchargeStrip(const Pelix::Data::VekSurcharge& s);

    // --- Per-stage input echo ------------------------------------------------------
    void WritePassiveSoftening(int stage);
    void WriteWaterData(int stage);
    void WriteAnalysisDetails(int stage);
    void WriteConvergenceControl(int stage);
    // The undrained strength of a node's side (stored units), softened below
    // the formation; softened tells whether it was.
    double UndrainedStrength(const Pelix::Data::VekKervNode& node, int side, double formation, double depth,
                             double softening, bool& softened) const;
    void WriteStageGeometry(int stage);
    void WriteMaterialLayers(int stage);
    void WriteWallEIProfile(int stage);
    bool StageDataChanged(int stage, int kind) const;

    // --- Per-stage results (s a stage result, d its data stage) ---------------------
    void WriteStageResults(int s);
    void ScanUndrained(const Pelix::Data::VekKervStage& stage);
    void WriteStageChanges(int s, int d);
    void WriteCalculationDetails(const Pelix::Data::VekKervResult& result, const Pelix::Data::VekKervStage& data);
    void WriteIterationTable(const QStringList& rows);
    // A line of the iteration log in the shown units (message lines as logged).
    QString IterationLogRow(const QString& line) const;
    void WriteSummaryResults(int s, int d);
    // "STAGE s FAILED DUE TO ..." with the reason of stage result s's status.
    QString StageFailedText(int s) const;
    // The summary label of a side's dig level, with the level; "Below" when
    // the row's node, the first in the soil, lies under it.
    QString DigLevelLabel(int d, int side) const;
    void WriteFullResultsTable(int s, int d);
    void WriteNodeResultRow(int s, int node);
    // The pore pressure the soil state of stage result s used at a node and
    // side: at the side's top water node the value standing for its
    // tributary length (unless frozen pore pressures of an earlier stage
    // reach down to it), elsewhere the stored value at the node's level.
    // A shear of the full node results table in the report format.
    QString NodeShear(float shear) const;
    // The largest magnitudes of a stage result's displacements, bending
    // moments and shears (both sides of its struts and loads), by which its
    // values are told from round-off.
    void TakeStagePeaks(const Pelix::Data::VekKervResult& result);
    // A displacement, bending moment or shear of the stage result written:
    // 0 where it is round-off of the stage's largest (WithoutRoundOff).
    double WithoutStageRoundOff(double stored, int dimension) const;
    void WriteNotesAndBanners(const Pelix::Data::VekKervResult& result, int d);
    // A failed stage result s: a banner of its status, the analysis's
    // reasons and that it has no results, in place of its tables.
    void WriteStageFailure(int s, const Pelix::Data::VekKervResult& result);
    void WriteSeismicKp(int d);
    void WriteExtremes(int s, int d);
    // Takes the extremes of stage result s into the running extremes.
    void FoldExtremes(int s);
    // Smallest or largest moment or shear of stage result s, taking in both
    // sides of its struts and point loads.
    double StageExtreme(EnvelopeKind kind, int s, bool minimum) const;
    // The shear of stage result s largest in magnitude and its node.
    double StageShearPeak(int s, int& node) const;
    void WriteLoadsPresent(int d);
    void WriteStrutForces(const Pelix::Data::VekKervResult& result, int s, int d);
    void WriteStrutTable(const Pelix::Data::VekKervResult& result, int s, int d, bool factored);
    // "* Wall toe level: %.2f" of a node of the stage; "-" for no node.
    QString ToeLevelText(const Pelix::Data::VekKervStage& stage, int toe) const;

    // --- Envelope, MEFP and integral-bridge summaries ------------------------------
    void WriteResultsEnvelope(int s);
    void WriteMefpParameters(int stage);
    void WriteIntegralBridgeSummary(int s);
    void WriteIntegralBridgeIterations();

    // --- Integral bridge: input echo and stage tables -------------------------------
    void WriteIntegralBridgeData();
    void WriteIntegralBridgeMaterials();
    void WriteStiffnessCurves();
    void WriteKdCurves();
    void WriteCurves(const QString& heading, bool anyPoints, const std::vector<Pelix::Data::VekCurve>& curves,
                     const QString& valueTitle);
    // What the stage tables of stage result s (data stage d) show.
    struct BridgeSides
    {
        bool strain = false;     // the rotational-strain columns
        bool left = false;       // the left side was analysed
        bool right = false;
        bool lastResult = false; // s is the last stage result
        bool full = false;       // PD 6694-1: the front's zone only in the front's own pass
    };
    // A soil node of a side's tables with its italics (2) in the densified zone.
    struct BridgeRow
    {
        int node = 0;
        int zone = 0;
        unsigned emphasis = 0;
    };
    BridgeSides BridgeSidesOf(int s, int d) const;
    // The H', d'd and d'd/H' lines of a side (0 left, 1 right).
    QStringList BridgeSideTexts(int side, int d, const BridgeSides& sides) const;
    std::vector<BridgeRow> BridgeRows(int s, int d, int side, const BridgeSides& sides) const;
    void WriteIntegralBridgeTables(int s, int d);
    void WriteBridgeMaterialTable(int s, int d, int side, const BridgeSides& sides);
    void WriteBridgeStressTable(int s, int d, int side, const BridgeSides& sides);

    // --- Reads, each guarded --------------------------------------------------------
    // The shown result set; null when the index names none.
    const Pelix::Data::VekKervSetResult* ShownSet() const;
    // A stage result of the shown set; null when there is none at the index.
    const Pelix::Data::VekKervResult* StageResult(int stage) const;
    // A model stage; null when there is none at the index.
    const Pelix::Data::VekKervStage* ModelStage(int stage) const;
    int StageResultCount() const;
    bool IsGeneratedStage(int stage) const;
    // The model stage whose input describes a stage result: for a generated
    // stage the first integral-bridge stage, else the stage itself.
    int DataStage(int stage) const;
    // The partial factor set behind the shown result set; null for none.
    const Pelix::Data::VekPartialFactorSet* ShownFactorSet() const;
    // A material by its number from 1; null for none.
    const Pelix::Data::VekKervMaterial* Material(int number) const;
    // The ground level of a side (0 left, 1 right) in shown units; no value
    // when the side has no soil.
    double GroundLevel(int stage, int side) const;

    // --- Writing helpers ------------------------------------------------------------
    void Heading(const QString& text);
    // A paragraph (style 0) followed by a blank line.
    void Paragraph(const QString& text);
    // A stored value in the report format; through FormatNumberForReport.
    QString Num(double stored, int dimension) const;
    // As Num, with the decimals a small value needs to be seen.
    QString Showing(double stored, int dimension) const;
    QString ForReport(double stored, int dimension) const;
    QString Label(int dimension) const;

    Pelix::ReportDocument* m_buf = nullptr;
    ReportContext* m_ctx = nullptr;
    ReportViewState* m_view = nullptr;
    int m_nColumns = 0;
    // The partial-factor warning is due once in every report.
    bool m_bFactorWarningPending = true;
    int m_bFactorEffects = 0;
    bool m_bUserPorePressure = false;
    bool m_bCalculatedPorePressure = false;
    // Nodes of the current table whose pore pressure is the top-water-node
    // value rather than the pressure at the node's level ("3 left").
    QStringList m_topWaterRows;
    Pelix::Util::CNumFormat m_fmtReport;
    Pelix::Util::CNumFormat m_fmtSigFig;
    struct StagePeaks
    {
        double displacement = 0.0, moment = 0.0, shear = 0.0;
    };
    StagePeaks m_peaks;
    double m_dMinDisp = 1e20, m_dMaxDisp = -1e20;
    double m_dMinShear = 1e20, m_dMaxShear = -1e20;
    double m_dMinMoment = 1e20, m_dMaxMoment = -1e20;
};
