#pragma once

#include "platform/gui/core/ReportDocument.h"
#include "platform/util/CNumFormat.h"
#include "stability/TolvanSetResults.h"

#include <QString>

#include <optional>
#include <vector>

class KervData;

namespace Pelix::Data {
class CUnit;
class VekKervStabilityResult;
class VekPartialFactorSet;
class VekStabilityCalcData;
class TolvanLevelResult;
} // namespace Pelix::Data

// The "Stability Check Results" report: per stage the input the
// limit-equilibrium check used and its results for one result set, then the
// toe depths of all stages. Written to the report writer, so it renders to
// the screen, text, HTML and PDF alike.
class TolvanReport
{
public:
    TolvanReport();

    // Empties buf and writes the report of the model's result set (no
    // results when the model has no such set). notes: the job notes.
    void WriteOutput(Pelix::ReportDocument& buf, const KervData& model, const Pelix::Data::CUnit& units,
                     int resultSet, const QString& notes);

private:
    void WriteWarnings(const QString& notes);
    void WriteStage(int stage);
    void WriteMaterials();
    void WriteMaterialDesign();
    void WriteDirectKpFactors(int stage);
    void WriteAnalysisOptions(int stage);
    void WriteMaterialLayers(int stage);
    void WriteWaterData(int stage);
    void WriteSurcharges(int stage);
    void WriteSurchargeDesign(int stage);
    void WriteWallLoads(int stage);
    QString SeismicThrustNote(int stage) const;
    QString SeismicKvText(int stage) const;
    void WriteStruts(int stage);
    void WriteResults(int stage);
    QString FailureLine(int stage, int code) const;
    // Writes the heading lines and starts the level table; false when the
    // pass has no rows (no table started).
    bool WriteResultsHeader(int stage, bool firstPass);
    void WriteToeBelowRigidBoundary(double toe);
    void WriteLevelRow(int stage, const Pelix::Data::TolvanLevelResult& row);
    void WriteLargestMoment(int stage);
    void WriteToeDepthSummary();

    void Heading(const QString& text);
    void StartTable(int columns);
    void Line(const QString& text, int style = 0);
    // Whether the stage's check took its right side as the back side.
    bool BackIsRight(int stage) const;
    QString SurchargeSide(int stage, int side) const;
    // The model's surcharge that copy i was made from (-1 for none) and the factor applied to it.
    static int SurchargeInput(const Pelix::Data::VekStabilityCalcData& data, int i);
    static double SurchargeFactor(const Pelix::Data::VekStabilityCalcData& data, int i);
    QString Num(double stored, int dimension) const;
    QString NumF(double stored, int dimension) const;
    QString Label(int dimension) const;
    QString PlainLabel(int dimension) const;
    int FactorCode() const;

    Pelix::ReportDocument* m_buf = nullptr;
    const KervData* m_model = nullptr;
    const Pelix::Data::CUnit* m_units = nullptr;
    std::optional<TolvanSetResults> m_results;  // of the result set written about
    int m_nEffectsNote = 0;
    bool m_bSkipStage = false;
    Pelix::Util::CNumFormat m_format;
};
