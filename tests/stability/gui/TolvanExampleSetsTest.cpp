// The bundled propped example checked for stability as a user checks it,
// under its two Eurocode 7 sets: what the report prints and the plot
// labels where the 10 kPa surcharge on the retained ground acts, in metric
// and US units, against hand values.
#include "KervTestPaths.h"
#include "app/KervDoc.h"
#include "platform/gui/core/PlotRecorder.h"
#include "platform/gui/core/ReportRender.h"
#include "stability/gui/core/StabilityCheckCommand.h"
#include "stability/gui/core/TolvanGraphicsRes.h"
#include "stability/gui/core/TolvanReport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Pelix::Data::CUnit;

// Accepts the stability check's dialog as it stands.
class AcceptingPrompter : public IStabilityCheckPrompter
{
public:
    bool RunDialog(CKervDoc&, StabilityCheckChoices&) override { return true; }
    bool NodeGenerationDataUnsaved(CKervDoc&) override { return false; }
    void GenerateNodes(CKervDoc&) override {}
};

// A copy of the example, so that the check's backup lands beside the copy.
struct CheckedExample
{
    QTemporaryDir dir;
    SilentDocUIServices ui;
    CKervDoc doc{&ui};

    CheckedExample()
    {
        const QString path = dir.filePath(QStringLiteral("ProppedWall.kvd"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"), path));
        EXPECT_TRUE(doc.OnOpenDocument(path));
        AcceptingPrompter prompter;
        EXPECT_TRUE(StabilityCheckCommand(doc, prompter).Execute());
    }
    KervData& Model() { return doc.ModelData(); }
    int ResultSet(const QString& name)
    {
        const auto& sets = Model().m_setResults;
        for (int i = 0; i < static_cast<int>(sets.size()); ++i)
            if (sets[i].m_FactorSet.Name() == name)
                return i;
        return -1;
    }
};

// Hand values per set. Sand phi'k 32 degrees, delta = phi' / 2, gamma 19
// kN/m3; EN 1997-1 Annex C.2 gives Ka 0.2704 there (the published table has
// 0.294 at 30 and 0.237 at 35 degrees). DA1-1 factors effects by 1.35, so the
// variable load enters at 1.5 / 1.35: q = 11.11 kPa, Pe = 0.2704 x 11.11 =
// 3.0040 kPa. DA1-2: phi'd = atan(tan 32 / 1.25) = 26.56, Ka 0.34001, q =
// 1.3 x 10 = 13 kPa, Pe = 4.4201 kPa. The moment 0.1 m down (lever from the
// ground) is effects x [Pe0 h^2 / 2 + (Pe1 - Pe0) h^2 / 6] with Pe1 = Ka (q +
// gamma h): 1.35 x 0.015876 = 0.021433 and 0.023177 kN.m/m, printed with the
// report's sign.
struct SetCase
{
    const char* name;
    double pressureAtGround; // kPa
    double momentBelow;      // kN.m/m, 0.1 m down
    double surcharge;        // kPa, as applied
    // Its label as the results plot and the reports write it: two decimals,
    // more where they would drop the third significant figure.
    const char* metricLabel;
    const char* usLabel;
};
// 10 x 1.5 / 1.35 = 11.111 kPa = 0.23206 ksf; 13 kPa = 0.27151 ksf.
const SetCase c_sets[] = {
    {"DA1-1", 3.0040, -0.021433, 10.0 * 1.5 / 1.35, "11.11 kPa", "0.232 ksf"},
    {"DA1-2", 4.4201, -0.023177, 13.0, "13.00 kPa", "0.272 ksf"},
};

const double c_kip = 4448.2216152605;                 // N
const double c_kPaToKsf = 1000.0 * 0.3048 * 0.3048 / c_kip;

// The level tables of a report: their rows below the three header rows.
std::vector<std::vector<Pelix::ReportRow>> LevelTables(const Pelix::ReportDocument& doc)
{
    std::vector<std::vector<Pelix::ReportRow>> tables;
    for (const Pelix::ReportBlock& block : doc.Blocks())
        if (block.kind == Pelix::ReportBlock::Kind::Table && block.table.columns == 9 &&
            block.table.rows.size() > 4 && block.table.rows[0].cells[0].text == QStringLiteral("Level"))
            tables.emplace_back(block.table.rows.begin() + 3, block.table.rows.end());
    return tables;
}

// Within half a unit of the printed number's last (fourth) significant
// place, and the rounding of the five-figure hand value.
void ExpectPrinted(const QString& printed, double expected)
{
    const double place = std::pow(10.0, std::floor(std::log10(std::abs(expected))) - 3);
    EXPECT_NEAR(printed.toDouble(), expected, 0.5 * place + 5e-5 * std::abs(expected)) << printed.toStdString();
}

void SavePicture(TolvanGraphicsRes& plot, const QString& name)
{
    QImage image(QSize(1000, 800), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.Render(painter, QRectF(0, 0, 1000, 800), 96.0);
    painter.end();
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QStringLiteral("screenshots/%1.png").arg(name));
}

} // namespace

// The ground row of every stage's level table gives Ka q, the pressure the
// check used there (as the moment just below it shows).
TEST(TolvanExampleSets, ReportPrintsTheSurchargePressureAtTheGround)
{
    CheckedExample example;
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        example.Model().Units().SetSystem(system);
        const bool us = system == CUnit::System::USCustomary;
        const double stress = us ? c_kPaToKsf : 1.0;
        const double moment = us ? 1000.0 / c_kip : 1.0; // kip.ft/ft per kN.m/m
        for (const SetCase& c : c_sets) {
            SCOPED_TRACE(std::string(c.name) + (us ? " US" : " metric"));
            const int set = example.ResultSet(QLatin1String(c.name));
            ASSERT_GE(set, 0);
            TolvanReport report;
            Pelix::ReportDocument doc;
            report.WriteOutput(doc, example.Model(), example.Model().Units(), set, QString());
            const auto tables = LevelTables(doc);
            // Stages 1 and 3; stage 2 (the prop's) finds no toe above the dug ground.
            ASSERT_EQ(tables.size(), 2u);
            for (const auto& rows : tables) {
                ASSERT_EQ(rows[0].cells[0].text, QStringLiteral("0"));
                ExpectPrinted(rows[0].cells[1].text, c.pressureAtGround * stress);
                ASSERT_EQ(rows[1].cells[0].text, us ? QStringLiteral("-0.3281") : QStringLiteral("-0.1"));
                ExpectPrinted(rows[1].cells[7].text, c.momentBelow * moment);
            }
        }
    }
}

// The plot labels the surcharge with the intensity the set's check applied,
// and its pressure diagram starts at the ground with Ka q.
TEST(TolvanExampleSets, PlotLabelsTheAppliedSurcharge)
{
    CheckedExample example;
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        example.Model().Units().SetSystem(system);
        const bool us = system == CUnit::System::USCustomary;
        for (const SetCase& c : c_sets) {
            SCOPED_TRACE(std::string(c.name) + (us ? " US" : " metric"));
            const int set = example.ResultSet(QLatin1String(c.name));
            ASSERT_GE(set, 0);
            TolvanGraphicsRes plot(example.Model(), 1, set);
            plot.m_bShowBending = plot.m_bShowShear = false;
            Pelix::PlotRecorder rec(96.0);
            plot.Draw(rec, QRectF(0, 0, 1000, 800), 96.0);
            const QStringList texts = rec.Texts();
            const QString label = QString::fromUtf8(us ? c.usLabel : c.metricLabel);
            EXPECT_TRUE(texts.contains(label)) << label.toStdString() << ": " << texts.join('|').toStdString();
            EXPECT_FALSE(texts.contains(us ? QStringLiteral("0.209 ksf") : QStringLiteral("10.00 kPa")));

            // The retained side's pressure line: at the ground and 1 m down
            // (Ka (q + gamma)) in the ratio of the hand values.
            const auto lines = rec.WithPen(Pelix::PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(1));
            ASSERT_FALSE(lines.empty());
            const auto& points = lines.front().points;
            const auto xAt = [&](double metres) {
                const int y = static_cast<int>(static_cast<float>(metres * example.Model().Units().Conversion(
                                                                               Pelix::Dimension::Length)) *
                                               plot.ScaleY());
                for (const QPoint& p : points)
                    if (std::abs(p.y() - y) <= 1)
                        return p.x();
                return 0;
            };
            const double ka = c.pressureAtGround / c.surcharge;
            const double metreDown = ka * (c.surcharge + 19.0);
            const int below = xAt(-1.0);
            ASSERT_NE(below, 0);
            // Within the rounding of the points to whole logical units.
            EXPECT_NEAR(static_cast<double>(xAt(0.0)) / below, c.pressureAtGround / metreDown, 1.0 / std::abs(below));
            SavePicture(plot,
                        QStringLiteral("stability-example-%1-%2").arg(QLatin1String(c.name), us ? "us" : "metric"));
        }
    }
}

namespace {

// One sheet of the example's stage 1 under DA1-1 in a unit system.
struct Sheet
{
    Pelix::PlotRecorder rec{96.0};
    double pressurePerWorld = 0.0; // the pressure axis's value per plot length
    double perMetreX = 0.0, perMetreY = 0.0; // logical units per metre of the model

    Sheet(CheckedExample& example, CUnit::System system)
    {
        example.Model().Units().SetSystem(system);
        TolvanGraphicsRes plot(example.Model(), 1, example.ResultSet(QStringLiteral("DA1-1")));
        plot.m_bShowBending = plot.m_bShowShear = false;
        // A portrait sheet: the frame is as wide as the model's extents in
        // both unit systems (a wider frame narrows by the longer level title in feet).
        plot.Draw(rec, QRectF(0, 0, 800, 1000), 96.0);
        pressurePerWorld = plot.m_axes[0].m_dValuePerWorld;
        const double feetOrMetres = example.Model().Units().Conversion(Pelix::Dimension::Length);
        perMetreX = plot.ScaleX() * feetOrMetres;
        perMetreY = plot.ScaleY() * feetOrMetres;
        SavePicture(plot, system == CUnit::System::Metric ? QStringLiteral("stability-sheet-metric")
                                                          : QStringLiteral("stability-sheet-us"));
    }
    const Pelix::PlotPrimitive* Text(const QString& text) const
    {
        for (const Pelix::PlotPrimitive& p : rec.Primitives())
            if (p.kind == Pelix::PlotPrimitive::Kind::Text && p.text == text)
                return &p;
        return nullptr;
    }
    std::vector<Pelix::PlotPrimitive> Surcharge() const
    {
        return rec.WithPen(Pelix::PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(5));
    }
    QPolygon RetainedPressures() const
    {
        return rec.WithPen(Pelix::PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(1)).front().points;
    }
};

} // namespace

// The same wall drawn in US units is the metric sheet with other numbers:
// the surcharge's arrows keep their size on the sheet (shaft 50 logical
// units, barbs int(sin 30 x 20 / cos 30) = 11 either side and 20 high) and its label
// stands at the same place above them; the pressure diagram takes the same
// length per kPa, its axis running 125 kPa per metre of plot, which is
// 125 x 0.020885 / 3.2808 = 0.7957 ksf per foot.
TEST(TolvanExampleSets, UsSheetDrawsTheMetricSheetsLoadsAndPressures)
{
    CheckedExample example;
    const Sheet metric(example, CUnit::System::Metric);
    const Sheet us(example, CUnit::System::USCustomary);

    const Pelix::PlotPrimitive* metricLabel = metric.Text(QStringLiteral("11.11 kPa"));
    const Pelix::PlotPrimitive* usLabel = us.Text(QStringLiteral("0.232 ksf"));
    ASSERT_TRUE(metricLabel && usLabel);
    EXPECT_NEAR(usLabel->points[0].x() / us.perMetreX, metricLabel->points[0].x() / metric.perMetreX, 0.01);
    for (const auto* label : {metricLabel, usLabel})
        EXPECT_EQ(label->points[0].y(), 50); // the shaft's length above the ground at 0

    const auto metricArrows = metric.Surcharge(), usArrows = us.Surcharge();
    ASSERT_EQ(usArrows.size(), metricArrows.size());
    for (const auto* arrows : {&metricArrows, &usArrows})
        for (std::size_t i = 0; i < arrows->size(); i += 3) {
            const QPolygon shaft = (*arrows)[i].points, barb = (*arrows)[i + 1].points;
            EXPECT_EQ(shaft[0].y() - shaft[1].y(), 50);
            EXPECT_EQ(barb[0].x() - barb[1].x(), 11);
            EXPECT_NEAR(barb[1].y() - barb[0].y(), 20, 1); // cos 30 x 20 / cos 30, truncated
        }

    EXPECT_NEAR(metric.pressurePerWorld, 125.0, 1e-3);
    EXPECT_NEAR(us.pressurePerWorld, 125.0 * c_kPaToKsf / (1.0 / 0.3048), 1e-4);
    const QPolygon metricLine = metric.RetainedPressures(), usLine = us.RetainedPressures();
    ASSERT_EQ(usLine.size(), metricLine.size());
    // In metres of the model across and down, within the rounding to whole
    // logical units.
    for (int i = 0; i < metricLine.size(); ++i) {
        EXPECT_NEAR(usLine[i].x() / us.perMetreX, metricLine[i].x() / metric.perMetreX, 0.01) << i;
        EXPECT_NEAR(usLine[i].y() / us.perMetreY, metricLine[i].y() / metric.perMetreY, 0.01) << i;
    }
}

// The example digs the right side to -1.5 m and then to -5 m, keeping the
// dug soil as a layer without material at the top of the right side: each
// checked stage reads its ground levels from the soil that is there.
TEST(TolvanExampleSets, ReportReadsEachSidesGroundFromItsSoil)
{
    CheckedExample example;
    const int set = example.ResultSet(QStringLiteral("DA1-1"));
    ASSERT_GE(set, 0);
    TolvanReport report;
    Pelix::ReportDocument doc;
    report.WriteOutput(doc, example.Model(), example.Model().Units(), set, QString());
    const QString text = Pelix::ReportToPlainText(doc);
    QStringList active, passive;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Ground level active side [m] = ")))
            active << line.section(QLatin1Char('='), 1).trimmed();
        if (line.startsWith(QStringLiteral("Ground level passive side [m] = ")))
            passive << line.section(QLatin1Char('='), 1).trimmed();
    }
    EXPECT_EQ(active, (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(passive, (QStringList{QStringLiteral("-1.5"), QStringLiteral("-5")}));
}
