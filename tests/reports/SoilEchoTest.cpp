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

TEST(SoilEcho, DirectKpDesignIsTheInputDividedByTheAppliedFactor)
{
    // Sand: Kp 4, Kpc 4; left factor 1.5, right 2. Multiply: the factor is
    // applied as given (Kp 6); divide: its reciprocal (Kp 4 / 1.5).
    const struct
    {
        int application;
        const char* type;
        double left;
        double right;
    } cases[] = {{1, "Multiply", 1.5, 2.0}, {2, "Divide", 1.0 / 1.5, 0.5}};
    for (const auto& c : cases) {
        SoilReport r(FactorSetDirectKp);
        r.Factors().m_nKApplication = c.application;
        r.Factors().SetFactor(FactorType(44), 1.5);
        r.Factors().SetFactor(FactorType(45), 2.0);
        const auto* factors = r.TableAfter("Direct Kp Partial Factors");
        ASSERT_TRUE(factors);
        EXPECT_EQ(factors->rows.at(1).cells.at(1).text, c.type);
        EXPECT_EQ(factors->rows.at(1).cells.at(2).text, "1.5");
        const auto* design = r.TableAfter("Design Soil properties after applying Direct Kp Partial Factor", 1);
        ASSERT_TRUE(design);
        EXPECT_EQ(Texts(design->rows.at(1)).mid(1),
                  (QStringList{Fixed2(4.0 * c.left), Fixed2(4.0 * std::sqrt(c.left)), Fixed2(4.0 * c.right),
                               Fixed2(4.0 * std::sqrt(c.right))}))
            << c.type;
        EXPECT_EQ(design->rows.at(1).cells.at(1).flags, 1u);
    }
}

TEST(SoilEcho, FactorSetTablesSplitByElevenKinds)
{
    for (FactorSetType code : {FactorSetEurocode7, FactorSetAASHTO, FactorSetCIRIAC580}) {
        SoilReport r(code);
        const int kinds = int(FactorParam::GetActiveFactors(code).size());
        r.TableAfter("Partial factor sets");
        // The factor columns of each table (its first column names the set).
        std::vector<int> widths;
        bool after = false;
        for (const auto& b : r.doc.Blocks()) {
            if (b.kind == Pelix::ReportBlock::Kind::Heading)
                after = b.text == "Partial factor sets";
            else if (after && b.kind == Pelix::ReportBlock::Kind::Table)
                widths.push_back(b.table.columns - 1);
        }
        std::vector<int> expected(std::size_t((kinds + 10) / 11), 11);
        if (!expected.empty())
            expected.back() = kinds - 11 * int(expected.size() - 1);
        EXPECT_EQ(widths, expected) << int(code) << ", " << kinds << " kinds";
    }
}

// The factor-set tables list the sets the analysis runs: the unfactored
// sets while include-unfactored is on, and the selected sets of the code.
TEST(SoilEcho, TheFactorSetsListedAreTheOnesTheAnalysisRuns)
{
    const struct
    {
        bool includeUnfactored;
        FactorSetType code;
        QStringList listed;
    } cases[] = {
        {true, FactorSetEurocode7, {"Unfactored", "EC7 selected"}},
        {false, FactorSetEurocode7, {"EC7 selected"}},
        {true, FactorSetAASHTO, {"Unfactored", "AASHTO selected"}},
    };
    for (const auto& c : cases) {
        SoilReport r(c.code);
        const auto set = [](const char* name, FactorSetType type, bool selected) {
            Pelix::Data::VekPartialFactorSet f;
            f.SetName(QString::fromLatin1(name));
            f.m_nType = type;
            f.m_bUseInAnalysis = selected;
            return f;
        };
        r.model.m_factorSets = {set("Unfactored", FactorSetNone, false), set("EC7 selected", FactorSetEurocode7, true),
                                set("EC7 not selected", FactorSetEurocode7, false),
                                set("AASHTO selected", FactorSetAASHTO, true),
                                set("AASHTO not selected", FactorSetAASHTO, false)};
        r.model.m_nodeGenParams.m_bIncludeUnfactored = c.includeUnfactored;
        const auto* table = r.TableAfter("Partial factor sets");
        ASSERT_TRUE(table);
        QStringList listed;
        for (std::size_t row = 1; row < table->rows.size(); ++row)
            listed << table->rows[row].cells.at(0).text;
        EXPECT_EQ(listed, c.listed) << c.includeUnfactored << " " << int(c.code);
    }
}

// The note on user-specified coefficients appears while a material has them.
TEST(SoilEcho, UserCoefficientsAreNotedUnderTheSoilFactors)
{
    const QString note = QStringLiteral("Note: Partial Factors cannot be used with user defined earth pressure coefficients.");
    for (int clayMode : {2, 1}) {
        SoilReport r(FactorSetEurocode7);
        r.model.m_materials[1].m_nIEpc = clayMode;
        ASSERT_TRUE(r.TableAfter("Soil Strength Partial Factors"));
        int notes = 0;
        for (const auto& b : r.doc.Blocks())
            notes += b.text == note ? 1 : 0;
        EXPECT_EQ(notes, clayMode == 2 ? 1 : 0) << "clay coefficient mode " << clayMode;
    }
}

// The seismic parameters follow the last stage: only a seismic last stage
// writes them, and Fp is Wood's factor, shown for Wood alone.
TEST(SoilEcho, SeismicParametersOfTheLastStage)
{
    const struct
    {
        int seismicStage;
        int method;
        const char* fp;      // the sand's Fp cell; null: no section
        const char* named;
    } cases[] = {
        {1, 1, "0.8", "Seismic analysis method : Wood"},
        {1, 0, "-", "Seismic analysis method : Mononobe-Okabe"},
        {0, 1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SoilReport r(FactorSetEurocode7);
        r.model.m_materials[0].m_Seismic.m_dFp = 0.8;
        for (auto& stage : r.model.m_stages)
            stage.m_Seismic.m_nMethod = c.method;
        r.model.m_stages[std::size_t(c.seismicStage)].m_Seismic.m_cDoSeismic = 1;
        const auto* table = r.TableAfter("Parameters used to calculate seismic dynamic loads");
        if (!c.fp) {
            EXPECT_FALSE(table) << "a seismic stage before the last";
            continue;
        }
        ASSERT_TRUE(table);
        ASSERT_EQ(table->rows.size(), 3u) << "the sand only: the clay's coefficients are the user's";
        EXPECT_EQ(table->rows[2].cells.at(7).text, c.fp);
        bool named = false;
        for (const auto& b : r.doc.Blocks())
            named = named || b.text == c.named;
        EXPECT_TRUE(named) << c.named;
    }
}
