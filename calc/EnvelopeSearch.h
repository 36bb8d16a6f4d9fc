#pragma once

#include "calc/KervData.h"

#include <vector>

enum class EnvelopeKind { Displacement, Moment, Shear };

// One search for the smallest or largest displacement, moment or shear of
// the wall. Moments and shears take in the values on both sides of a strut
// or point load acting in each stage searched: the moment less its step and
// the shear just below the node.
class EnvelopeSearch
{
public:
    // wallOnly leaves out the nodes below each stage's wall toe.
    EnvelopeSearch(const KervData& model, EnvelopeKind kind, bool minimum, bool wallOnly = false);

    // Over the stage results of a result set up to stageCount; node -1 searches
    // every node and returns the node of the extreme, else that node alone.
    double Run(int& node, int stageCount, int resultSet, bool mainList);

    // Over the node results of one stage result alone; node gets the node of
    // the extreme (-1 without node results).
    double Stage(const std::vector<Pelix::Data::VekKervNodeResult>& results, int stage, int& node);

private:
    double Value(const Pelix::Data::VekKervNodeResult& r) const;
    double StepValue(const Pelix::Data::VekKervNodeResult& r) const;
    bool Consider(double value);
    void ConsiderAt(double value, int at, int& node);
    bool StrutCounts(const Pelix::Data::VekKervStrut& strut, int s, bool anyInstallStage) const;
    bool PointLoadAt(int k, int s) const;
    void SearchAllNodes(const std::vector<Pelix::Data::VekKervNodeResult>& results, int s, int& node);
    void SearchNode(const std::vector<Pelix::Data::VekKervNodeResult>& results, int n, int s);

    const KervData& m_model;
    EnvelopeKind m_kind;
    bool m_minimum;
    bool m_bWallOnly;
    double m_extreme;
};
