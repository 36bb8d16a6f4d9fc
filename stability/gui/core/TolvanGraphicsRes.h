#pragma once

#include "graphics/core/DrawnObstacles.h"
#include "platform/gui/core/PlotBase.h"
#include "platform/util/CNumFormat.h"
#include "stability/TolvanSetResults.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class KervData;
class QPagedPaintDevice;
class QPainter;

namespace Pelix::Data {
class VekKervStabilityResult;
class VekSurcharge;
}

// The drawing of the stability graphics of one stage for one result set:
// soil layers, wall and toe, water table, surcharges, wall loads, struts
// and the rotation strut, and the switched-on diagrams (effective and pore pressure, bending
// moment, shear force) of the stage's stability rows, with legend and
// stage caption. Draws on any canvas, so tests use the recorder.
class TolvanGraphicsRes : public Pelix::PlotBase
{
public:
    TolvanGraphicsRes(const KervData& model, int stage, int resultSet);

    void CalcExtents() override;
    void DrawPlot(Pelix::PlotCanvas& canvas) override;
    void UpdateAxes() override { SetAxisScales(); }
    // The diagram scales again, from the half-width of the frame really drawn.
    void FitToFrame(const Pelix::PlotExtents& frame) override;
    // The legend over the stage caption, in a column beside the frame.
    QSizeF CaptionBeside(Pelix::PlotCanvas& canvas) const override;
    // Lines the legend's rows and the wrapped caption need below the frame
    // beyond the title block's own.
    double ExtraTitleLines(Pelix::PlotCanvas& canvas, double width) const override;
    // Room above the ground for a surcharge's arrows and label, and for the
    // ground markers' levels.
    QMarginsF LabelRoom(Pelix::PlotCanvas& canvas) const override;
    QString GetTitle() const override { return QStringLiteral("Stability Graphical Output"); }

    // Fills the axis slots for the switched-on diagrams, first slot first.
    void SetAxisScales();

    int Stage() const { return m_nStage; }
    void SetStage(int stage) { m_nStage = stage; }
    int ResultSet() const { return m_nResultSet; }
    void SetResultSet(int resultSet) { m_nResultSet = resultSet; }

    // --- Stage stepping --------------------------------------------------------
    // The stages of the result set's first stability list (a bounds-checked
    // result set; 0 without one).
    int StagesWithResults() const;
    // Whether the stage's check succeeded (its stability block's code is 0).
    bool StageSucceeded(int stage) const;
    // The last succeeded stage among those with results; -1 for none.
    int LastSucceededStage() const;
    // The next succeeded stage after the shown one among those with results;
    // -1 for none.
    int NextSucceededStage() const;
    // The previous succeeded stage before the shown one, down to stage 1; -1 for none.
    int PreviousSucceededStage() const;
    bool CanStageNext() const;
    bool CanStagePrevious() const;

    // --- Printing -----------------------------------------------------------------
    // The stages of the result set's plot list that have an entry in its
    // first stability list, in the list's order; a stage that failed or was
    // skipped prints with its reason.
    std::vector<int> StagesToPrint() const;
    // One page per stage on the paged device the painter has open; the shown
    // stage is kept.
    void PrintStagePages(QPainter& painter, QPagedPaintDevice& device, const std::vector<int>& stages);

    int m_bShowPressures = 1;
    int m_bShowBending = 1;
    int m_bShowShear = 1;
    // The diagram switches, the grid and the text size, in the order the document keeps them.
    std::array<int*, 5> Switches() { return {&m_bShowPressures, &m_bShowBending, &m_bShowShear, &m_bGridLines, &m_nFontSize}; }
    QString m_strTitle;

private:
    // The layers and their tops on the canvas, the grid on the background,
    // which labels may cover.
    void DrawSoilLayers(Pelix::PlotCanvas& background, Pelix::PlotCanvas& canvas);
    // The size of the plot's labels: a quarter larger than the base's text.
    int LabelFontSize() const { return static_cast<int>(1.25 * m_nFontSize); }
    // A side's layer tops and ground marker; their labels wait for DrawModelLabels.
    void DrawLayerTops(Pelix::PlotCanvas& canvas, int side);
    void DrawWallAndToe(Pelix::PlotCanvas& canvas);
    // The toe's label, then the zone labels and ground levels laid out, each
    // moved, when a curve, an arrow or a label drawn before strikes it, to
    // the nearest clear spot on its side (a ground level higher over its
    // marker, the toe's along its level or lower, the tick reaching it).
    void DrawModelLabels(DrawnObstacles& canvas);
    // The toe's tick from the plot's side towards its label as drawn (short
    // of a curve on the way), with a leader to a label pushed lower.
    void DrawToeTick(DrawnObstacles& canvas, const QRect& label);
    // Takes a label's box as drawn with half a text height of room beside
    // it, so that no label written later reads as part of it.
    static void KeepApart(DrawnObstacles& canvas, const QRect& box);
    // A water point's marker as drawn: its side, its tip (a table's
    // triangle) or centre (a profile's circle), and the pressure written
    // by it, if any.
    struct WaterMark
    {
        int side;
        QPoint at;
        bool table;
        std::optional<QString> pressure;
    };
    std::vector<WaterMark> WaterMarks() const;
    // The boxes of the water markers, which the model's labels keep clear of.
    std::vector<QRect> WaterMarkerBoxes() const;
    // The water, its table lines broken around the model's labels.
    void DrawWater(Pelix::PlotCanvas& canvas);
    void DrawSurcharges(DrawnObstacles& canvas);
    // The loaded span of a surcharge in logical x, left end first; a load
    // reaching the plot's side stops short of the ground marker there.
    std::pair<int, int> SurchargeSpan(Pelix::PlotCanvas& canvas, const Pelix::Data::VekSurcharge& surcharge) const;
    // The logical x between the ground markers and their levels, left end first: loads reaching the plot's
    // sides stop there.
    std::pair<int, int> GroundBetweenMarkers(Pelix::PlotCanvas& canvas) const;
    // The logical x a surcharge's label is centred on: over the middle of its span, moved in towards the
    // wall where it would reach over the ground marker's level on the load's side (the right, or the left)
    // or come within half a text height of it.
    int SurchargeLabelX(Pelix::PlotCanvas& canvas, const QString& label, int middle, bool rightSide) const;
    // The logical x where the level written at a side's ground marker ends towards the wall, as laid out.
    int GroundLevelEnd(Pelix::PlotCanvas& canvas, int side) const;
    // The level written at a side's ground marker: its first soil layer's top.
    QString GroundLevelText(int side) const;
    void DrawWallLoads(Pelix::PlotCanvas& canvas);
    // The struts' arrows; their labels, and the wall loads', wait for DrawForceLabels.
    void DrawStruts(Pelix::PlotCanvas& canvas);
    // The labels of the strut and wall-load arrows, each where it covers no
    // label, arrow or curve drawn before (on white), else no label, on as
    // few lines as finds room.
    void DrawForceLabels(DrawnObstacles& canvas);
    // A label on one line, then broken into more and more lines no wider than the frame.
    std::vector<QStringList> LabelLayouts(Pelix::PlotCanvas& canvas, const QString& text) const;
    // A horizontal arrow between x = reach and the wall at the level, its
    // tip at the wall or at the far end.
    void DrawArrow(Pelix::PlotCanvas& canvas, double reach, double level, bool tipAtWall);
    // The reach of strut and point-load arrows: a quarter of the right extent.
    // (Struts are drawn on the dug side, wall loads on the right.)
    float ArrowReach() const { return static_cast<float>(0.25 * m_extents.xmax); }
    float PressureScale(double largest) const;
    double LargestDrawnPressure() const;
    // The moment diagram's scale: its largest value is the stage's largest
    // moment, at a level or between two (the check's zero-shear peak).
    float MomentScale() const;
    QString RotationStrutLabel() const;
    void DrawEarthPressures(Pelix::PlotCanvas& canvas, float& scale);
    void DrawPorePressures(Pelix::PlotCanvas& canvas, float scale);
    void DrawBendingMoment(Pelix::PlotCanvas& canvas);
    void DrawShearForce(Pelix::PlotCanvas& canvas);
    QString WallLoadLabel(const Pelix::Data::VekKervWallLoad& load) const;
    bool DrawsSeismicLoads() const;
    QString FactoredMark(bool factored, bool effects) const;
    struct LegendEntry
    {
        int colour;
        QString text;
        bool first = true;   // an entry's first line, which carries its sample line
    };
    std::vector<LegendEntry> LegendEntries() const;
    // The legend's lines: each entry's text wrapped to a logical width (whole for 0).
    std::vector<LegendEntry> LegendLines(Pelix::PlotCanvas& canvas, int wrap) const;
    // Columns of legend lines as many as a logical width holds (one for 0):
    // its rows, and the logical width of a column.
    std::pair<int, int> LegendGrid(Pelix::PlotCanvas& canvas, const std::vector<LegendEntry>& lines, double width) const;
    // The legend from its first row's baseline, columns filled top to bottom,
    // texts wrapped as LegendLines does; returns its rows.
    int DrawLegend(Pelix::PlotCanvas& canvas, QPoint firstBaseline, double width, int wrap);
    // "STAGE n : name - Factor set s".
    QString CaptionText() const;
    // The caption wrapped to a logical width.
    QStringList CaptionLines(Pelix::PlotCanvas& canvas, int width) const;
    // The legend and the caption under the frame, or in the column beside it.
    void DrawCaption(Pelix::PlotCanvas& canvas);
    // The half-width the diagrams' largest values are scaled to: the frame's
    // less a millimetre at its side.
    double HalfWidth() const;
    void DrawOutcomeNote(Pelix::PlotCanvas& canvas);

    TolvanSetResults SetResults() const { return TolvanSetResults(m_model, m_nResultSet); }
    // The extents the mapping shows (wider than m_extents on one axis) and
    // their left (side 0) or right edge: fills and lines reach them.
    const Pelix::PlotExtents& Shown() const { return Mapping().Extents(); }
    double Edge(int side) const { return side == 0 ? Shown().xmin : Shown().xmax; }
    // The stage's stability result; null when the set or stage has none.
    const Pelix::Data::VekKervStabilityResult* Result() const { return ResultOf(m_nStage); }
    const Pelix::Data::VekKervStabilityResult* ResultOf(int stage) const;
    bool ValidStage() const;
    bool HasRows() const;
    // Whether an item applied and removed in these stages acts in the shown
    // stage; every item acts in a model that is only checked for stability.
    bool ActsInStage(int stageIn, int stageOut) const;
    QPoint At(double x, double y) const;
    // The side the check retains (0 left, 1 right), whose rows' back values are drawn there, and the dug
    // side; the x sign of the back side, which turns the check's moments and shears over with it.
    int BackSide() const;
    int FrontSide() const { return 1 - BackSide(); }
    int BackSign() const { return BackSide() == 0 ? -1 : 1; }
    double Conv(int dimension) const;
    // Largest |value| over the rows, converted; 0 without rows.
    template <class F> double LargestAbs(F value, int dimension) const;

    const KervData& m_model;
    int m_nStage;
    int m_nResultSet;
    Pelix::Util::CNumFormat m_format;
    double m_dFrameHalfWidth = 0.0;   // world half-width of the frame last laid out; 0 before
    // Of the drawing under way: the model's labels laid out, the toe's (its
    // level, "Toe" over it) and its tick's inner end, the boxes where the
    // model's labels went, and the arrows' labels (tail, text, colour).
    std::vector<ModelLabel> m_modelLabels;
    std::optional<ModelLabel> m_toeLabel;
    QPoint m_toeMark;
    std::vector<QRect> m_labelBoxes;
    // The layer tops' lines with a label's room about them, which the toe's label keeps clear of.
    std::vector<QRect> m_layerLines;
    struct ForceLabel
    {
        QPoint tail;
        QString text;
        int colour;
    };
    std::vector<ForceLabel> m_forceLabels;
};
