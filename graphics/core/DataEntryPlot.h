#pragma once

#include "graphics/core/ForceLabels.h"
#include "platform/gui/core/PlotBase.h"

#include <QStringList>

#include <QString>

#include <array>
#include <vector>

class CKervDoc;
class DrawnObstacles;
class KervData;
struct ProblemRange;
namespace Pelix::Data {
class VekKervStage;
}

// The drawing side of the "Data Entry View": the wall model of the
// document's current stage (soil zones and ground levels, node markers and
// the wall band, water, surcharges, struts, wall loads and softening
// surfaces) with the stage title. It also keeps the view's editing state
// that the drawing shows: the node selection, the snap interval and the
// strata switch. Reads the document afresh at every drawing.
class DataEntryPlot : public Pelix::PlotBase
{
public:
    explicit DataEntryPlot(CKervDoc& doc);

    CKervDoc& Document() const { return m_doc; }
    // The frame's problem range, which overrides the levels while it is set.
    void SetProblemRange(const ProblemRange* range) { m_pProblemRange = range; }

    void CalcExtents() override;
    void DrawPlot(Pelix::PlotCanvas& canvas) override;
    // Room above the top for a surcharge's arrow and label.
    QMarginsF LabelRoom(Pelix::PlotCanvas& canvas) const override;
    QString GetTitle() const override { return m_strTitle; }
    // The outline of a node below the wall's toe: the wall's colour, pale.
    static QColor BelowToeNodeColor();

    // One selection flag per node of the current stage; a change of the node
    // count clears the selection.
    void SyncSelection();
    // The current stage; null for a model without stages.
    const Pelix::Data::VekKervStage* CurrentStage() const;

    // --- Drawing steps, in the order DrawPlot runs them -------------------------
    void DrawSoilZonesAndLevels(Pelix::PlotCanvas& canvas);
    void DrawWall(Pelix::PlotCanvas& canvas);
    void DrawWater(Pelix::PlotCanvas& canvas);
    void DrawSurcharges(Pelix::PlotCanvas& canvas);
    void DrawStruts(Pelix::PlotCanvas& canvas);
    void DrawWallLoads(Pelix::PlotCanvas& canvas);
    void DrawSoftening(Pelix::PlotCanvas& canvas);
    // The labels of the struts and wall loads, kept by DrawStruts and
    // DrawWallLoads, written last where they cover no label, arrow or line
    // drawn before, as the results plot writes its force labels.
    void DrawArrowLabels(DrawnObstacles& canvas);

    // --- Fields ----------------------------------------------------------------------
    int m_nStage = 0;                  // the stage drawn
    float m_fSnapInterval = 0.1f;      // of mouse-entered levels, display units
    int m_bShowStrata = 1;             // soil-zone fill
    std::vector<int> m_aNodeSelected;  // 1 selected, per node of the current stage
    QString m_strTitle = QStringLiteral("Data Entry View");

private:
    KervData& Model() const;
    const Pelix::Data::VekKervStage* DrawnStage() const;
    double LengthConversion() const;
    // The shown level at which the zone of node i starts: its own level for
    // the top node, else midway to the node above.
    double ZoneTop(const Pelix::Data::VekKervStage& stage, int i) const;
    void SetScaledFont(Pelix::PlotCanvas& canvas) const;
    void FillZones(Pelix::PlotCanvas& canvas, const Pelix::Data::VekKervStage& stage, int side, int zone) const;
    // A side's zone boundaries, ground marker and zone labels; notes where the labels stand.
    void DrawZoneBoundaries(Pelix::PlotCanvas& canvas, const Pelix::Data::VekKervStage& stage, int side);
    // A ground level (display units) as its marker writes it.
    QString GroundLevelText(double level) const;
    // The level written at a side's ground marker; empty without soil there.
    QString GroundLevel(const Pelix::Data::VekKervStage& stage, int side) const;
    // A vertical surcharge arrow at x pointing onto level y from the side d.
    void DrawSurchargeArrow(Pelix::PlotCanvas& canvas, int x, int y, int d) const;
    // A horizontal arrow onto the wall at y from its tail, direction d, head length dh.
    void DrawWallArrow(Pelix::PlotCanvas& canvas, QPoint tail, int d, double dh) const;

    CKervDoc& m_doc;
    const ProblemRange* m_pProblemRange = nullptr;
    std::vector<QRect> m_zoneLabels;   // where the zone labels stand: the water lines pass around them
    std::array<int, 2> m_groundLabelReach = {0, 0};   // per side: how far from it a zone label on the ground reaches
    ForceLabels m_arrowLabels;   // the struts' and wall loads' labels of the drawing under way
};
