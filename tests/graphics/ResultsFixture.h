#pragma once

#include "app/KervDoc.h"

#include <memory>

// The bundled propped wall, analysed once, given to each test as a fresh
// document (its model a copy of the analysed one).
std::unique_ptr<CKervDoc> AnalysedProppedWall();
