#pragma once

#include <QStringList>

class KervData;

// The names offered by the "Show results for factor set" list, in the
// order of the model's partial factor sets: the unfactored sets when the
// model's code is unfactored or includes them, and the selected sets of the
// model's code; only as many as there are result sets. The list index is
// the result-set index.
QStringList FactorSetChoices(const KervData& model);
