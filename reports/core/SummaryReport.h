#pragma once

#include "platform/gui/core/ReportDocument.h"
#include "platform/util/CNumFormat.h"

class KervData;

namespace Pelix::Data {
class CPrefData;
class CUnit;
} // namespace Pelix::Data

// The "Summary Output" report: the extreme results over all result sets,
// of the stability check when the model is set up for it alone or has
// stability results, else of the full analysis.
class SummaryReport
{
public:
    explicit SummaryReport(const Pelix::Data::CPrefData& prefs);

    // Empties buf and writes the summary of the model.
    void WriteOutput(Pelix::ReportDocument& buf, const KervData& model, const Pelix::Data::CUnit& units);

private:
    void WriteStabilitySummary();
    void WriteFullSummary();
    void WriteFailures();
    void WriteKeyValues();
    void WriteNodeExtremes(int set);
    // The last stage result of a set that holds node results, before any
    // failed stage (whose unconverged results stay out of the extremes).
    int LastStageWithNodes(int set) const;
    QString CodeDescription() const;
    void Heading(const QString& text);
    QString Num(double stored, int dimension) const;
    QString Label(int dimension) const;

    Pelix::ReportDocument* m_buf = nullptr;
    const KervData* m_model = nullptr;
    const Pelix::Data::CUnit* m_units = nullptr;
    int m_nColumns = 0;
    Pelix::Util::CNumFormat m_fmtReport;
};
