#pragma once

// Small hand-built models for the report tests: stages with nodes and soil
// zones, and result sets whose results are set here, not analysed.
#include "app/KervDoc.h"
#include "calc/KervData.h"
#include "platform/data/CPrefData.h"
#include "platform/gui/core/ReportDocument.h"
#include "reports/core/ReportContext.h"

#include <QStringList>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace ReportFixtures {

// A wall of `nodes` nodes 1 m apart from level 0 down, soil on both sides
// below the top node (left from node 2 in stages after 0), `stages` stages
// named "Stage 0", "Excavate 1", ...; `sets` result sets "Set A", "Set B",
// ... with every stage analysed (status 0) and node results derived from
// the node, stage and set numbers; plot list all stages.
inline void BuildModel(KervData& model, int stages, int nodes, int sets)
{
    using namespace Pelix::Data;
    model.m_stages.clear();
    for (int s = 0; s < stages; ++s) {
        VekKervStage stage;
        stage.SetName(s == 0 ? QStringLiteral("Stage 0") : QStringLiteral("Excavate %1").arg(s));
        for (int n = 0; n < nodes; ++n)
            stage.m_vNodes.emplace_back(-double(n), 1e5, (s > 0 && n < 2) ? 0 : 1, n < 1 ? 0 : 1);
        model.m_stages.push_back(stage);
    }
    model.m_factorSets.clear();
    model.m_setResults.clear();
    model.m_resultSetToPFSetMap.clear();
    for (int k = 0; k < sets; ++k) {
        VekPartialFactorSet factors;
        factors.SetName(QStringLiteral("Set %1").arg(QChar('A' + k)));
        model.m_factorSets.push_back(factors);
        VekKervSetResult set;
        set.m_FactorSet = factors;
        set.SetName(factors.Name());
        for (int s = 0; s < stages; ++s) {
            VekKervResult r;
            for (int n = 0; n < nodes; ++n) {
                VekKervNodeResult nr;
                nr.m_fDisplacement = float(0.001 * (n + 1) * s * (k + 1));
                nr.m_fBendingMoment = float(1000.0 * (n - nodes / 2) * s);
                nr.m_fShearForce = float(500.0 * (n % 3) * s - 200.0 * k);
                r.m_vNodeResults.push_back(nr);
            }
            set.m_vResults.push_back(r);
            set.m_vPlotList.push_back(s);
        }
        model.m_setResults.push_back(set);
        model.m_resultSetToPFSetMap[k] = k;
    }
}

// The headings of a report, in order.
inline QStringList Headings(const Pelix::ReportDocument& doc)
{
    QStringList out;
    for (const Pelix::ReportBlock& b : doc.Blocks())
        if (b.kind == Pelix::ReportBlock::Kind::Heading)
            out << b.text;
    return out;
}

// Records the report's messages.
class RecordedMessages : public IReportMessages
{
public:
    void ReportMessage(const QString& text) override { m_messages << text; }
    QStringList m_messages;
};

} // namespace ReportFixtures
