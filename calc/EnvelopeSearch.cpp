// EnvelopeSearch: extremes of displacement, moment and shear over stages.
#include "calc/EnvelopeSearch.h"

#include <algorithm>
#include <cmath>

using namespace Pelix::Data;

namespace {

// Start values of the envelopes (single-precision constants).
const double kEnvelopeStart = static_cast<double>(1e20f);

} // namespace

EnvelopeSearch::EnvelopeSearch(const KervData& model, EnvelopeKind kind, bool minimum, bool wallOnly)
    : m_model(model), m_kind(kind), m_minimum(minimum), m_bWallOnly(wallOnly),
      m_extreme(minimum ? kEnvelopeStart : -kEnvelopeStart)
{
}

double EnvelopeSearch::Run(int& node, int stageCount, int resultSet, bool mainList)
{
    const VekKervSetResult& set = m_model.m_setResults[resultSet];
    const std::vector<VekKervResult>& list = mainList ? set.m_vResults : set.m_vResults2;
    // A stage count past the analysed stages is held at the last one.
    const int last = std::min(stageCount, static_cast<int>(list.size()) - 1);
    const int first = m_kind == EnvelopeKind::Displacement ? 1 : 0;
    const int wanted = node;
    for (int s = first; s <= last; ++s) {
        const std::vector<VekKervNodeResult>& results = list[s].m_vNodeResults;
        if (wanted == -1)
            SearchAllNodes(results, s, node);
        else if (wanted >= 0 && wanted < static_cast<int>(results.size()))
            SearchNode(results, wanted, s);
    }
    return m_extreme;
}

double EnvelopeSearch::Stage(const std::vector<VekKervNodeResult>& results, int stage, int& node)
{
    node = -1;
    SearchAllNodes(results, stage, node);
    return node < 0 ? 0.0 : m_extreme;
}

double EnvelopeSearch::Value(const VekKervNodeResult& r) const
{
    switch (m_kind) {
    case EnvelopeKind::Displacement:
        return r.GetDisplacement();
    case EnvelopeKind::Moment:
        return r.GetBendingMoment();
    case EnvelopeKind::Shear:
        break;
    }
    return r.GetShearForce();
}

// The value at a strut or point load: the moment less its step, or the
// shear just below the node.
double EnvelopeSearch::StepValue(const VekKervNodeResult& r) const
{
    return m_kind == EnvelopeKind::Moment ? r.GetBendingMoment() - r.GetStrutBendingMoment() : r.GetStrutShearForce();
}

bool EnvelopeSearch::Consider(double value)
{
    const bool beyond = m_minimum ? value < m_extreme : value > m_extreme;
    if (beyond)
        m_extreme = value;
    return beyond;
}

void EnvelopeSearch::ConsiderAt(double value, int at, int& node)
{
    if (Consider(value))
        node = at;
}

// A strut counts in the stages it acts in: a strut removed before the
// last stage asked for still steps the shear of the stages it held.
bool EnvelopeSearch::StrutCounts(const VekKervStrut& strut, int s, bool anyInstallStage) const
{
    if (m_kind == EnvelopeKind::Shear)
        return strut.IsActive(s);
    return (anyInstallStage || strut.GetStageIn() >= 0) && strut.GetStageIn() <= s &&
           (strut.GetStageOut() == -1 || strut.GetStageOut() > s);
}

bool EnvelopeSearch::PointLoadAt(int k, int s) const
{
    return std::any_of(m_model.m_wallLoads.begin(), m_model.m_wallLoads.end(), [&](const VekKervWallLoad& load) {
        return load.LoadInStage(s) && std::abs(load.GetNodeForce(k)) > 0.001;
    });
}

void EnvelopeSearch::SearchAllNodes(const std::vector<VekKervNodeResult>& results, int s, int& node)
{
    const int count = static_cast<int>(results.size());
    const int n = m_bWallOnly ? std::min(count, m_model.WallNodeCount(s)) : count;
    for (int j = 0; j < n; ++j)
        ConsiderAt(Value(results[j]), j, node);
    if (m_kind == EnvelopeKind::Displacement)
        return;
    for (const VekKervStrut& strut : m_model.m_struts) {
        const int p = strut.GetNodeStrut() - 1;
        if (p >= 0 && p < n && StrutCounts(strut, s, false))
            ConsiderAt(StepValue(results[p]), p, node);
    }
    if (m_kind != EnvelopeKind::Shear)
        return;
    for (int k = 0; k < n; ++k) {
        if (PointLoadAt(k, s))
            ConsiderAt(StepValue(results[k]), k, node);
    }
}

void EnvelopeSearch::SearchNode(const std::vector<VekKervNodeResult>& results, int n, int s)
{
    Consider(Value(results[n]));
    if (m_kind == EnvelopeKind::Displacement)
        return;
    for (const VekKervStrut& strut : m_model.m_struts) {
        if (strut.GetNodeStrut() == n + 1 && StrutCounts(strut, s, true))
            Consider(StepValue(results[n]));
    }
    if (m_kind == EnvelopeKind::Shear && PointLoadAt(n, s))
        Consider(StepValue(results[n]));
}
