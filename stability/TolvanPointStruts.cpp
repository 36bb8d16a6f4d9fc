/*
 * Picks the struts that act in a stage and hands them on as level and force pairs.
 */
#include "stability/TolvanPointStruts.h"

#include "calc/KervData.h"

bool TolvanActsInStage(int stage, int stageIn, int stageOut)
{
    // An item in at stage 2 and out at stage 5 acts in stages 2 to 4.
    return stageIn == stage || (stageIn >= 0 && stageIn < stage && (stageOut < 0 || stageOut > stage));
}

std::vector<TolvanPointStrut> TolvanPointStruts(const KervData& model, int stage, bool cutAtLowestStrut)
{
    std::vector<TolvanPointStrut> struts;
    if (cutAtLowestStrut)
        return struts;
    for (const Pelix::Data::VekKervStrut& strut : model.m_struts)
        if (TolvanActsInStage(stage, strut.GetStageIn(), strut.GetStageOut()))
            struts.push_back({strut.GetLevelStrut(), strut.GetHorizontalForce()});
    return struts;
}
