// The soil section: design values as the analysis derives them, spot
// values computed here, a factor of 0, the Direct Kp design and the split
// of the factor-set tables.
#include "ReportFixtures.h"

#include "platform/data/FactorParam.h"
#include "reports/core/ResultsReport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ReportFixtures;
using namespace Pelix::VekGlobal;

namespace {

struct SoilReport
{
    KervData model;
    Pelix::Data::CPrefData prefs;
    ReportContext context;
    ReportViewState view;
    Pelix::ReportDocument doc;

    explicit SoilReport(FactorSetType code)
    {
        BuildModel(model, 2, 6, 1);
        AddMaterials(model);
        model.m_nodeGenParams.m_nFactorSetType = code;
        model.m_factorSets[0].m_nType = code;
        context.model = &model;
        context.units = &model.Units();
        context.prefs = &prefs;
        context.selection.m_bSelSoilProperties = 1;
        model.m_setResults[0].m_vPlotList.clear();
    }
    Pelix::Data::VekPartialFactorSet& Factors() { return model.m_factorSets[0]; }
    const Pelix::ReportTable* TableAfter(const QString& heading, int skip = 0)
    {
        ResultsReport(prefs).WriteOutput(doc, context, view);
        const auto& blocks = doc.Blocks();
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].kind == Pelix::ReportBlock::Kind::Heading && blocks[i].text == heading)
                for (std::size_t j = i + 1; j < blocks.size(); ++j)
                    if (blocks[j].kind == Pelix::ReportBlock::Kind::Table && skip-- == 0)
                        return &blocks[j].table;
        return nullptr;
    }
};

QString Fixed2(double v) { return QString::number(std::round(v * 100.0) / 100.0); }

} // namespace

TEST(SoilEcho, DesignStrengthAsTheAnalysisAppliesIt)
{
    SoilReport r(FactorSetEurocode7);
    auto& f = r.Factors();
    f.m_nSoilApplication = 2; // divide
    f.SetFactor(FactorTanPhi, 1.25);
    f.SetFactor(FactorCohesion, 1.25);
    f.SetFactor(FactorUndrainedShear, 1.4);
    f.SetFactor(FactorUnitWeight, 1.0);
    const auto* phi = r.TableAfter("Parameters used to calculate design Earth pressure coefficients");
    ASSERT_TRUE(phi);
    // Design phi' = atan(tan 30 / 1.25).
    const double designPhi = std::atan(std::tan(30.0 * M_PI / 180.0) / 1.25) * 180.0 / M_PI;
    EXPECT_EQ(phi->rows.at(2).cells.at(1).text, Fixed2(designPhi));
    EXPECT_EQ(phi->rows.at(2).cells.at(1).flags, 1u);
    // The clay (Ka = Kp = 1) takes the factor on Cu: 40 / 1.4 kPa.
    const auto* strength = r.TableAfter("Design Soil properties after applying Partial Factors", 1);
    ASSERT_TRUE(strength);
    EXPECT_EQ(strength->rows.at(4).cells.at(1).text, Fixed2(40.0 / 1.4));
    EXPECT_EQ(strength->rows.at(4).cells.at(1).flags, 1u);
    // Unit weight unfactored: not bold.
    const auto* props = r.TableAfter("Design Soil properties after applying Partial Factors");
    EXPECT_EQ(props->rows.at(2).cells.at(1).flags, 0u);
}

TEST(SoilEcho, DesignCoefficientsAreBoldOnlyWhereAFactorActed)
{
    // Flags of Ka, Kp, Kac and Kpc of the calculated sand and the clay of user coefficients.
    const struct
    {
        double tanPhi, ka;
        std::vector<unsigned> sand, clay;
    } cases[] = {
        {1.0, 1.0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {1.25, 1.0, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {1.0, 1.2, {1, 0, 1, 0}, {1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SoilReport r(FactorSetEurocode7);
        r.Factors().SetFactor(FactorTanPhi, c.tanPhi);
        r.Factors().SetFactor(FactorKa, c.ka);
        const auto* design = r.TableAfter("Design Soil properties after applying Partial Factors");
        ASSERT_TRUE(design);
        const auto flags = [design](int row) {
            std::vector<unsigned> out;
            for (int cell = 3; cell <= 6; ++cell)
                out.push_back(design->rows.at(std::size_t(row)).cells.at(std::size_t(cell)).flags);
            return out;
        };
        EXPECT_EQ(flags(2), c.sand) << c.tanPhi << " " << c.ka;
        EXPECT_EQ(flags(3), c.clay) << c.tanPhi << " " << c.ka;
        // The design angle of the sand, bold only under a factor on tan phi' (DA1-1 has 1).
        const auto* phi = r.TableAfter("Parameters used to calculate design Earth pressure coefficients");
        ASSERT_TRUE(phi);
        EXPECT_EQ(phi->rows.at(2).cells.at(1).flags, c.tanPhi != 1.0 ? 1u : 0u) << c.tanPhi << " " << c.ka;
    }
}

TEST(SoilEcho, AFactorOfZeroReadsZeroAndHasNoDesignValue)
{
    SoilReport r(FactorSetEurocode7);
    r.Factors().SetFactor(FactorYoungsModulus, 0.0);
    const auto* factors = r.TableAfter("Soil Strength Partial Factors");
    ASSERT_TRUE(factors);
    EXPECT_EQ(factors->rows.at(1).cells.at(4).text, "0");
    const auto* strength = r.TableAfter("Design Soil properties after applying Partial Factors", 1);
    EXPECT_EQ(strength->rows.at(3).cells.at(4).text, "-");
}

TEST(SoilEcho, DirectKpMultiplyMode)
{
    SoilReport r(FactorSetDirectKp);
    r.Factors().m_nKApplication = 1;
    r.Factors().SetFactor(FactorType(44), 1.5);
    r.Factors().SetFactor(FactorType(45), 2.0);
    const auto* factors = r.TableAfter("Direct Kp Partial Factors");
    ASSERT_TRUE(factors);
    EXPECT_EQ(factors->rows.at(1).cells.at(1).text, "Multiply");
    EXPECT_EQ(factors->rows.at(1).cells.at(2).text, "1.5");
    const auto* design = r.TableAfter("Design Soil properties after applying Direct Kp Partial Factor", 1);
    ASSERT_TRUE(design);
    // Sand: Kp 4, Kpc 4.
    EXPECT_EQ(design->rows.at(1).cells.at(1).text, "6");
    EXPECT_EQ(design->rows.at(1).cells.at(2).text, Fixed2(4.0 * std::sqrt(1.5)));
    EXPECT_EQ(design->rows.at(1).cells.at(4).text, Fixed2(4.0 * std::sqrt(2.0)));
    EXPECT_EQ(design->rows.at(1).cells.at(1).flags, 1u);
}

TEST(SoilEcho, FactorSetTablesSplitByElevenKinds)
{
    SoilReport r(FactorSetEurocode7);
    const int kinds = int(FactorParam::GetActiveFactors(FactorSetEurocode7).size());
    r.TableAfter("Partial factor sets");
    int tables = 0, columns = 0;
    bool after = false;
    for (const auto& b : r.doc.Blocks()) {
        if (b.kind == Pelix::ReportBlock::Kind::Heading)
            after = b.text == "Partial factor sets";
        else if (after && b.kind == Pelix::ReportBlock::Kind::Table) {
            ++tables;
            columns += b.table.columns - 1;
        }
    }
    EXPECT_EQ(tables, (kinds + 10) / 11);
    EXPECT_EQ(columns, kinds);
}
