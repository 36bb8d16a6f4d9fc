#include "calc/CKervAnalysisStatus.h"
#include "calc/IAnalysisCallback.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase
{
    int status;
    int iteration;
    int side;
    int node;
    const char* text;
};

TEST(AnalysisStatus, MessagesOfEveryCode)
{
    const StatusCase cases[] = {
        {1, 0, 0, 0, "Failure to invert wall stiffness matrix"},
        {2, 0, 0, 0, "Failure to invert soil flexibility matrix"},
        {3, 0, 0, 0, "Failure to invert ZENF matrix"},
        {4, 0, 0, 0, "Failure to open ZENF matrix file"},
        {5, 0, 0, 0, "Failure to invert Mindlin matrix"},
        {6, 12, 0, 0, "Displacement excessive at iteration 12"},
        {7, 0, 0, 4, "Negative effective stress on the LEFT side, node 5"},
        {7, 0, 1, 0, "Negative effective stress on the RIGHT side, node 1"},
        {8, 3, 1, 2, "Active > passive in iteration 3 on RIGHT side, node 3"},
        {9, 100, 0, 0, "Convergence incomplete at end of 100 iterations"},
        {10, 0, 0, 0, "Negative Youngs Modulus calculated for best fit line"},
        {11, 0, 0, 0, "The analysis cannot solve this stage"},
        {12, 0, 0, 0, "Integral bridge analysis: maximum number of d'/H' iterations exceeded"},
        {14, 0, 0, 0, "The analysis stopped with status 14"},
    };
    for (const StatusCase& c : cases)
        EXPECT_EQ(AnalysisStatus::Message(c.status, c.iteration, c.side, c.node), QString::fromLatin1(c.text))
            << "status " << c.status;
}

TEST(AnalysisCallback, SharedDummyIsOneInstanceThatAcceptsEveryCall)
{
    IAnalysisCallback& dummy = DummyAnalysisCallback::Instance();
    EXPECT_EQ(&dummy, &DummyAnalysisCallback::Instance());
    dummy.LogFeature("analyse");
    dummy.OnStageStart(0);
    dummy.OnIntegralBridgeProgress("x");
    dummy.AddMessage("x");
    dummy.ShowError("x");
    dummy.OnAnalysisComplete();
}

} // namespace
