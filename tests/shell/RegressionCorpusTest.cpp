// The regression corpus analysed by this build gives the results stored in it.
#include "shell/BatchTestCommandLine.h"

#include "calc/CKervAnalysis.h"

#include <QTextStream>

#include <cstdio>

#include <gtest/gtest.h>

// Runs the batch-test command line in-process over the regression folder and judges it by exit
// status and printed summary.
TEST(RegressionCorpus, EveryModelGivesItsStoredResults)
{
    const QString kept = CKervAnalysis::DataFileDir;
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    QString printed;
    QTextStream out(&printed);
    const int status =
        BatchTestCommandLine::Run({"--batch-test", QStringLiteral(KERV_SOURCE_DIR "/tests/regression")}, out);
    // The directory is static, so later tests in this process would otherwise inherit it.
    CKervAnalysis::DataFileDir = kept;
    std::printf("%s", qPrintable(printed));
    EXPECT_EQ(status, 0);
    // Pinning the count catches a run that passes with fewer models.
    EXPECT_TRUE(printed.endsWith("5 passed, 0 failed\n")) << printed.toStdString();
}
