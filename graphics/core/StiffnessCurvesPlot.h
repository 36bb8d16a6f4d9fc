#pragma once

#include "platform/gui/core/PlotBase.h"

#include <QPointF>
#include <QString>

#include <vector>

// The graph of one K*d or stiffness curve against d'd/H': a logarithmic
// abscissa with a grid line at every decade and its multiples, an ordinate
// scaled to the curve, the curve with its points and a legend. Points whose
// d'd/H' is not positive have no place on the logarithmic axis and are left
// out.
class StiffnessCurvesPlot : public Pelix::PlotBase
{
public:
    explicit StiffnessCurvesPlot(bool kStar);

    // Takes the curve's points (d'd/H', K*d or RF,G) and sets the titles.
    void LoadCurve(const std::vector<QPointF>& points);
    // The points drawn, in order.
    const std::vector<QPointF>& PlottedPoints() const { return m_points; }

    void CalcExtents() override;
    void DrawPlot(Pelix::PlotCanvas& canvas) override;
    // Room above the graph for the legend.
    QMarginsF LabelRoom(Pelix::PlotCanvas& canvas) const override;
    QString GetTitle() const override { return m_strTitle; }

    bool m_bKStar;
    QString m_strTitle;      // "K* Curves" or "Stiffness Curves"
    QString m_sGraphTitle;   // also the curve's name in the legend
    QString m_sAbscissa;
    QString m_sOrdinate;

private:
    // World x of an abscissa value: its decade logarithm, widened so that
    // the graph is wider than high.
    double WorldX(double x) const;
    void DrawLogGrid(Pelix::PlotCanvas& canvas) const;
    void DrawCurve(Pelix::PlotCanvas& canvas) const;
    void DrawLegend(Pelix::PlotCanvas& canvas) const;

    std::vector<QPointF> m_points;
    int m_nFirstDecade = 0;
    int m_nLastDecade = 1;
    double m_dDecadeWidth = 1.0;
};
