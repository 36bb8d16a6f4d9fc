#pragma once

// The kinds of per-stage data live with their comparison in calc/.
#include "calc/StageDataKind.h"
