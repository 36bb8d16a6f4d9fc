#pragma once

#include "graphics/core/ForceLabels.h"
#include "graphics/core/TolvanInputEditMode.h"
#include "platform/gui/core/PlotBase.h"
#include "platform/util/CNumFormat.h"

#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class CKervDoc;
class KervData;
namespace Pelix::Data {
class VekKervStage;
class VekKervStrut;
class VekSurcharge;
} // namespace Pelix::Data

// The element a drag of the graphical input draws from its start to the
// mouse, in world co-ordinates (display units): a rectangle for soil
// zones, a point for water, a line for surcharges and struts.
struct TolvanRubberBand
{
    TolvanInputEditMode m_mode = TolvanInputEditMode::None;
    QPointF m_start;
    QPointF m_end;
};

// The drawing of the "Graphical input" view without its window: the shown
// stage's soil zones, wall, the picked level, water, surcharges, wall loads
// and struts, the stage title and the rubber band of a drag. Reads the
// document afresh at every drawing.
class TolvanGraphicsDataPlot : public Pelix::PlotBase
{
public:
    explicit TolvanGraphicsDataPlot(CKervDoc& doc);

    void CalcExtents() override;
    void DrawPlot(Pelix::PlotCanvas& canvas) override;
    // Room above the top for a surcharge's arrow and label.
    QMarginsF LabelRoom(Pelix::PlotCanvas& canvas) const override;
    QString GetTitle() const override { return m_strTitle; }

    // --- Drawing steps, in the order DrawPlot calls them ------------------------
    void DrawSoilZones(Pelix::PlotCanvas& canvas);
    void DrawWall(Pelix::PlotCanvas& canvas);
    void DrawLevelMarker(Pelix::PlotCanvas& canvas);
    void DrawWater(Pelix::PlotCanvas& canvas);
    void DrawSurcharges(Pelix::PlotCanvas& canvas);
    void DrawWallLoads(Pelix::PlotCanvas& canvas);
    void DrawStruts(Pelix::PlotCanvas& canvas);
    void DrawStageTitle(Pelix::PlotCanvas& canvas);
    void DrawRubberBand(Pelix::PlotCanvas& canvas);

    // Whether a strut (a surcharge) is drawn in a stage: every one in a
    // stability-only model, else those installed by it and not yet removed.
    bool IsStrutShown(const Pelix::Data::VekKervStrut& strut, int stage) const;
    bool IsSurchargeShown(const Pelix::Data::VekSurcharge& surcharge, int stage) const;
    // The document's current stage, within the model's stages.
    int CurrentStage() const;

    // --- Fields ------------------------------------------------------------------
    int m_nStage = 0;
    int m_nResultSet = 0;
    Pelix::Util::CNumFormat m_format;
    float m_fMarkLevel = c_fNoMark;       // picked level marked on the wall, display units
    bool m_bShowWaterPressures = false;   // pore-pressure labels at the water points
    QString m_strTitle = QStringLiteral("Graphical input");
    std::optional<TolvanRubberBand> m_rubber;

    static constexpr float c_fNoMark = -1e8f;

private:
    KervData& Model() const;
    const Pelix::Data::VekKervStage& Stage() const;
    double Conversion(int dimension) const;
    QPoint At(double x, double y) const;
    // Logical units of a fraction (1/n) of an inch on the device drawn.
    int InchFraction(int n) const;
    // The level written at a side's ground marker: its first zone's top.
    QString GroundLevelText(int side) const;
    // The wall's top (display units); nothing when the stage has no zones.
    std::optional<double> WallTop() const;
    // The wall's toe (display units).
    double WallToe() const;
    // A point symbol (1 a circle, 3 a water-table triangle) centred on at.
    void DrawPointSymbol(Pelix::PlotCanvas& canvas, QPoint at, int symbol);
    // A horizontal arrow ending at the wall, the head at the tip.
    void DrawHorizontalArrow(Pelix::PlotCanvas& canvas, QPoint tail, QPoint tip, double head, int direction);
    // A vertical surcharge arrow at x from y + d*a down to y.
    void DrawSurchargeArrow(Pelix::PlotCanvas& canvas, int x, int y, int d, int a, int j, int k);

    CKervDoc& m_doc;
    std::vector<QRect> m_zoneLabels;   // where the zone labels stand: the water lines pass around them
    ForceLabels m_forceLabels;         // the struts' and wall loads' labels of the drawing under way
    std::array<int, 2> m_groundLabelReach = {0, 0};   // per side: how far from it a zone label on the ground reaches
};
