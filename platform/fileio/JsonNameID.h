#pragma once

#include "platform/util/Dimension.h"

namespace Pelix::FileIO {

// Keys of JSON results by number: X(name, number). The key text written to
// the file is the name. Numbers from 100001 on are the data library's own
// (the keys of its entity writers).
#define PELIX_JSON_NAME_IDS(X) \
    X(ActiveLeft, 9) \
    X(ActiveRight, 10) \
    X(StatusLeft, 25) \
    X(StatusRight, 26) \
    X(Extra1, 27) \
    X(Extra2, 28) \
    X(Extra3, 29) \
    X(Extra4, 30) \
    X(Extra5, 31) \
    X(Extra6, 32) \
    X(AssumedRotationalStrain, 43) \
    X(BendingMoment, 77) \
    X(CalculatedRotationalStrain, 106) \
    X(Displacement, 238) \
    X(Error, 322) \
    X(NodeResult, 576) \
    X(StageResult, 578) \
    X(SetResult, 581) \
    X(IBAStageName, 936) \
    X(Flag1, 937) \
    X(Flag3, 938) \
    X(IBDensityLeft, 939) \
    X(IBDensityRight, 940) \
    X(IBELeft, 941) \
    X(IBERight, 942) \
    X(IBK0Left, 943) \
    X(IBK0Right, 944) \
    X(IBKaLeft, 945) \
    X(IBKaRight, 946) \
    X(IBKacLeft, 947) \
    X(IBKacRight, 948) \
    X(IBKpLeft, 949) \
    X(IBKpRight, 950) \
    X(IBKpcLeft, 951) \
    X(IBKpcRight, 952) \
    X(Flag2, 953) \
    X(IBAStage, 1006) \
    X(K0HeffLeft, 1035) \
    X(K0HeffRight, 1036) \
    X(NodeResults, 1228) \
    X(NumIt, 1272) \
    X(Results2, 1299) \
    X(Text, 1326) \
    X(PassiveLeft, 1328) \
    X(PassiveRight, 1329) \
    X(HorizStressLeft, 1333) \
    X(HorizStressRight, 1335) \
    X(PlotList, 1358) \
    X(RfgLeft, 1468) \
    X(RfgRight, 1469) \
    X(Rotation, 1484) \
    X(ShearForce, 1510) \
    X(Results, 1565) \
    X(StabResults, 1572) \
    X(StabResults2, 1573) \
    X(StrutBendingMoment, 1602) \
    X(StrutResults, 1604) \
    X(StrutShearForce, 1605) \
    X(PorePressureLeft, 1676) \
    X(PorePressureRight, 1692) \
    X(VertStressLeft, 1725) \
    X(MaxVertStressLeft, 1726) \
    X(MaxVertStressRight, 1727) \
    X(VertStressRight, 1728) \
    X(VertEffStressLeft, 1744) \
    X(VertEffStressRight, 1745) \
    X(Name, 100001) \
    X(Id, 100002) \
    X(CalcDetail, 100003) \
    X(StrutResult, 100004) \
    X(StabilityResult, 100005) \
    X(FactorSet, 100006) \
    X(IBResults, 100007) \
    X(Node, 100008) \
    X(IBIterLeft, 100009) \
    X(IBIterRight, 100010) \
    X(IterLog, 100011) \
    X(PeLeft, 100012) \
    X(PeRight, 100013)

enum class JsonNameID : int {
#define PELIX_JSON_NAME_ENUM(name, number) name = number,
    PELIX_JSON_NAME_IDS(PELIX_JSON_NAME_ENUM)
#undef PELIX_JSON_NAME_ENUM
};

// The key text of an id; null for a number that is no id.
const char* JsonName(JsonNameID id);

// A double's key with the unit dimension of its value.
struct StorageName
{
    Pelix::Dimension::Id dimension = Pelix::Dimension::None;
    JsonNameID id = JsonNameID::Name;
};

} // namespace Pelix::FileIO
