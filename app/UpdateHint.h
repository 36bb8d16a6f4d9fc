#pragma once

// The hint of every view update: the document broadcasts it to all views and
// passes it unchanged to the explorer pane's refresh. Values reuse command,
// string and data-file module identifiers and stage-data kind numbers.
namespace UpdateHint {

inline constexpr long Refresh = 0;
inline constexpr long UnitsChanged = 7;
inline constexpr long PrintTemplates = 9;
inline constexpr long ViewTemplatesChanged = 10;
inline constexpr long WaterLeftChanged = 11;
inline constexpr long WaterRightChanged = 12;
inline constexpr long KdCurvesChanged = 16;
inline constexpr long StiffnessCurvesChanged = 17;
inline constexpr long ResultSetShown = 21;
inline constexpr long TitlesChanged = 143;
inline constexpr long PreferencesChanged = 148;
inline constexpr long NodeDataChanged = 257;
inline constexpr long StageListChanged = 42001;
inline constexpr long StageSelected = 42002;
inline constexpr long StagePrevious = 42021;
inline constexpr long StageNext = 42022;
inline constexpr long ResultsSummaryOpened = 42084;
inline constexpr long DeleteResults = 42103;   // tested by views, sent by nothing
inline constexpr long NodesGenerated = 42104;
inline constexpr long NodesDeleted = 42105;
inline constexpr long Relayout = 42110;
inline constexpr long StabilityResults = 42111;
inline constexpr long AnalysisDone = 48913;
inline constexpr long ResultsInvalidated = 50161;
inline constexpr long MaterialsChanged = 205020;
inline constexpr long StrutsChanged = 205030;
inline constexpr long SurchargesChanged = 205040;
inline constexpr long WallLoadsChanged = 205045;
inline constexpr long EIProfileChanged = 205137;

// The stage data of one kind (2 to 6 or 18, the stage-data kind's own
// number) changed in the current stage.
constexpr long StageData(int kind) { return kind; }
constexpr bool IsStageData(long hint) { return (hint >= 2 && hint <= 6) || hint == 18; }

} // namespace UpdateHint
