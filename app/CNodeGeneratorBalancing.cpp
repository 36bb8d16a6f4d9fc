#include "app/CNodeGenerator.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using UI = IKervDocUIServices;

namespace {

// Segment ends closer than this meet.
constexpr double kAdjacent = 1e-6;
// Slack allowed when an element comes out shorter than the critical one.
constexpr double kCriticalSlack = 1e-6;
// An element within this fraction of the maximum element length is within
// it: the limit typed in feet, as the form shows it to seven figures, comes
// within 5e-7 of the metric one and must give the same mesh.
constexpr double kMaxElementSlack = 1e-6;
// A mesh over the node limit is balanced again up to this many nodes, to
// tell the user how many the ratio needs.
constexpr int kCountingLimit = 100000;
// A model that sets no maximum element length is meshed, when the default
// needs more nodes than its limit, to a length in whole steps of this, m:
// the same mesh in every unit set.
constexpr double kLengtheningStep = 0.001;

float Single(double value) { return static_cast<float>(value); }

// a is longer than b by more than round-off.
bool Longer(double a, double b) { return a > b + kNodeRoundOff * std::max(std::abs(a), std::abs(b)); }

// The critical element is longer than b by more than the slack.
bool CriticalLonger(double critical, double b) { return critical - kCriticalSlack > b; }

// A value as the model holds it: every digit the file gave (1.0000001 stays so).
QString AsWritten(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

} // namespace

bool CNodeGenerator::Fail(int needed)
{
    const QString count = needed > 0 ? QString::number(needed) : QStringLiteral("more than %1").arg(kCountingLimit);
    // A maximum element length longer than the whole mesh adds no node and goes unnamed.
    const bool limited = m_dMaxElement < m_dHighestFixed - m_dLowestFixed;
    const QString limitedBy =
        limited ? QStringLiteral("the element ratio %1 and the maximum element length %2 %3%4 need")
                      .arg(AsWritten(m_dRatio), QString::number(LengthShown(m_dMaxElement), 'g', 6),
                           LengthLabel(),
                           m_bDefaultMaxElement ? QStringLiteral(" (the default: the model sets none)") : QString())
                : QStringLiteral("the element ratio %1 needs").arg(AsWritten(m_dRatio));
    Tell(QStringLiteral("Total number of nodes exceeds the user specified limit (%1 %2 nodes; the limit is %3).\n"
                        "Stopping node generation.")
             .arg(limitedBy, count)
             .arg(m_nMaxNodes),
         UI::Buttons::Ok, UI::Icon::Warning);
    m_vSegments.clear();
    return false;
}

bool CNodeGenerator::Generate()
{
    if (!m_bOk || m_vSegments.empty())
        return false;
    const std::vector<NodeSegment> checked = m_vSegments;
    // Close levels are asked about last, when OK does go on: a mesh that
    // cannot be made says only why.
    if (BalanceWithinMaxElement())
        return CloseLevelsAccepted();
    // The user of a model that sets none never chose the default's fineness:
    // its own node limit decides.
    if (m_bDefaultMaxElement && LengthenToFit(checked))
        return CloseLevelsAccepted();
    return Fail(NodesNeeded(checked));
}

// Bisects over whole steps between the default, which does not fit, and the
// height of the whole mesh, at which the grading alone decides: a longer
// maximum element length lets each stretch start with fewer nodes, so the
// count falls as the length grows. Leaves the segments balanced at the
// length found; false, with the maximum element length the whole height,
// when even the grading alone exceeds the limit.
bool CNodeGenerator::LengthenToFit(const std::vector<NodeSegment>& checked)
{
    long tooShort = std::lround(m_dMaxElement / kLengtheningStep);
    const auto fits = [&](long steps) {
        m_dMaxElement = static_cast<double>(steps) * kLengtheningStep;
        m_vSegments = checked;
        return BalanceWithinMaxElement();
    };
    long longEnough = static_cast<long>(std::ceil((m_dHighestFixed - m_dLowestFixed) / kLengtheningStep));
    if (longEnough <= tooShort || !fits(longEnough))
        return false;
    while (longEnough - tooShort > 1) {
        const long middle = tooShort + (longEnough - tooShort) / 2;
        (fits(middle) ? longEnough : tooShort) = middle;
    }
    m_bLengthened = fits(longEnough);
    return m_bLengthened;
}

int CNodeGenerator::NodesNeeded(const std::vector<NodeSegment>& checked)
{
    const int limit = m_nMaxNodes;
    m_vSegments = checked;
    m_nMaxNodes = kCountingLimit;
    const int needed = BalanceWithinMaxElement() ? m_nNodeCount : 0;
    m_nMaxNodes = limit;
    return needed;
}

// The grading can stretch an element past the maximum element length where
// it spreads a stretch's length over its nodes (between two soil boundaries,
// or after a short end element): the segments that hold one start again
// with a node more, until none does or the node limit is exceeded.
bool CNodeGenerator::BalanceWithinMaxElement()
{
    std::vector<NodeSegment> start = m_vSegments;
    for (;;) {
        if (!Balance())
            return false;
        const std::vector<bool> over = SegmentsOverMaxElement();
        if (std::none_of(over.begin(), over.end(), [](bool o) { return o; }))
            return true;
        for (std::size_t i = 0; i < start.size(); ++i)
            start[i].m_minCount = std::max(start[i].m_minCount, m_vSegments[i].m_minCount) + (over[i] ? 1 : 0);
        m_vSegments = start;
    }
}

// Per segment: it holds an element longer than the maximum element length,
// or is next to the soil boundary that such an element straddles.
std::vector<bool> CNodeGenerator::SegmentsOverMaxElement()
{
    LayOutLevels();
    std::vector<bool> over(m_vSegments.size(), false);
    for (std::size_t i = 1; i < m_vOutput.size(); ++i) {
        if (m_vOutput[i] - m_vOutput[i - 1] <= m_dMaxElement * (1.0 + kMaxElementSlack))
            continue;
        const double middle = 0.5 * (m_vOutput[i] + m_vOutput[i - 1]);
        for (std::size_t s = 0; s < m_vSegments.size(); ++s)
            if (middle > m_vSegments[s].m_lower - kAdjacent && middle < m_vSegments[s].m_upper + kAdjacent)
                over[s] = true;
    }
    return over;
}

bool CNodeGenerator::Balance()
{
    // Every fixed level is a node, and so is the first node above each
    // soil-to-soil segment's lower boundary.
    m_nNodeCount = static_cast<int>(m_vFixed.size()) +
                   static_cast<int>(std::count_if(m_vSegments.begin(), m_vSegments.end(), [](const NodeSegment& s) {
                       return s.m_kind == NodeSegment::SoilToSoil;
                   }));
    SeedWithinMaxElement();
    if (OverLimit())
        return false;
    const int count = static_cast<int>(m_vSegments.size());
    for (;;) {
        int k = 0;
        if (!BalanceSegments(k))
            return false;
        bool restart = false;
        for (int i = 0; i < count && !restart;) {
            if (m_vSegments[i].m_kind == NodeSegment::FixedToSoil)
                i = BalanceChain(i, k);
            else
                ++i;
            restart = i < 0;
        }
        if (!restart)
            return true;
        if (OverLimit())
            return false;
    }
}

void CNodeGenerator::SeedWithinMaxElement()
{
    for (NodeSegment& s : m_vSegments) {
        // A fixed end holds a whole element, a soil boundary half of one; a
        // soil-to-soil segment's first node is counted apart, so it too has
        // one element more than its count: n nodes make elements of
        // length / (n + ends). Lengths within the slack of the limit need no
        // extra node.
        const double ends = s.m_kind == NodeSegment::FixedToSoil ? 0.5 : 1.0;
        const double nodes = s.m_length / m_dMaxElement * (1.0 - kMaxElementSlack) - ends;
        s.m_minCount = std::max(s.m_minCount, static_cast<int>(std::ceil(std::clamp(nodes, 0.0, double(kCountingLimit)))));
        s.m_count += s.m_minCount;
        m_nNodeCount += s.m_minCount;
    }
}

// The balancing pass: every fixed-bounded segment graded against the
// critical one k; false when the node limit is exceeded.
bool CNodeGenerator::BalanceSegments(int& k)
{
    for (NodeSegment& s : m_vSegments)
        s.m_reversed = false;
    RecomputeAll();
    k = FindCriticalSegment();
    m_vSegments[k].m_endLength = m_vSegments[k].m_elementLength;
    for (int i = 0; i < static_cast<int>(m_vSegments.size()); ++i) {
        if (i == k || m_vSegments[i].m_kind == NodeSegment::SoilToSoil || BalancePair(k, i))
            continue;
        if (OverLimit())
            return false;
        RecomputeAll();
        k = FindCriticalSegment();
        i = -1;
    }
    NodeSegment& K = m_vSegments[k];
    K.m_endLength = K.m_elementLength;
    MatchEndLengths(k);
    K.m_endLength = K.m_elementLength;
    GiveBackSoilCounts();
    return true;
}

// End lengths of the fixed-bounded segments at the scale of the critical one.
void CNodeGenerator::MatchEndLengths(int k)
{
    NodeSegment& K = m_vSegments[k];
    for (int j = 0; j < static_cast<int>(m_vSegments.size()); ++j) {
        NodeSegment& S = m_vSegments[j];
        if (S.m_kind == NodeSegment::SoilToSoil)
            continue;
        if (j != k) {
            S.m_endLength = std::max(S.m_kind == NodeSegment::FixedToFixed ? RestAtCriticalScale(S, K)
                                                                           : RestAtCriticalElement(S, K),
                                     S.m_endLength);
            S.m_endLength = std::max(S.m_endLength, K.m_endLength);
            continue;
        }
        if (K.m_kind != NodeSegment::FixedToSoil)
            continue;
        // A critical chain end shares its end length with the other end next to it.
        for (NodeSegment& other : m_vSegments) {
            if (&other == &K || other.m_kind != NodeSegment::FixedToSoil || other.m_chain != K.m_chain)
                continue;
            if (!Adjacent(other, K))
                break;
            if (other.m_endLength != K.m_endLength) {
                other.m_endLength = K.m_endLength = std::max(other.m_endLength, K.m_endLength);
                break;
            }
        }
    }
}

// The chain sweep grades the soil-to-soil segments afresh from the fewest
// nodes that keep their elements within the maximum element length.
void CNodeGenerator::GiveBackSoilCounts()
{
    for (NodeSegment& s : m_vSegments) {
        if (s.m_kind == NodeSegment::SoilToSoil) {
            m_nNodeCount -= s.m_count - s.m_minCount;
            s.m_count = s.m_minCount;
        }
    }
}

int CNodeGenerator::FindCriticalSegment() const
{
    float shortest = Single(m_vSegments.front().m_elementLength);
    int position = 0;
    for (int i = 0; i < static_cast<int>(m_vSegments.size()); ++i) {
        const NodeSegment& s = m_vSegments[i];
        if (s.m_kind != NodeSegment::SoilToSoil && Longer(shortest, s.m_elementLength)) {
            shortest = Single(s.m_elementLength);
            position = i;
        }
    }
    return position;
}

void CNodeGenerator::Recompute(NodeSegment& s) const
{
    // A fixed end holds a whole element, a soil boundary half of one.
    if (s.m_kind == NodeSegment::FixedToFixed) {
        s.m_endLength = s.m_length / (s.m_count * m_dRatio + 1.0);
        s.m_elementLength = s.m_length / (s.m_count + 1.0);
    } else if (s.m_kind == NodeSegment::FixedToSoil) {
        s.m_endLength = s.m_length / (s.m_count * m_dRatio + 0.5);
        s.m_elementLength = s.m_length / (s.m_count + 0.5);
    }
}

void CNodeGenerator::RecomputeAll()
{
    for (NodeSegment& s : m_vSegments)
        Recompute(s);
}

void CNodeGenerator::ResetCritical(NodeSegment& k) const
{
    const double ends = k.m_kind == NodeSegment::FixedToSoil ? 0.5 : 1.0;
    k.m_endLength = k.m_length / (k.m_count * m_dRatio + ends);
}

bool CNodeGenerator::AddNode(NodeSegment& s)
{
    ++s.m_count;
    Recompute(s);
    ++m_nNodeCount;
    return !OverLimit();
}

bool CNodeGenerator::Adjacent(const NodeSegment& a, const NodeSegment& b) const
{
    return std::abs(a.m_lower - b.m_upper) < kAdjacent || std::abs(a.m_upper - b.m_lower) < kAdjacent;
}

// What is left of s once its nodes are spaced at r times the critical
// segment's element, in single precision.
double CNodeGenerator::RestAtCriticalScale(const NodeSegment& s, const NodeSegment& k) const
{
    const float spaced = Single(s.m_count) * Single(k.m_length);
    const double ends = k.m_kind == NodeSegment::FixedToFixed ? 1.0 : 0.5;
    return Single(s.m_length) - spaced * m_dRatio / (k.m_count + ends);
}

// Twice what is left of s once its nodes are spaced at r times the critical element.
double CNodeGenerator::RestAtCriticalElement(const NodeSegment& s, const NodeSegment& k) const
{
    return 2.0 * (Single(s.m_length) - s.m_count * m_dRatio * k.m_elementLength);
}

bool CNodeGenerator::BalancePair(int k, int s)
{
    NodeSegment& K = m_vSegments[k];
    NodeSegment& S = m_vSegments[s];
    const bool sameChain =
        K.m_kind == NodeSegment::FixedToSoil && S.m_kind == NodeSegment::FixedToSoil && K.m_chain == S.m_chain;
    const double r = m_dRatio;

    if (sameChain && Adjacent(K, S)) {
        // Both sides of one soil boundary.
        while (Longer(S.m_endLength, K.m_elementLength))
            if (!AddNode(S))
                return false;
        // With the slack: two stretches equal but for rounding must not
        // hand the critical role back and forth for ever.
        if (CriticalLonger(K.m_elementLength, S.m_elementLength)) {
            ResetCritical(K);
            return false;
        }
        K.m_endLength = S.m_endLength = std::max(K.m_endLength, S.m_endLength);
        K.m_elementLength = S.m_elementLength = std::min(K.m_elementLength, S.m_elementLength);
        return true;
    }

    while (Longer(S.m_elementLength / r, K.m_elementLength))
        if (!AddNode(S))
            return false;
    if (sameChain) {
        if (CriticalLonger(K.m_elementLength, S.m_elementLength)) {
            ResetCritical(K);
            return false;
        }
        K.m_endLength = std::max(S.m_length / ((S.m_count + 0.5) * r), K.m_endLength);
        S.m_endLength = std::max(RestAtCriticalElement(S, K), S.m_endLength);
        return true;
    }

    if (CriticalLonger(K.m_elementLength, S.m_elementLength)) {
        ResetCritical(K);
        K.m_link = -1;
        return false;
    }
    const double ends = S.m_kind == NodeSegment::FixedToSoil ? 0.5 : 1.0;
    K.m_endLength = std::max(S.m_length / ((S.m_count + ends) * r), K.m_endLength);
    if (S.m_kind != NodeSegment::FixedToSoil)
        return true;
    S.m_endLength = std::max(2.0 * RestAtCriticalScale(S, K), S.m_endLength);
    if (K.m_link == -1) {
        K.m_link = S.m_index - 1;
        return true;
    }

    // Two chain ends balanced in turn against K: when they meet at one soil
    // boundary, they share end and element lengths or the longer gets a node.
    NodeSegment& P = m_vSegments[K.m_link];
    if (!Adjacent(P, S) || P.m_chain != S.m_chain) {
        K.m_link = -1;
        return true;
    }
    const float hi = Single(std::max(S.m_endLength, P.m_endLength));
    const float lo = Single(std::min(P.m_elementLength, S.m_elementLength));
    if (!Longer(hi, lo)) {
        P.m_endLength = S.m_endLength = hi;
        P.m_elementLength = S.m_elementLength = lo;
        K.m_link = -1;
        return true;
    }
    NodeSegment& longer = Longer(S.m_elementLength, P.m_elementLength) ? S : P;
    NodeSegment& other = &longer == &S ? P : S;
    if (!AddNode(longer))
        return false;
    Recompute(other);
    K.m_link = -1;
    ResetCritical(K);
    return false;
}

void CNodeGenerator::ReverseChain(int first, int last)
{
    std::reverse(m_vSegments.begin() + first, m_vSegments.begin() + last + 1);
}

void CNodeGenerator::RestoreChain(int first, int last, bool markReversed)
{
    ReverseChain(first, last);
    if (markReversed)
        for (int i = first; i <= last; ++i)
            m_vSegments[i].m_reversed = true;
}

int CNodeGenerator::BalanceChain(int first, int k)
{
    std::vector<NodeSegment>& seg = m_vSegments;
    if (seg[first + 1].m_kind == NodeSegment::FixedToSoil)
        return first + 2; // one soil boundary: left to the pair balancing
    int closing = first + 2;
    while (seg[closing].m_kind != NodeSegment::FixedToSoil)
        ++closing;
    // A critical chain start is graded from the chain's upper end.
    const bool reversed = first == k;
    if (reversed) {
        ReverseChain(first, closing);
        k = closing;
    }
    const auto restore = [&](bool mark) {
        if (reversed)
            RestoreChain(first, closing, mark);
    };
    const NodeSegment& K = seg[k];
    const double r = m_dRatio;

    bool second = false;
    int l = first;
    for (;;) {
        // Each soil-to-soil segment T above P, up to the closing segment.
        do {
            NodeSegment& P = seg[l];
            NodeSegment& T = seg[l + 1];
            const auto refresh = [&] {
                T.m_elementLength = (T.m_length - 0.5 * P.m_endLength) / (T.m_count + 0.5);
                T.m_endLength = std::max(2.0 * ((T.m_length - 0.5 * P.m_elementLength) - T.m_count * r * K.m_elementLength),
                                         (T.m_length - 0.5 * P.m_elementLength) / (T.m_count * r + 0.5));
            };
            refresh();
            while (Longer((T.m_length - 0.5 * P.m_elementLength) / (T.m_count + 0.5), r * K.m_elementLength)) {
                ++T.m_count;
                if (++m_nNodeCount > m_nMaxNodes)
                    return -1;
            }
            refresh();
            if (Longer(K.m_elementLength, T.m_elementLength)) {
                ++seg[first].m_count;
                ++m_nNodeCount;
                restore(false);
                return -1;
            }
            if (l + 2 == closing && !second) {
                T.m_elementLength = std::min(T.m_elementLength, r * K.m_elementLength);
                T.m_endLength = std::max(T.m_endLength, K.m_elementLength);
            } else {
                LimitToCritical(l + 1, k);
                T.m_endLength = Single(std::max(
                    2.0 * ((Single(T.m_length) - 0.5 * P.m_elementLength) - T.m_count * r * K.m_elementLength),
                    T.m_endLength));
                PullBackLowerEnd(l + 1, k);
            }
            ++l;
        } while (seg[l + 1].m_kind != NodeSegment::FixedToSoil);

        // The junction of the last soil-to-soil segment P and the closing one C.
        NodeSegment& P = seg[l];
        NodeSegment& C = seg[l + 1];
        if (l + 1 == k && Longer(C.m_elementLength, P.m_elementLength) && reversed) {
            restore(false);
            ++seg[l + 1].m_count;
            ++m_nNodeCount;
            return -1;
        }
        const float hi = Single(std::max(P.m_endLength, C.m_endLength));
        const float lo = Single(std::min(C.m_elementLength, P.m_elementLength));
        if (Longer(hi, lo)) {
            if (Longer(C.m_elementLength, P.m_elementLength)) {
                ++C.m_count;
                if (++m_nNodeCount > m_nMaxNodes)
                    return -1;
                restore(false);
                return -1;
            }
            ++P.m_count;
            if (++m_nNodeCount > m_nMaxNodes)
                return -1;
            --l;
            continue;
        }
        if (!second) {
            second = true;
            --l;
            continue;
        }
        P.m_endLength = C.m_endLength = hi;
        P.m_elementLength = C.m_elementLength = lo;
        PropagateBack(l, k);
        PullBackLowerEnd(l, k);
        C.m_endLength = C.m_elementLength;
        P.m_endLength = P.m_elementLength;
        if (l != 0 && seg[l - 1].m_chain == P.m_chain) {
            seg[l - 1].m_elementLength = seg[l - 1].m_endLength;
            if (l - 1 != 0 && seg[l - 2].m_chain == P.m_chain)
                EqualiseChain(l - 2);
        }
        restore(true);
        return l + 2;
    }
}

// When segment i (above a soil-to-soil segment) has its end element longer
// than what fits, the segment below gives up length at its upper end.
void CNodeGenerator::PullBackLowerEnd(int i, int k)
{
    NodeSegment& X = m_vSegments[i];
    if (i < 1 || X.m_kind == NodeSegment::FixedToSoil)
        return;
    NodeSegment& Y = m_vSegments[i - 1];
    if (X.m_endLength > (X.m_length - 0.5 * Y.m_elementLength) / (X.m_count + 0.5)) {
        Y.m_elementLength = 2.0 * (X.m_length - X.m_endLength * (X.m_count + 0.5));
        Y.m_endLength = std::min(Y.m_endLength, Y.m_elementLength);
        PropagateBack(i - 1, k);
    }
}

void CNodeGenerator::LimitToCritical(int i, int k)
{
    NodeSegment& T = m_vSegments[i];
    NodeSegment& P = m_vSegments[i - 1];
    const double critical = m_vSegments[k].m_elementLength;
    const double scale = m_dRatio * critical;
    if (T.m_elementLength > scale) {
        P.m_endLength = 2.0 * (T.m_length - (T.m_count + 0.5) * critical * m_dRatio);
        P.m_endLength = std::min(P.m_endLength, P.m_elementLength);
        T.m_elementLength = scale;
        P.m_endLength = std::min(P.m_endLength, P.m_elementLength);
        PullBackLowerEnd(i - 1, k);
        return;
    }
    T.m_endLength = std::max(T.m_endLength, critical);
    if (critical > (T.m_length - 0.5 * P.m_elementLength) / (T.m_count + 0.5)) {
        P.m_elementLength = 2.0 * (T.m_length - critical * (T.m_count + 0.5));
        P.m_endLength = std::min(P.m_endLength, P.m_elementLength);
        PropagateBack(i - 1, k);
    }
}

void CNodeGenerator::PropagateBack(int i, int k)
{
    if (i < 1 || m_vSegments[i].m_kind == NodeSegment::FixedToSoil)
        return;
    NodeSegment& T = m_vSegments[i];
    NodeSegment& P = m_vSegments[i - 1];
    const double x = T.m_length - 0.5 * P.m_endLength;
    const double m = T.m_count * m_dRatio;
    const double f = m * m_vSegments[k].m_elementLength;
    if (T.m_elementLength < std::max(2.0 * (x - f), x / (m + 0.5))) {
        P.m_endLength = std::max(2.0 * (T.m_length - 0.5 * T.m_elementLength - f),
                                 2.0 * (T.m_length - (m + 0.5) * T.m_elementLength));
        P.m_endLength = std::min(P.m_endLength, P.m_elementLength);
        PullBackLowerEnd(i - 1, k);
    }
}

void CNodeGenerator::EqualiseChain(int i)
{
    std::vector<NodeSegment>& seg = m_vSegments;
    const int chain = seg[i].m_chain;
    seg[i].m_endLength = seg[i].m_elementLength;
    for (int j = i; j > 0 && seg[j - 1].m_chain == chain; j -= 2) {
        seg[j - 1].m_elementLength = seg[j - 1].m_endLength;
        if (j - 2 < 0 || seg[j - 2].m_chain != chain)
            break;
        seg[j - 2].m_endLength = seg[j - 2].m_elementLength;
    }
}
