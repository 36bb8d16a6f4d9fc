#pragma once

#include <QStringList>

class KervData;

// The names offered by the stability frame's "Factor set shown" list: the
// factor sets the stability check analyses (the runner's own rule), in
// model order, as many as there are result sets. Item i is result set i.
QStringList StabilityFactorSetChoices(const KervData& model);
