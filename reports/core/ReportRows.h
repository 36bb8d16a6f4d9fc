#pragma once

#include "platform/gui/core/ReportDocument.h"

#include <QStringList>

namespace Pelix::Data {
class VekKervSetResult;
class VekPartialFactorSet;
}

// One table row of heading cells or of data cells, each of span 1 with the
// same flags. A heading row may give its empty cells flags of their own.
void HeaderRow(Pelix::ReportDocument& buf, const QStringList& texts, unsigned flags);
void HeaderRow(Pelix::ReportDocument& buf, const QStringList& texts, unsigned flags, unsigned emptyFlags);
void DataRow(Pelix::ReportDocument& buf, const QStringList& texts, unsigned flags = 0);

// Whether a result set's moments and shears are multiplied by its factor on effects of actions.
bool FactorsEffects(const Pelix::Data::VekKervSetResult& set);

// The factor on effects of actions a set applies, as the notes print it (1.35).
QString EffectsFactorText(const Pelix::Data::VekPartialFactorSet& factors);

// The note under moments and shears marked "**" (factored for effects of
// actions), naming the factor taken (e.g. "1.35"), and a blank line.
void FactoredEffectsNote(Pelix::ReportDocument& buf, const QString& factor);
