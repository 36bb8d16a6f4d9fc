#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class KervData;

// A stage whose analysis failed, as the user is told of it: the first
// failed stage of one result set.
struct AnalysisFailure
{
    QString m_sSetName;
    int m_nStage = 0;
    QString m_sStageName;
    int m_nStatus = 0;
    // The stage's messages: what failed, why, and what to try.
    QStringList m_vReasons;

    // "Factor set DA1-1, stage 2 (Excavate) failed: ...".
    QString Text() const;
};

// The first failed stage of every result set of the model, in set order.
std::vector<AnalysisFailure> AnalysisFailures(const KervData& model);
