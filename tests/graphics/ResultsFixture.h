#pragma once

#include "app/KervDoc.h"
#include "graphics/core/ResultsPlot.h"

#include <functional>
#include <memory>

// The bundled propped wall, analysed once, given to each test as a fresh
// document (its model a copy of the analysed one).
std::unique_ptr<CKervDoc> AnalysedProppedWall();
// The same with a layer 1.5 m thick (-8 m to -9.5 m) of its first material
// buried in the last on both sides at every stage, analysed.
std::unique_ptr<CKervDoc> AnalysedProppedWallWithThinLayer();

// The same model in US units (feet, inches, kips), analysed.
std::unique_ptr<CKervDoc> AnalysedProppedWallInUSUnits();

// A model file, edited, with its nodes generated and analysed as the
// Analyse command does.
KervData AnalysedFile(const QString& path, const std::function<void(KervData&)>& edit);
// A model file analysed, as a document showing a stage (after an edit).
std::unique_ptr<CKervDoc> AnalysedDocument(const QString& path, int stage,
                                           const std::function<void(KervData&)>& edit = [](KervData&) {});

// A results plot of the document as its view starts it, showing the
// displacement, bending moment and shear curves.
std::unique_ptr<ResultsPlot> WallCurvesPlot(CKervDoc& doc);
