#pragma once

#include "graphics/core/DrawnObstacles.h"
#include "platform/gui/core/PlotBase.h"

#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class CKervDoc;
class KervData;
namespace Pelix::Data {
class VekKervResult;
class VekKervStage;
class VekPartialFactorSet;
class VekCurve;
} // namespace Pelix::Data

// The envelope of one result set over the nodes of the shown stage, in
// display units; entries no stage reached keep their start values.
struct ResultEnvelope
{
    static constexpr float c_start = 9.99e10f;

    std::vector<float> m_aMinDisp, m_aMaxDisp;
    std::vector<float> m_aMinMoment, m_aMaxMoment;
    std::vector<float> m_aMinShear, m_aMaxShear;

    void Reset(int nodes);
    // Whether an entry holds a value (not a start value).
    static bool IsSet(float value) { return value > -c_start && value < c_start; }
};

// One result curve before it is drawn: quantity values in display units
// (drawn to the right of the wall when positive) against stored levels.
// The axes are scaled from the same curves that are drawn, except the
// limit curves, which run to the plot's frame and are cut there.
struct ResultCurve
{
    int colour = 0;
    bool alwaysSolid = false;   // solid for the comparison set too
    bool cutAtEdge = false;     // ends at the plot's edge in a print preview
    bool left = false;          // drawn left of the wall (the edge it is cut at)
    std::vector<QPointF> points;
    bool limit = false;         // an active or passive limit: not scaled, cut at the frame

    // The largest magnitude of a value over curves that scale their axis; 0 without any.
    static float Largest(const std::vector<ResultCurve>& curves);
};
using ResultCurves = std::vector<ResultCurve>;

// The results plot "Graphical Output" without its window: the wall, ground
// and results of one stage of the document's current result set, a
// comparison set dashed, envelopes, axis scaling, view templates and the
// stage list of a print selection. Reads the document afresh at every
// drawing.
class ResultsPlot : public Pelix::PlotBase
{
public:
    explicit ResultsPlot(CKervDoc* doc);

    CKervDoc* Document() const { return m_pDoc; }

    // --- Plot base ------------------------------------------------------------
    void CalcExtents() override;
    // The envelopes and the axis maxima of what this drawing shows, then the
    // scales: before the layout, so that axes and curves agree.
    void UpdateAxes() override;
    // The curve scales again, from the half-width of the frame really drawn.
    void FitToFrame(const Pelix::PlotExtents& frame) override;
    // Fit to the window again, and automatic axis maxima.
    void AutoScale() override;
    void DrawPlot(Pelix::PlotCanvas& canvas) override;
    // Room above the ground for the level over the ground marker, and the
    // arrows and label of a surcharge, at every stage when any stage draws one.
    QMarginsF LabelRoom(Pelix::PlotCanvas& canvas) const override;
    QString GetTitle() const override { return m_strTitle; }

    // The first update: stage, the switches (automation's, or those the
    // document's last view left), envelope pass, format.
    void OnInitialUpdate(bool automation);
    // Leaves the Show switches, the grid and the text size with the document
    // for its next results plot (a view opened again after a re-analysis
    // closed this one).
    void KeepSwitches();
    // Envelope pass over the current result set and, when comparison, the comparison set.
    void CalcEnvelopes(bool comparison);
    void SetAxisScales();
    // The four axis maxima from every curve the shown quantities draw, over
    // the stages of the drawn sets (their analysed stages and the shown one)
    // with external curves; kept while the user's maxima hold.
    void CalcAxisMaxima();
    // World length per display unit for an axis maximum reaching the frame's
    // half-width (the extents' before a frame is laid out).
    float RoundedScale(float maximum) const;

    // --- Curves, title block and legend -----------------------------------------
    // The curves of a family for a set at a stage (the envelope arrays in
    // envelope mode, those of the comparison set for comparison).
    ResultCurves DisplacementCurves(int set, int stage, bool comparison) const;
    // The nodes a displacement, moment or shear curve of a stage result
    // runs over: from the top to the wall's toe.
    int WallCurveNodes(int stage, const Pelix::Data::VekKervResult& result) const;
    // (Pressures are the same for both sets' styles: comparison is not used.)
    ResultCurves PressureCurves(int set, int stage, bool comparison = false) const;
    ResultCurves MomentCurves(int set, int stage, bool comparison) const;
    ResultCurves ShearCurves(int set, int stage, bool comparison) const;
    void DrawDisplacement(Pelix::PlotCanvas& canvas, int set, bool comparison);
    void DrawPressures(Pelix::PlotCanvas& canvas, int set, bool comparison);
    void DrawBendingMoment(Pelix::PlotCanvas& canvas, int set, bool comparison);
    void DrawShearForce(Pelix::PlotCanvas& canvas, int set, bool comparison);
    void DrawTitleBlock(Pelix::PlotCanvas& canvas, int h, int yb);
    // The legend in columns as many as a logical width holds (one for 0),
    // its first row's baseline given; returns its rows.
    int DrawLegend(Pelix::PlotCanvas& canvas, QPoint firstBaseline, double width);
    // Title lines the legend's rows need beyond those the title block leaves it.
    double ExtraTitleLines(Pelix::PlotCanvas& canvas, double width) const override;
    // The legend over the title block's lines, wrapped to a column's width.
    QSizeF CaptionBeside(Pelix::PlotCanvas& canvas) const override;
    void DrawCaptionBeside(Pelix::PlotCanvas& canvas);

    // --- Model drawing, in the order DrawPlot calls them ----------------------------
    // The strata's fills and the grid on the background canvas, the zones' boundaries and markers on canvas.
    void DrawSoilZones(Pelix::PlotCanvas& background, Pelix::PlotCanvas& canvas);
    void DrawWall(Pelix::PlotCanvas& canvas);
    // The water tables, their lines around the zone labels; the markers are
    // kept clear by the labels drawn after them.
    void DrawWaterLevels(DrawnObstacles& canvas);
    // Writes the zone labels and ground levels DrawSoilZones laid out, each
    // moved, when a curve or a label drawn before strikes it, to the nearest
    // clear spot on its side (a level with its marker along the ground,
    // higher over it row by row).
    void DrawModelLabels(DrawnObstacles& canvas);
    // Where the water table's marker of a side stands; none without one drawn.
    std::optional<QPoint> WaterMarkerTip(int side) const;
    void DrawSurcharges(Pelix::PlotCanvas& canvas);
    // The arrows of the struts and of the wall loads; their labels wait for
    // DrawForceLabels, which writes them, in the order drawn, on white where
    // they cover no label, arrow or curve drawn before, if any such place
    // inside the frame is left, else with no box where they cover no label,
    // so that no curve is hidden.
    void DrawStruts(Pelix::PlotCanvas& canvas);
    void DrawWallLoads(Pelix::PlotCanvas& canvas);
    void DrawForceLabels(DrawnObstacles& canvas);
    void DrawSofteningLines(Pelix::PlotCanvas& canvas);
    // Point markers at the canvas's current position.
    void DrawTriangleMarker(Pelix::PlotCanvas& canvas);
    void DrawCircleCrossMarker(Pelix::PlotCanvas& canvas);
    void DrawSquareMarker(Pelix::PlotCanvas& canvas);
    void DrawMarker(Pelix::PlotCanvas& canvas, int kind);

    // --- Commands ----------------------------------------------------------------
    void OnPlotDisplacement() { m_bShowDisplacement = !m_bShowDisplacement; }
    void OnPlotTotalPressure();
    void OnPlotEffectivePressure();
    void OnPlotBending() { m_bShowBending = !m_bShowBending; }
    void OnPlotShear() { m_bShowShear = !m_bShowShear; }
    void OnPlotEnvelope();
    void OnToggleStrata() { m_bShowStrata = !m_bShowStrata; }
    // The axis maxima dialog's values, kept until changed, reset or auto
    // scale; noAdjustment ticked turns rounding off.
    void SetAxisMaxima(float pressure, float displacement, float moment, float shear, bool noAdjustment);
    void OnSaveTemplate();
    void OnLoadTemplate();
    void OnPreviousTemplate();
    void OnNextTemplate();
    void OnResetDefaults();
    bool CanLoadTemplate() const;
    bool CanPreviousTemplate() const;
    bool CanNextTemplate() const;
    bool CanResetDefaults() const { return m_nTemplate >= 0; }
    bool CanStageNext() const;
    bool CanStagePrevious() const;
    // Copies template index of the document's list into the view; false,
    // with nothing changed, for an index outside the list. Extents and
    // scales that are not finite (or not increasing) keep the view's own.
    bool ApplyTemplate(int index);
    void ResetDefaults();

    // --- Printing a selection ----------------------------------------------------
    // Takes the plot switches from the document's output selection.
    void TakePrintSwitches();
    // The listed stages of the current result set that print, up to the
    // first without a result or with a failed one; skipped receives a note
    // naming the stages left out (empty when none).
    std::vector<int> StagesToPrint(QString* skipped) const;
    // One page per stage on a paged device the painter has open, with the
    // document's job titles; the shown stage is the document's again after.
    void PrintStagePages(QPainter& painter, QPagedPaintDevice& device, const std::vector<int>& stages);

    // --- Fields ------------------------------------------------------------------
    int m_bShowDisplacement = 0;
    int m_bShowTotalPressure = 1;
    int m_bShowEffectivePressure = 0;
    int m_bShowBending = 0;
    int m_bShowShear = 0;
    int m_bShowEnvelope = 0;
    int m_bShowStrata = 1;
    int m_bPrintPreview = 0;
    QString m_strTitle = QStringLiteral("Graphical Output");
    QString m_strPrinterName;
    QString m_strTemplateName;
    int m_nStage = 0;
    int m_nStageBeforeEnvelope = 0;
    int m_nTemplate = -1;
    int m_bStageFailed = 0;
    bool m_bEffParamRefZone = false;
    bool m_bUserPwpUndrainedZone = false;
    float m_fPressureScale = 1.0f;
    float m_fDisplacementScale = 1.0f;
    float m_fMomentScale = 1.0f;
    float m_fShearScale = 1.0f;
    float m_fMaxPressure = -1e12f;
    float m_fMaxDisplacement = -1e12f;
    float m_fMaxMoment = -1e12f;
    float m_fMaxShear = -1e12f;
    bool m_bFactoredEffects = false;
    bool m_bRoundAxisValues = true;
    bool m_bUserMaxima = false;           // the maxima are the user's (dialog, template, reset)
    double m_dFrameHalfWidth = 0.0;       // world half-width of the frame last laid out; 0 before
    ResultEnvelope m_envelope;            // the current set's
    std::vector<QRect> m_zoneLabels;      // where the zone labels stand: the water lines pass around them
    std::vector<ModelLabel> m_modelLabels;   // the zone labels and ground levels laid out
    ResultEnvelope m_comparisonEnvelope;  // the comparison set's

private:
    // The Show switches, the grid and the text size in the order the document keeps them.
    std::array<int*, 9> Switches();
    struct LegendEntry
    {
        int colour;
        QString text;
        int marker;   // external curves' marker kind; -1 none
    };
    struct LegendGrid
    {
        int rows = 1;
        int row = 0;      // logical height of a row
        int column = 0;   // logical width of a column
    };
    std::vector<LegendEntry> LegendEntries() const;
    // The current set's factors apply to effects of actions.
    bool FactoredEffects() const;
    // Whether the pressures are drawn: shown, and the envelope (which has none) off.
    bool PressuresDrawn() const { return (m_bShowTotalPressure || m_bShowEffectivePressure) && !m_bShowEnvelope; }
    // Columns as many as the width holds, filled top to bottom.
    LegendGrid LayOutLegend(Pelix::PlotCanvas& canvas, int count, int widest, double width) const;
    // How far the title block moves down for the legend's rows (logical units).
    int LegendDrop(Pelix::PlotCanvas& canvas) const;
    KervData& Model() const;
    // Clamped to the model's stages; -1 without stages.
    int ShownStage() const;
    const Pelix::Data::VekKervStage* Stage() const;
    const Pelix::Data::VekKervStage* StageAt(int stage) const;
    // The stage result of a set at a stage when it has node results and did not fail.
    const Pelix::Data::VekKervResult* ResultAt(int set, int stage) const;
    const Pelix::Data::VekKervResult* ShownResult(int set) const { return ResultAt(set, m_nStage); }
    // Whether a stage has soil of a material with an effective-parameter
    // reference, and one undrained without it.
    void ZoneKinds(const Pelix::Data::VekKervStage& stage, bool& effParamRef, bool& userPwpUndrained) const;
    // The factor set of the current result set; null without one.
    const Pelix::Data::VekPartialFactorSet* CurrentFactorSet() const;
    // The current result set's own generated seismic loads and the wall-load
    // node forces of its factors; nothing without a current set.
    void TakeShownSetLoads();
    // m_nStage from the document, unless a print selection is pending.
    void TakeShownStage();
    // Leading stage results with node results; a failed one ends the count
    // when stopAtFailure (and sets failed).
    int AnalysedRun(int set, bool stopAtFailure, bool* failed) const;
    void AddEnvelope(ResultEnvelope& envelope, int set, int lastStage) const;
    // The largest magnitude over the external curves of a kind; 0 without any.
    float LargestExternal(int kind) const;
    // The largest magnitude a family draws for the drawn sets; 0 without any.
    float LargestDrawn(ResultCurves (ResultsPlot::*curves)(int, int, bool) const, int externalKind) const;
    double Conversion(int dimension) const;
    QString UnitLabel(int dimension, bool brackets) const;
    // The level written at a side's ground marker; empty without soil there.
    QString GroundLevelText(int side) const;
    QString StatusText() const;
    QString FactorSetLine() const;
    // The title of a stage (clamped to the model's) as the plot writes it.
    QString TitleText(int shown) const;
    // "Template: name" while a template is applied; empty otherwise.
    QString TemplateText() const;
    // Whether the status line is written under the titles.
    bool ShowsStatus() const;
    // The title block's lines (italic or not) with a stage's title, wrapped to a logical width.
    std::vector<std::pair<QString, bool>> CaptionTitleLines(Pelix::PlotCanvas& canvas, int width, int stage) const;
    // Curve helpers.
    QPoint CurvePoint(double value, float scale, double level) const;
    void DrawExternalCurves(Pelix::PlotCanvas& canvas, int kind, float scale, bool splitAtRise);
    // The curves of the envelope arrays over a stage's nodes; an entry no
    // stage reached breaks the curve.
    ResultCurves EnvelopeCurves(int colour, const std::vector<float>& low, const std::vector<float>& high) const;
    void DrawCurves(Pelix::PlotCanvas& canvas, const ResultCurves& curves, float scale, bool comparison);
    // Model helpers.
    double ZoneTop(int node) const;
    void DrawArrow(Pelix::PlotCanvas& canvas, QPoint tail, QPoint head, QPoint barb1, QPoint barb2);

    CKervDoc* m_pDoc;
    // A label of the drawing under way: its arrow's tail, its lines (a strut's
    // each, where struts share an arrow) and their colour index.
    struct ForceLabel {
        QPoint tail;
        QStringList lines;
        int colour;
    };
    std::vector<ForceLabel> m_forceLabels;
};
