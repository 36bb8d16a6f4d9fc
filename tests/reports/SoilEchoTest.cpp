// The soil section: design values as the analysis derives them, spot
// values computed here, a factor of 0, the Direct Kp design and the split
// of the factor-set tables.
#include "ReportFixtures.h"

#include "input/core/PartialFactorTable.h"
#include "platform/data/FactorParam.h"
#include "reports/core/ResultsReport.h"

#include "KervTestPaths.h"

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

namespace {

// A material of user-given coefficients that the example's ground does not use.
Pelix::Data::VekKervMaterial UnusedMaterial(const char* name, double ka, double kp, double c0, double cGradient,
                                            double e0, double eGradient)
{
    Pelix::Data::VekKervMaterial m;
    m.SetName(QString::fromLatin1(name));
    m.m_dUnitWeight = 20000.0;
    m.m_dKref = 0.6;
    m.m_dKratio = 0.6;
    m.m_nIEpc = 2;
    m.m_dKa = ka;
    m.m_dKp = kp;
    m.m_dKac = 2.0 * std::sqrt(ka);
    m.m_dKpc = 2.0 * std::sqrt(kp);
    m.m_dRefCohesion = c0;
    m.m_dCohesionGradient = cGradient;
    m.m_dEref = e0;
    m.m_dEGradient = eGradient;
    return m;
}

// The n-th table after a heading.
const Pelix::ReportTable* NthTableAfter(const Pelix::ReportDocument& doc, const QString& heading, int n)
{
    bool seen = false;
    for (const Pelix::ReportBlock& b : doc.Blocks()) {
        seen = seen || (b.kind == Pelix::ReportBlock::Kind::Heading && b.text == heading);
        if (seen && b.kind == Pelix::ReportBlock::Kind::Table && n-- == 0)
            return &b.table;
    }
    return nullptr;
}

} // namespace

// A factor set that the user adds to the bundled example in the partial
// factor table, dividing c' by 1.25, cu by 1.4 and E by 1.6: the input echo
// of the Output report for its result set divides each material's c0 and c
// gradient by the factor on its strength (cu only for Ka = Kp = 1) and its E0
// and E gradient by 1.6. The example's sand and gravel: E0 30 and 80 MPa ->
// 18750 and 50000 kPa. Added, outside its ground: stiff clay (Ka 0.4,
// Kp 2.5): c' 10 kPa and 2 kPa/m -> 8 and 1.6; E0 30 MPa and 3 MPa/m ->
// 18750 and 1875. Ka = 1 with Kp = 2 is not undrained: 30 kPa / 1.25 = 24.
// Ka = Kp = 1: cu 40 kPa and 5 kPa/m / 1.4 -> 28.571 and 3.5714.
TEST(SoilEcho, DesignValuesOfAUserFactorSet)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd")));
    KervData& model = doc.ModelData();
    model.m_materials.push_back(UnusedMaterial("Stiff clay", 0.4, 2.5, 10000.0, 2000.0, 30e6, 3e6));
    model.m_materials.push_back(UnusedMaterial("Ka one", 1.0, 2.0, 30000.0, 0.0, 20e6, 0.0));
    model.m_materials.push_back(UnusedMaterial("Undrained", 1.0, 1.0, 40000.0, 5000.0, 20e6, 0.0));
    PartialFactorTable table(doc, 1);
    table.Rebuild();
    const int rec = table.RecordCount() + 1;
    ASSERT_TRUE(table.SetCellText(rec, 1, "Site")) << table.LastRefusal().toStdString();
    ASSERT_TRUE(table.SetCellText(rec, 2, "Yes")) << table.LastRefusal().toStdString();
    const auto fieldOf = [&table](int type) {
        const QString heading = FactorParam::Description(FactorType(type));
        for (const auto& cell : table.HeaderCells())
            if (cell.m_nFirstRow == 2 && cell.m_sText == heading)
                return cell.m_nFirstCol;
        return 0;
    };
    for (const auto& [type, value] : {std::pair{1, "1.25"}, std::pair{2, "1.4"}, std::pair{4, "1.6"}}) {
        ASSERT_GT(fieldOf(type), 0) << type;
        ASSERT_TRUE(table.SetCellText(rec, fieldOf(type), value)) << table.LastRefusal().toStdString();
    }
    // The result set the analysis would give the set.
    int set = -1;
    for (const auto& [resultSet, factorSet] : model.m_resultSetToPFSetMap)
        if (model.m_factorSets[std::size_t(factorSet)].Name() == QStringLiteral("Site"))
            set = resultSet;
    ASSERT_GE(set, 0);

    // The Output report with the soil properties chosen, showing the set's results.
    doc.m_nCurrentResultSet = set;
    doc.m_bSelSoilProperties = 1;
    Pelix::Data::CPrefData prefs;
    RecordedMessages messages;
    ReportViewState view;
    Pelix::ReportDocument report;
    ReportContext context = ReportContext::Of(doc, prefs, &messages);
    ResultsReport(prefs).WriteOutput(report, context, view);
    const Pelix::ReportTable* factors = NthTableAfter(report, "Soil Strength Partial Factors", 0);
    ASSERT_TRUE(factors);
    EXPECT_EQ(factors->rows.at(1).cells.at(0).text, QStringLiteral("Site"));
    const Pelix::ReportTable* design = NthTableAfter(report, "Design Soil properties after applying Partial Factors", 1);
    ASSERT_TRUE(design);
    ASSERT_EQ(design->rows.size(), 8u); // three header rows, five materials
    // Columns: c0, y0, gradient of c, E0, gradient of E (kPa, m, kPa/m).
    const struct { const char* name; double c0, cGradient, e0, eGradient; } cases[] = {
        {"Sand", 0.0, 0.0, 18750.0, 0.0},
        {"Gravel", 0.0, 0.0, 50000.0, 0.0},
        {"Stiff clay", 8.0, 1.6, 18750.0, 1875.0},
        {"Ka one", 24.0, 0.0, 12500.0, 0.0},
        {"Undrained", 40.0 / 1.4, 5.0 / 1.4, 12500.0, 0.0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto& cells = design->rows[3 + i].cells;
        const auto value = [&](int column) { return cells.at(std::size_t(column)).text.toDouble(); };
        EXPECT_NEAR(value(1), c.c0, 5e-4 * c.c0 + 1e-9) << c.name << " c0 " << cells[1].text.toStdString();
        EXPECT_NEAR(value(3), c.cGradient, 5e-4 * c.cGradient + 1e-9) << c.name << " c gradient " << cells[3].text.toStdString();
        EXPECT_NEAR(value(4), c.e0, 5e-4 * c.e0) << c.name << " E0 " << cells[4].text.toStdString();
        EXPECT_NEAR(value(5), c.eGradient, 5e-4 * c.eGradient + 1e-9) << c.name << " E gradient " << cells[5].text.toStdString();
    }
}
