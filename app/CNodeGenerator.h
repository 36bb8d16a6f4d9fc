#pragma once

#include "app/KervDocUIServices.h"

#include <QString>

#include <vector>

class KervData;
namespace Pelix::Data {
class CUnit;
class VekKervNodeGenParam;
}

// Two lengths or levels are equal when they differ by no more than this
// fraction of the larger: the same level typed in another unit set reaches
// the model about 1e-12 of itself away, and a mesh graded from such levels
// must not depend on the unit set. Equal in exact arithmetic, the grading's
// lengths differ by round-off alone; any real difference is far larger.
inline constexpr double kNodeRoundOff = 1e-10;

// A node-generation message as the reason generation stopped: one line,
// without its "Node generation error: " heading.
QString NodeGenerationReason(const QString& message);

// A stretch of wall between two consecutive levels that need a node or a
// soil boundary, and the nodes the balancing puts inside it.
struct NodeSegment
{
    enum Kind : int { SoilToSoil = 0, FixedToSoil = 1, FixedToFixed = 2 };

    int m_index = 0;              // position from 1
    int m_link = -1;              // balancing: the kind-1 segment last paired with this critical one
    double m_lower = 0.0;         // m
    double m_upper = 0.0;
    double m_length = 0.0;        // upper - lower
    int m_count = 0;              // nodes inside the segment
    int m_minCount = 0;           // the fewest that keep its elements within the maximum element length
    double m_endLength = 0.0;     // end-element length
    double m_elementLength = 0.0;
    int m_kind = -1;              // Kind; either order for FixedToSoil
    int m_chain = -2;             // run of soil boundaries between two fixed levels, from 0 bottom up; -1 kind 2
    bool m_reversed = false;      // graded from the chain's upper end
};

// Generates the wall's nodes of a model with automatic nodes for one toe
// step: the levels that need a node (wall top, EI changes, toe, struts,
// point wall loads, seismic point loads, rigid boundary) are kept as nodes,
// soil boundaries fall midway between two nodes, and no element is more
// than the model's ratio longer than the shortest; with a maximum element
// length, each segment first takes the nodes that keep its elements within
// it, so that the shortest element is at most that long. Call CheckFixedNodes,
// then Generate, and only when both succeed BuildNodeLevels. Every failure
// is a message; without UI services messages go to the log.
class CNodeGenerator
{
public:
    CNodeGenerator(KervData* model, Pelix::Data::CUnit* units, int toeStep, IKervDocUIServices* ui = nullptr);
    ~CNodeGenerator();
    CNodeGenerator(const CNodeGenerator&) = delete;
    CNodeGenerator& operator=(const CNodeGenerator&) = delete;

    // Sorts and merges the levels into segments; false after a message.
    bool CheckFixedNodes();
    // Chooses the node count of every segment; false, after a message, when
    // the node limit would be exceeded. Levels close to each other are then
    // told (in the window with the choice to stop: false on Cancel).
    bool Generate();
    // Replaces the model's generated-node levels, wall top first.
    void BuildNodeLevels();

    // Empty when toe (m) lies below the wall top of the model's stage 1 (or
    // there is no wall top yet), else why it cannot be the wall's toe, the
    // levels shown in units.
    static QString ToeProblem(const KervData& model, double toe, const Pelix::Data::CUnit& units);
    // Empty when every toe level of the model's range lies within the range
    // of a level, below the wall top and at or above the rigid boundary, else
    // why not, naming the field and its value, the levels shown in units.
    static QString ToeRangeProblem(const KervData& model, const Pelix::Data::CUnit& units);
    // The toe of a step of a range, named by the field that holds it and
    // shown in units ("ToeRangeLevel -8 m").
    static QString ToeOfStep(const Pelix::Data::VekKervNodeGenParam& params, int step,
                             const Pelix::Data::CUnit& units);
    // Empty when the rigid boundary and the toe of the toe step lie within
    // the range of a level, else the first that does not, naming its field,
    // its value (in units) and the range.
    static QString BoundaryOrToeOutOfRange(const Pelix::Data::VekKervNodeGenParam& params, int toeStep,
                                           const Pelix::Data::CUnit& units);
    // The last message told: after a failure, why generation stopped.
    const QString& LastMessage() const { return m_sLastMessage; }

    bool IsOk() const { return m_bOk; }
    // The maximum element length the mesh was generated with, m.
    double MaxElementLength() const { return m_dMaxElement; }
    // The model sets no maximum element length and the default needed more
    // nodes than the model's limit: the mesh took the shortest length, in
    // whole millimetres, that fits.
    bool MaxElementLengthened() const { return m_bLengthened; }
    int NodeCount() const { return m_nNodeCount; }
    const std::vector<double>& FixedLevels() const { return m_vFixed; }
    const std::vector<double>& SoilLevels() const { return m_vSoil; }
    const std::vector<NodeSegment>& Segments() const { return m_vSegments; }

private:
    struct MergedLevel
    {
        double m_dLevel;
        bool m_bSoil;
    };

    // Levels (CNodeGenerator.cpp).
    // The node levels of the segments as balanced, bottom up.
    void LayOutLevels();
    bool CollectLevels();
    // Empty when every level generation reads is within the range of a level,
    // else the first that is not, naming its item and field, its value and the range.
    QString LevelOutOfRange() const;
    bool CheckLayersAndWallTop();
    bool CheckStrutsOnWall();
    // False, with a message naming both, when two levels to have nodes are one level.
    bool CheckLevelsApart();
    // What sets a level of the mesh, for messages ("strut 2", "the wall's toe").
    QString LevelOwner(double level) const;
    void CollectFixedLevels(double toe);
    bool CollectSoilLevels(int side);
    // The fixed level within round-off of level, else level.
    double SnappedToFixed(double level) const;
    bool AddFixedLevel(double level);
    // The walk of the fixed and soil levels: true (stop) after its message
    // when there are no stages or a fixed level clashes with a soil boundary;
    // keeps the pairs of levels close to each other.
    bool CheckProximity();
    // Once every check has passed and the mesh is balanced, so that OK does
    // go on: the close pairs told, with the choice to stop; false on Cancel.
    bool CloseLevelsAccepted();
    QString CloseLevelList(const std::vector<std::pair<double, double>>& pairs) const;
    bool MergeLevels();
    void BuildSegments();
    double LengthShown(double level) const;
    QString LengthLabel() const;
    IKervDocUIServices::Answer Tell(const QString& text,
                                    IKervDocUIServices::Buttons buttons = IKervDocUIServices::Buttons::Ok,
                                    IKervDocUIServices::Icon icon = IKervDocUIServices::Icon::Information);

    // Balancing (CNodeGeneratorBalancing.cpp).
    // The node-limit message, with the count the ratio needs (0: more
    // than can be counted); empties the segments; false.
    bool Fail(int needed);
    // The balancing up to the node limit; false when the limit is exceeded.
    bool Balance();
    // The balancing, started again with more nodes in the segments that
    // hold an element longer than the maximum element length; false when
    // the limit is exceeded.
    bool BalanceWithinMaxElement();
    // A model that sets no maximum element length: the shortest length from
    // the default up whose mesh fits the node limit; false when none does.
    bool LengthenToFit(const std::vector<NodeSegment>& checked);
    std::vector<bool> SegmentsOverMaxElement();
    // Gives every segment at least the fewest nodes that keep its elements
    // within the maximum element length.
    void SeedWithinMaxElement();
    // The node count the balancing of the checked segments reaches without
    // the user's limit, 0 when it exceeds even the counting limit.
    int NodesNeeded(const std::vector<NodeSegment>& checked);
    bool BalanceSegments(int& k);
    void MatchEndLengths(int k);
    void GiveBackSoilCounts();
    int FindCriticalSegment() const;
    bool BalancePair(int k, int s);
    int BalanceChain(int first, int k);
    void LimitToCritical(int i, int k);
    void PropagateBack(int i, int k);
    void EqualiseChain(int i);
    void Recompute(NodeSegment& s) const;
    void RecomputeAll();
    void ResetCritical(NodeSegment& k) const;
    bool AddNode(NodeSegment& s);
    bool OverLimit() const { return m_nNodeCount > m_nMaxNodes; }
    bool Adjacent(const NodeSegment& a, const NodeSegment& b) const;
    void ReverseChain(int first, int last);
    void RestoreChain(int first, int last, bool markReversed);
    void PullBackLowerEnd(int i, int k);
    double RestAtCriticalScale(const NodeSegment& s, const NodeSegment& k) const;
    double RestAtCriticalElement(const NodeSegment& s, const NodeSegment& k) const;

    KervData* m_pModel;
    Pelix::Data::CUnit* m_pUnits;
    int m_nToeStep;
    IKervDocUIServices* m_pUI;
    QString m_sLastMessage;
    std::vector<std::pair<double, double>> m_vClosePairs; // upper and lower level, top down
    bool m_bOk = true;
    int m_nNodeCount = 0;
    std::vector<double> m_vFixed;            // m
    std::vector<double> m_vSoil;
    std::vector<MergedLevel> m_vMerged;
    std::vector<NodeSegment> m_vSegments;
    std::vector<double> m_vOutput;
    double m_dRatio = 1.0;                   // maximum / minimum element length
    double m_dMaxElement = 0.0;              // longest element, m
    bool m_bDefaultMaxElement = false;       // the model sets none: a new model's
    bool m_bLengthened = false;              // ... lengthened to fit the node limit
    int m_nMaxNodes = 0;
    double m_dRigidBoundary = 0.0;
    double m_dLowestFixed = 0.0;             // fixed levels' range for the soil levels
    double m_dHighestFixed = 0.0;
};
