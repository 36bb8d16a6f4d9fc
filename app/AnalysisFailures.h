#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class KervData;
namespace Pelix::Data {
class VekKervResult;
}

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

// Whether a line of a stage's log is one of its iteration rows (its numbers
// separated by tabs), not a message in words.
bool IsIterationRow(const QString& line);

// Why a stage result failed, in words: its messages without the iteration
// rows (tab-separated numbers) and the notes on large values, else, when it
// logged none, the text of its status.
QStringList FailureReasons(const Pelix::Data::VekKervResult& result);

// The first failed stage of every result set of the model, in set order.
std::vector<AnalysisFailure> AnalysisFailures(const KervData& model);
