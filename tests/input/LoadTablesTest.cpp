/*
 * Checks the load input tables (surcharges, struts, wall loads and water points) by typing into
 * cells and pasting tab-separated rows, then reading the model back. Accepted input must arrive in
 * stored units, and refused input must leave the model as it was and, where a message is checked,
 * say why. Many tests run the same case typed and pasted, or in metres and feet, because a rule
 * has to hold whichever way a value comes in. A table works on the live model, so a test that
 * changes the model directly after opening a table calls Rebuild before going on. Rows, and the
 * columns given as plain numbers, count from 1, while the model's vectors count from 0.
 */
#include "InputTestModel.h"

#include "input/core/SurchargeTables.h"
#include "input/core/WallLoadTables.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>

using S = LoadTable::SurchargeField;
using W = WallLoadsTab::WallLoadField;
using Answer = IKervDocUIServices::Answer;

namespace {

// Leaves offset and uniform flag independent, so a test can build a record whose offset suggests
// one type while its flag says the other.
Pelix::Data::VekSurcharge Strip(double offset, int uniform)
{
    Pelix::Data::VekSurcharge s;
    s.m_nStageIn = 1;
    s.m_dOffsetLoad = offset;
    s.m_dWidthLoad = 2.0;
    s.m_dKs = 1.0;
    s.m_nIsUniformLoad = uniform;
    s.m_dVertLoadIntensity = 10000.0;
    return s;
}

} // namespace

// The offset -1.001 appears once with the flag set and once without, giving "UDL" and "Strip". The
// type must therefore come from the flag alone, never from how close the offset is to -1.
TEST(SurchargeTable, TheUniformFlagDecidesUdlOrStrip)
{
    struct Case
    {
        const char* name;
        double offset;
        int uniform;
        const char* type;
        int offsetState;
    };
    const Case cases[] = {
        {"a UDL at -1.00005", -1.00005, 1, "UDL", Pelix::CellNotApplicable},
        {"a UDL at -1.001", -1.001, 1, "UDL", Pelix::CellNotApplicable},
        {"a strip at -1.001", -1.001, 0, "Strip", Pelix::CellEditable},
        {"a strip at -1 shown units", -1.0, 0, "Strip", Pelix::CellEditable},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        m.Model().m_surcharges = {Strip(c.offset, c.uniform)};
        auto table = OpenTable<LoadTable>(m.doc);
        EXPECT_EQ(table->CellText(1, S::Type), c.type) << c.name;
        EXPECT_EQ(table->CellStateOf(1, S::Offset), c.offsetState) << c.name;
    }
    // Saved as a UDL: offset, width and Ks -1; as a strip: the flag 0.
    InputTestModel m;
    m.Model().m_surcharges = {Strip(0.5, 0)};
    auto table = OpenTable<LoadTable>(m.doc);
    ASSERT_TRUE(table->SetCellText(1, S::Type, "UDL"));
    // Refers straight into the model's vector, so later saves show through it. This holds as long
    // as the steps below change row 1 in place and add no rows, which could move the storage.
    const auto& s = m.Model().m_surcharges[0];
    EXPECT_EQ(s.m_nIsUniformLoad, 1);
    EXPECT_EQ(std::vector<double>({s.m_dOffsetLoad, s.m_dWidthLoad, s.m_dKs}), std::vector<double>({-1.0, -1.0, -1.0}));
    EXPECT_EQ(table->CellStateOf(1, S::Offset), Pelix::CellNotApplicable);
    // The row starts at the Type column, so its fifth value, 0, is the offset and its sixth, 3,
    // the width. An offset of 0 is a real position at the wall and must not be taken for the -1
    // that a UDL stores.
    ASSERT_TRUE(table->OnEditPaste("Strip\t20\tNo factoring\t\t0\t3\t1\n", 1, S::Type));
    EXPECT_EQ(s.m_nIsUniformLoad, 0);
    EXPECT_DOUBLE_EQ(s.m_dOffsetLoad, 0.0) << "a strip at the wall";
    EXPECT_DOUBLE_EQ(s.m_dWidthLoad, 3.0);
}

TEST(SurchargeTable, FactorTypesFollowTheDesignCode)
{
    InputTestModel m;
    m.Model().m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetType(1));
    m.Model().m_surcharges = {Strip(0.5, 0)};
    auto table = OpenTable<LoadTable>(m.doc);
    // The first two entries are fixed and the rest depend on the factor set chosen in the model,
    // so the set has to be chosen before the table is opened. The loop turns each remaining name
    // back into its type and checks that the type is active in that set.
    const QStringList entries = table->Field(S::FactorKind).m_entries;
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0], "No factoring");
    EXPECT_EQ(entries[1], "User spec.");
    for (int i = 2; i < entries.size(); ++i) {
        const auto type = Pelix::VekGlobal::FactorParam::StringToID(entries[i], Pelix::VekGlobal::FactorType(5));
        EXPECT_TRUE(Pelix::VekGlobal::FactorParam::IsActive(type, Pelix::VekGlobal::FactorSetType(1))) << entries[i].toStdString();
    }
    // "User spec." makes the factor editable at once; the factor is range-checked.
    EXPECT_EQ(table->CellStateOf(1, S::UserFactor), Pelix::CellNotApplicable);
    ASSERT_TRUE(table->SetCellText(1, S::FactorKind, "User spec."));
    EXPECT_EQ(table->CellStateOf(1, S::UserFactor), Pelix::CellEditable);
    // Zero and negative factors are both refused, and the 1.0 already in the record must survive
    // each attempt.
    for (const char* refused : {"0", "-1.2"}) {
        EXPECT_FALSE(table->SetCellText(1, S::UserFactor, refused)) << refused;
        EXPECT_DOUBLE_EQ(m.Model().m_surcharges[0].m_dLoadFactor, 1.0) << refused;
    }
    ASSERT_TRUE(table->SetCellText(1, S::UserFactor, "1.35"));
    // The stored code is not the list index: "User spec." is entry 1 but stored as 2. A named
    // factor is stored as 3, and m_nFactorType then says which one it is.
    EXPECT_EQ(m.Model().m_surcharges[0].m_nLoadFactoring, 2);
    // Compared in single precision, so the check does not depend on whether 1.35 was kept as a
    // float or a double on its way into the model.
    EXPECT_FLOAT_EQ(static_cast<float>(m.Model().m_surcharges[0].m_dLoadFactor), 1.35f);
    ASSERT_TRUE(table->SetCellText(1, S::FactorKind, entries[2]));
    EXPECT_EQ(m.Model().m_surcharges[0].m_nLoadFactoring, 3);
    EXPECT_EQ(Pelix::VekGlobal::FactorParam::Description(
                  Pelix::VekGlobal::FactorType(m.Model().m_surcharges[0].m_nFactorType)),
              entries[2]);
    EXPECT_FLOAT_EQ(static_cast<float>(m.Model().m_surcharges[0].m_dLoadFactor), 1.35f) << "the user factor stays";
}

TEST(StagedTables, StageOutRulesRefuseTypedAndPastedValues)
{
    struct Case
    {
        const char* name;
        const char* out;
        // Replies for the question that the stage 0 cases raise. OK and Cancel must both end in a
        // refusal, so the result cannot hinge on which button is pressed.
        std::vector<Answer> answers;
        const char* message;
    };
    // Applied in stage 2.
    const Case cases[] = {
        {"out in the same stage", "2", {}, "Cannot apply and remove %1 in same stage"},
        {"out before in", "1", {}, "Cannot remove %1 before the stage it is applied in"},
        {"out 0, retried", "0", {Answer::Ok}, "Cannot remove in Stage 0"},
        {"out 0, cancelled", "0", {Answer::Cancel}, "Cannot remove in Stage 0"},
    };
    for (const Case& c : cases) {
        for (bool paste : {false, true}) {
            InputTestModel m;
            m.Model().m_surcharges = {Strip(0.5, 0)};
            m.Model().m_surcharges[0].m_nStageIn = 2;
            m.Model().m_struts.resize(1);
            m.Model().m_struts[0].m_nStageIn = 2;
            m.Model().m_struts[0].m_nNodeStrut = 1;
            auto surcharges = OpenTable<LoadTable>(m.doc);
            auto struts = OpenTable<StrutTable>(m.doc);
            // Both tables keep the removal stage in column 2, so one loop can drive them through
            // their common base type. Just the word put into the message differs.
            for (Pelix::RecordTable* table : {static_cast<Pelix::RecordTable*>(surcharges.get()),
                                              static_cast<Pelix::RecordTable*>(struts.get())}) {
                // Cleared for each table, or a message left by the surcharge table could make the
                // strut check pass.
                m.ui.m_messages.clear();
                m.ui.m_queuedAnswers = QList<Answer>(c.answers.begin(), c.answers.end());
                const QString what = table == surcharges.get() ? "surcharge" : "strut";
                const bool ok = paste ? table->OnEditPaste(QString(c.out), 1, 2) : table->SetCellText(1, 2, c.out);
                EXPECT_FALSE(ok) << c.name << " " << what.toStdString() << (paste ? " pasted" : " typed");
                const QString message = QString(c.message).arg(what);
                EXPECT_TRUE(m.ui.m_messages.join('|').contains(message))
                    << c.name << ": " << m.ui.m_messages.join('|').toStdString();
            }
            // Still -1, the value for a load or strut that is not removed, after both tables have
            // been tried.
            EXPECT_EQ(m.Model().m_surcharges[0].m_nStageOut, -1) << c.name;
            EXPECT_EQ(m.Model().m_struts[0].m_nStageOut, -1) << c.name;
        }
    }
}

// Stage 0 is the ground at rest: a surcharge is applied from stage 1 on (a
// strut may stand from stage 0).
TEST(StagedTables, StageInRulesRefuseTypedAndPastedValues)
{
    const struct
    {
        const char* name;
        int field;
        const char* text;
        bool surchargeTakes;
        bool strutTakes;
        const char* message;
    } cases[] = {
        {"in stage 0", 1, "0", false, true, "Please enter a value between 1 and 2."},
        {"in stage 1", 1, "1", true, true, nullptr},
    };
    for (const auto& c : cases)
        for (bool paste : {false, true}) {
            InputTestModel m;
            // The upper bound in the expected message is the last stage number. Three stages, 0 to
            // 2, give "between 1 and 2", so a different base model would break the text.
            ASSERT_EQ(m.Model().m_stages.size(), 3u);
            m.Model().m_surcharges = {Strip(0.5, 0)};
            // Starts without a valid stage, so that typing 0 or 1 is a real change and not a
            // repeat of what the record holds.
            m.Model().m_surcharges[0].m_nStageIn = -1;
            m.Model().m_struts.resize(1);
            m.Model().m_struts[0].m_nNodeStrut = 1;
            auto surcharges = OpenTable<LoadTable>(m.doc);
            auto struts = OpenTable<StrutTable>(m.doc);
            for (Pelix::RecordTable* table : {static_cast<Pelix::RecordTable*>(surcharges.get()),
                                              static_cast<Pelix::RecordTable*>(struts.get())}) {
                const bool surcharge = table == surcharges.get();
                const QString what = surcharge ? "surcharge" : "strut";
                SCOPED_TRACE(std::string(c.name) + " " + what.toStdString() + (paste ? " pasted" : " typed"));
                m.ui.m_messages.clear();
                const bool ok = paste ? table->OnEditPaste(QString(c.text), 1, c.field) : table->SetCellText(1, c.field, c.text);
                EXPECT_EQ(ok, surcharge ? c.surchargeTakes : c.strutTakes);
                if (!ok && c.message) {
                    // These messages contain no %1. In that case arg returns the text unchanged
                    // and Qt logs a warning about the missing place marker.
                    EXPECT_TRUE(m.ui.m_messages.join('|').contains(QString(c.message).arg(what)))
                        << m.ui.m_messages.join('|').toStdString();
                }
            }
        }
}

TEST(StrutTable, StabilityOnlyStagesAndRanges)
{
    InputTestModel m;
    m.Model().m_struts.resize(1);
    m.Model().m_struts[0].m_nStageIn = 1;
    m.Model().m_struts[0].m_nNodeStrut = 2;
    auto table = OpenTable<StrutTable>(m.doc);
    EXPECT_FALSE(table->SetCellText(1, 6, "180.5"));
    EXPECT_FALSE(table->SetCellText(1, 3, "5")) << "stage 0 has four nodes";
    // Node 0 is accepted for a strut although node 5 is refused: 0 is not counted as a node past
    // the end.
    ASSERT_TRUE(table->SetCellText(1, 3, "0"));
    ASSERT_TRUE(table->SetCellText(1, 4, "100"));
    const auto& units = m.Model().Units();
    // Prestress is a force per length. Conversion leads from stored to shown units, so going back
    // from the typed 100 means multiplying by the length factor and dividing by the force factor.
    EXPECT_NEAR(m.Model().m_struts[0].m_dPrestress,
                100 * units.Conversion(Pelix::Dimension::Length) / units.Conversion(Pelix::Dimension::Force), 1e-6);
    // Set directly in the model, so the table learns of it through the Rebuild that follows.
    m.Model().m_nodeGenParams.m_bStabilityCheckOnly = 1;
    table->Rebuild();
    // The edit is to another column, yet saving the record also puts the stages to what a
    // stability-only model uses: in at 0 and never out. The strut had been applied in stage 1
    // until now.
    ASSERT_TRUE(table->SetCellText(1, 7, "0.5"));
    EXPECT_EQ(m.Model().m_struts[0].m_nStageIn, 0);
    EXPECT_EQ(m.Model().m_struts[0].m_nStageOut, -1);
    // The stage cells show what is stored: read-only, and a new strut cannot name another stage.
    EXPECT_EQ(table->CellStateOf(1, 1), Pelix::CellReadOnly);
    EXPECT_EQ(table->CellText(1, 1), "0");
    // Row 2 is the blank row for a new strut. Typing a stage, pasting a whole row and typing a
    // removal stage are each refused, so the model still has its one strut at the end.
    EXPECT_FALSE(table->SetCellText(2, 1, "3"));
    EXPECT_FALSE(table->OnEditPaste("3\t\t2\t0\t0\t0\t0", 2, 1));
    EXPECT_FALSE(table->SetCellText(2, 2, "2"));
    EXPECT_EQ(m.Model().m_struts.size(), 1u);
}

// With nodes typed in, a strut is placed by its node: its level (which the
// reports print and the stability check uses) is that node's, however the
// node was given.
TEST(StrutTable, AStrutAtANodeTakesTheNodesLevel)
{
    InputTestModel m;
    m.Model().m_struts.clear();
    auto table = OpenTable<StrutTable>(m.doc);
    // The row gives stage 1, no removal stage and node 2, but no level. The model's four nodes
    // stand at 10, 8, 5 and 0 m, so node 2 must yield 8.0, and node 3 typed later 5.0.
    ASSERT_TRUE(table->OnEditPaste("1\t\t2\t0\t0\t0\t0", 1, 1));
    ASSERT_EQ(m.Model().m_struts.size(), 1u);
    EXPECT_DOUBLE_EQ(m.Model().m_struts[0].GetLevelStrut(), 8.0) << "pasted at node 2";
    ASSERT_TRUE(table->SetCellText(1, 3, "3"));
    EXPECT_DOUBLE_EQ(m.Model().m_struts[0].GetLevelStrut(), 5.0) << "typed node 3";
}

TEST(WallLoadsTable, StageRulesApplyToPastedRowsAndRecordsReallyValidate)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Also decides the record count: an accepted row leaves one wall load, and a refused one
        // leaves none, not even a half-filled record.
        bool ok;
    };
    // Description, in, out, distribution, node, top, bottom, load.
    const Case cases[] = {
        {"a point load at node 2", "P\t1\t\tPoint load\t2\t\t\t50", true},
        {"applied in stage 0", "P\t0\t\tPoint load\t2\t\t\t50", false},
        {"removed where applied", "P\t2\t2\tPoint load\t2\t\t\t50", false},
        {"removed before applied", "P\t2\t1\tPoint load\t2\t\t\t50", false},
        {"a point load without its load", "P\t1\t\tPoint load\t2", false},
        // A node of the wall, 1 to the last, or 0 at its level.
        {"a point load at node -1", "P\t1\t\tPoint load\t-1\t\t\t50", false},
        {"a point load past the last node", "P\t1\t\tPoint load\t%1\t\t\t50", false},
        {"a point load at the last node", "P\t1\t\tPoint load\t%2\t\t\t50", true},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        auto table = OpenTable<WallLoadsTab>(m.doc);
        const int nodes = m.Model().m_stages[0].NumNodes();
        ASSERT_GT(nodes, 2) << "nodes by hand";
        ASSERT_EQ(m.Model().m_nodeGenParams.IsNodeGenerationAutomatic(), 0);
        // Fills in the node limits from the model: with four nodes, %1 becomes 5, one past the
        // end, and %2 becomes 4. The distribution's name is taken from the table's own list, so
        // rewording that entry does not break the cases.
        const QString text = QString(c.text)
                                 .replace("%1", QString::number(nodes + 1))
                                 .replace("%2", QString::number(nodes))
                                 .replace("Point load", table->Field(W::Distribution).m_entries[0]);
        EXPECT_EQ(table->OnEditPaste(text, 1, 1), c.ok) << c.name;
        EXPECT_EQ(m.Model().m_wallLoads.size(), c.ok ? 1u : 0u) << c.name;
    }
    // Typed: Cancel keeps the value in the cell, but the record is not stored.
    InputTestModel m;
    // A typed value that is cancelled returns true here, unlike in the surcharge and strut tables.
    // The return value alone therefore does not prove that anything was stored, and the test looks
    // at the model as well.
    m.ui.m_queuedAnswers = {Answer::Cancel};
    auto table = OpenTable<WallLoadsTab>(m.doc);
    ASSERT_TRUE(table->SetCellText(1, W::In, "0"));
    EXPECT_EQ(m.ui.m_messages.value(0), "Wall loads cannot be applied before Stage 1");
    EXPECT_TRUE(m.Model().m_wallLoads.empty());
}

// Nodes by hand, Node 0 places a point load at its Level Top, as a file and
// automation's AddPointLoadAtLevel store it: typed or pasted, the level is
// then needed and stored, in metres or feet, and the load acts at the node
// nearest it (node 3 at 5 m), not at node 1.
TEST(WallLoadsTable, APointLoadAtNodeZeroStandsAtTheLevelTyped)
{
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us ? "ft" : "m");
        const char* level = us ? "18" : "5.5"; // 5.4864 m and 5.5 m: nearest node 3 (5 m)
        const double stored = us ? 18 * 0.3048 : 5.5;
        for (const bool paste : {false, true}) {
            SCOPED_TRACE(paste ? "pasted" : "typed");
            InputTestModel m;
            if (us)
                m.UseUSCustomaryUnits();
            auto table = OpenTable<WallLoadsTab>(m.doc);
            const QString point = table->Field(W::Distribution).m_entries[0];
            if (paste) {
                // The refused paste must leave no record behind, or the count of one checked below
                // would be wrong after the second paste.
                EXPECT_FALSE(table->OnEditPaste("P\t1\t\t" + point + "\t0\t\t\t50", 1, 1)) << "no level";
                ASSERT_TRUE(table->OnEditPaste("P\t1\t\t" + point + "\t0\t" + level + "\t\t50", 1, 1));
            } else {
                // Repeated calls to OneWallLoad give the same record and do not add another, as
                // the size check below confirms.
                m.OneWallLoad().m_dLoad = 5.0e4;
                m.OneWallLoad().m_nNode = 2;
                // The load was written into the model directly, so the table has to read it again
                // before its cells can be judged.
                table->Rebuild();
                // The level cell opens and closes with the node: at node 2 the node fixes the
                // position, while at node 0 the level is what places the load. The node therefore
                // has to be set to 0 before the level can be typed.
                EXPECT_FALSE(table->IsCellEditable(1, W::TopLevel)) << "at node 2";
                ASSERT_TRUE(table->SetCellText(1, W::Node, "0"));
                EXPECT_TRUE(table->IsCellEditable(1, W::TopLevel)) << "at its level";
                ASSERT_TRUE(table->SetCellText(1, W::TopLevel, level));
            }
            ASSERT_EQ(m.Model().m_wallLoads.size(), 1u);
            const auto& load = m.Model().m_wallLoads[0];
            EXPECT_EQ(load.m_nNode, 0);
            EXPECT_NEAR(load.m_dTopLevel, stored, 1e-9);
            // Works out the acting node from the level and has to run before GetPointLoadNode is
            // read. It is given the first factor set, so the model must have at least one.
            m.Model().CalcLoadNodes(&m.Model().m_factorSets.front());
            // m_nNode counts from 1 and uses 0 for "at its level", while this result counts from
            // 0, so 2 means node 3. From 5.5 m, node 3 at 5 m is 0.5 m away and node 2 at 8 m is
            // 2.5 m away.
            EXPECT_EQ(load.GetPointLoadNode(), 2) << "node 3, at 5 m";
        }
    }
}

// At node 0 the load acts at the node nearest its Level Top, which must be
// one of the wall's (10 m down to its toe at 0 m): a level above the top or
// below the toe is refused where it is typed or pasted, in the data check's
// words, in metres or feet; the top and the toe themselves are taken.
TEST(WallLoadsTable, ALevelTopAtNodeZeroOffTheWallIsRefusedAsTheDataCheckRefusesIt)
{
    const struct
    {
        const char* metric;
        // 32.8 ft is 9.997 m, just below the 10 m top, and so is taken. 34.5 ft is 10.516 m and
        // lies above it.
        const char* feet;
        const char* shown; // nullptr: taken
    } cases[] = {
        {"10.5", "34.5", "Level Top %1 is not on the wall, which stands from %2 down to its toe at %3 in stage 1"},
        {"-0.5", "-1.5", "Level Top %1 is not on the wall, which stands from %2 down to its toe at %3 in stage 1"},
        {"10", "32.8", nullptr},
        {"0", "0", nullptr},
    };
    for (const bool us : {false, true})
        for (const bool paste : {false, true})
            for (const auto& c : cases) {
                const char* level = us ? c.feet : c.metric;
                SCOPED_TRACE(std::string(level) + (us ? " ft" : " m") + (paste ? ", pasted" : ", typed"));
                InputTestModel m;
                if (us)
                    m.UseUSCustomaryUnits();
                auto table = OpenTable<WallLoadsTab>(m.doc);
                const QString point = table->Field(W::Distribution).m_entries[0];
                bool taken = false;
                if (paste) {
                    taken = table->OnEditPaste("P\t1\t\t" + point + "\t0\t" + level + "\t\t50", 1, 1);
                } else {
                    m.OneWallLoad().m_dLoad = 5.0e4;
                    m.OneWallLoad().m_nNode = 0;
                    // A valid level to start from, so that a refused edit can be seen to leave
                    // exactly 5.0 behind.
                    m.OneWallLoad().m_dTopLevel = 5.0;
                    table->Rebuild();
                    taken = table->SetCellText(1, W::TopLevel, level);
                }
                EXPECT_EQ(taken, c.shown == nullptr);
                if (!c.shown) {
                    EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.join('|').toStdString();
                    continue;
                }
                const double foot = 0.3048;
                const QString unit = us ? QStringLiteral(" ft") : QStringLiteral(" m");
                // Builds the expected text from metres with three decimals: 10 m reads "10.000 m"
                // or "32.808 ft". The typed level is turned into metres first and back into feet
                // here, so 34.5 ft reads "34.500 ft".
                const auto shown = [&](double metres) { return QString::number(us ? metres / foot : metres, 'f', 3) + unit; };
                const QString told = QString::fromLatin1(c.shown).arg(
                    shown(QString::fromLatin1(level).toDouble() * (us ? foot : 1.0)), shown(10.0), shown(0.0));
                EXPECT_TRUE(m.ui.m_messages.join('|').contains(told))
                    << m.ui.m_messages.join('|').toStdString() << "\n" << told.toStdString();
                // The two ways of entry fail differently: a refused paste creates no record, while
                // a refused cell edit keeps the record with its old level.
                if (paste)
                    EXPECT_TRUE(m.Model().m_wallLoads.empty());
                else
                    EXPECT_EQ(m.Model().m_wallLoads[0].m_dTopLevel, 5.0) << "kept";
            }
}

// With nodes by hand every wall load lies on the wall (10 m down to its toe
// at 0 m) as the data check holds it: either level of a pressure, and the node
// of a point load, typed off the wall is refused in the data check's words.
TEST(WallLoadsTable, APressureOrANodeOffTheWallIsRefusedAsTheDataCheckRefusesIt)
{
    // The ending shared by the refusals for levels and nodes. %1 and %2 are filled with the top
    // and the toe in the unit under test.
    const QString wall = QStringLiteral(" is not on the wall, which stands from %1 down to its toe at %2 in stage 1");
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us ? "ft" : "m");
        const QString top = us ? QStringLiteral("32.808 ft") : QStringLiteral("10.000 m");
        const QString toe = us ? QStringLiteral("0.000 ft") : QStringLiteral("0.000 m");
        const struct
        {
            int field;
            const char* typed; // in the model's unit
            const char* refusal; // nullptr: taken
        } cases[] = {
            {W::TopLevel, us ? "34.5" : "10.5", us ? "Level Top 34.500 ft" : "Level Top 10.500 m"},
            {W::BottomLevel, us ? "-1.5" : "-0.5", us ? "Level Bottom -1.500 ft" : "Level Bottom -0.500 m"},
            {W::TopLevel, us ? "32.8" : "10", nullptr},
            {W::BottomLevel, "0", nullptr},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            InputTestModel m;
            if (us)
                m.UseUSCustomaryUnits();
            // A valid pressure from 8 m down to 5 m. Each case then moves one of its levels, so a
            // refusal can come from that level alone.
            auto& load = m.OneWallLoad();
            load.m_nLoadDistribution = Pelix::Data::VekKervWallLoad::UniformPressure;
            load.m_dTopLevel = 8.0;
            load.m_dBaseLevel = 5.0;
            load.m_dTopPressure = 1.0e4;
            auto table = OpenTable<WallLoadsTab>(m.doc);
            EXPECT_EQ(table->SetCellText(1, c.field, c.typed), c.refusal == nullptr);
            const QString messages = m.ui.m_messages.join('|');
            if (c.refusal)
                EXPECT_TRUE(messages.contains(QString::fromLatin1(c.refusal) + wall.arg(top, toe))) << qPrintable(messages);
            else
                EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages);
        }
        // A point load at a node below the toe: a node added at -2 m, with no wall.
        InputTestModel m;
        if (us)
            m.UseUSCustomaryUnits();
        // The extra node goes into each stage as node 5, below the wall's toe at 0 m. Node 5
        // therefore exists, and the refusal has to come from the wall's extent and not from the
        // node count.
        for (Pelix::Data::VekKervStage& stage : m.Model().m_stages)
            stage.m_vNodes.push_back(Pelix::Data::VekKervNode(-2.0, 0.0, 5, 5));
        m.OneWallLoad().m_nNode = 2;
        m.OneWallLoad().m_dLoad = 5.0e4;
        auto table = OpenTable<WallLoadsTab>(m.doc);
        EXPECT_FALSE(table->SetCellText(1, W::Node, "5"));
        // The message gives the node's number and its level: -2 m / 0.3048 = -6.562 ft.
        EXPECT_TRUE(m.ui.m_messages.join('|').contains(QStringLiteral("Node 5 (at %1)").arg(us ? "-6.562 ft" : "-2.000 m") +
                                                       wall.arg(top, toe)))
            << qPrintable(m.ui.m_messages.join('|'));
        // Node 4 is at 0 m, the toe itself, and the end of the wall still counts as on it.
        EXPECT_TRUE(table->SetCellText(1, W::Node, "4")) << "the toe";
    }
}

TEST(WallLoadsTable, SavingADistributedLoadKeepsThePointValues)
{
    InputTestModel m;
    auto& load = m.OneWallLoad();
    load.m_nNode = 3;
    load.m_dLoad = 5000.0;
    load.m_dBasePressure = 7000.0;
    auto table = OpenTable<WallLoadsTab>(m.doc);
    // The row starts at the Distribution column: no node, levels 6 and 2, no point load, and then
    // 30 for the top pressure, which is stored as 30000. Blank cells that do not apply to this
    // distribution must not wipe the values behind them.
    ASSERT_TRUE(table->OnEditPaste(table->Field(W::Distribution).m_entries[1] + "\t\t6\t2\t\t30", 1, W::Distribution));
    const auto& w = m.Model().m_wallLoads[0];
    EXPECT_EQ(w.m_nLoadDistribution, 1);
    EXPECT_DOUBLE_EQ(w.m_dTopLevel, 6.0);
    EXPECT_DOUBLE_EQ(w.m_dBaseLevel, 2.0);
    EXPECT_DOUBLE_EQ(w.m_dTopPressure, 30000.0);
    // Fields the new distribution does not use keep what they held, so switching back to a point
    // load finds its node and load again.
    EXPECT_EQ(w.m_nNode, 3);
    EXPECT_DOUBLE_EQ(w.m_dLoad, 5000.0);
    EXPECT_DOUBLE_EQ(w.m_dBasePressure, 7000.0);
    EXPECT_EQ(table->CellStateOf(1, W::BottomPressure), Pelix::CellNotApplicable);
}

TEST(WaterDataTable, EditsReachTheFollowingStagesWithTheSameWater)
{
    InputTestModel m;
    m.Model().m_stages.resize(6);
    for (size_t s = 0; s < 6; ++s) {
        auto& water = m.Model().m_stages[s].m_LeftWater;
        water.m_vPoints = {{0.0, 8.0, 0.0}, {0.0, 0.0, 80000.0}};
    }
    // Gives stage 5 a different water from the rest. An edit made in stage 2 must run on through
    // stages 3 and 4 and stop here. Stage 1 has the same water but comes earlier, so it must not
    // change either.
    m.Model().m_stages[5].m_LeftWater.m_vPoints[0].m_dLevel = 6.0;
    m.doc.m_nCurrentStage = 2;
    auto table = OpenTable<WaterDataTable>(m.doc);
    ASSERT_TRUE(table->SetCellText(1, 1, "7"));
    for (size_t s : {2u, 3u, 4u})
        EXPECT_DOUBLE_EQ(m.Model().m_stages[s].m_LeftWater.m_vPoints[0].m_dLevel, 7.0) << s;
    EXPECT_DOUBLE_EQ(m.Model().m_stages[1].m_LeftWater.m_vPoints[0].m_dLevel, 8.0);
    EXPECT_DOUBLE_EQ(m.Model().m_stages[5].m_LeftWater.m_vPoints[0].m_dLevel, 6.0);

    // The first point's pressure is zero: a paste leaves that cell alone; a blank level is never stored.
    EXPECT_TRUE(table->OnEditPaste("7\t5\t10\n", 1, 1));
    // The pasted row carries a pressure of 5 for the first point. The paste succeeds, but that
    // value is passed over and the pressure stays 0.
    EXPECT_DOUBLE_EQ(m.Model().m_stages[2].m_LeftWater.m_vPoints[0].m_dPressure, 0.0);
    EXPECT_FALSE(table->SetCellText(2, 1, ""));
    // Level 0 is a real level, the bottom of this water, so the check shows that the blank was
    // refused; the message or return value alone would not tell a stored 0 apart.
    EXPECT_DOUBLE_EQ(m.Model().m_stages[2].m_LeftWater.m_vPoints[1].m_dLevel, 0.0);
    EXPECT_FALSE(table->IsCellEditable(2, 3)) << "row 2's unit weight is not applicable";
}

// Water points run downwards, in stage 0 as in every later stage: a level typed
// or pasted out of order is refused where it is entered, saying which levels it
// may take; the water stays as it was.
TEST(WaterDataTable, ALevelOutOfOrderIsRefusedWhereEntered)
{
    struct Case
    {
        const char* name;
        // Performs the entry itself, typed or pasted, and returns what the table returned, so one
        // loop can run single cells and whole blocks alike.
        std::function<bool(WaterDataTable&)> enter;
        bool taken;
        // Compared exactly. The 4.0005 case is written as a float because a typed level passes
        // through single precision, and the plain double would differ in its last digits.
        std::vector<double> levels;  // the left water's levels afterwards
        // The bounds named depend on the neighbours: a middle point has one on each side, the
        // first point just a lower bound, and a new last point just an upper one.
        const char* told;            // empty: nothing
    };
    // Points at 8, 4 and 0 m.
    const Case cases[] = {
        {"a level between its neighbours", [](WaterDataTable& t) { return t.SetCellText(2, 1, "5"); }, true, {8, 5, 0}, ""},
        {"a level above the point before it", [](WaterDataTable& t) { return t.SetCellText(2, 1, "9"); }, false,
         {8, 4, 0}, "Level [m]: Water points run downwards: please enter a level between 8.00 and 0.00 m."},
        {"the first level below the second", [](WaterDataTable& t) { return t.SetCellText(1, 1, "3"); }, false,
         {8, 4, 0}, "Level [m]: Water points run downwards: please enter a level at or above 4.00 m."},
        {"a new last level above the last", [](WaterDataTable& t) { return t.SetCellText(4, 1, "1"); }, false,
         {8, 4, 0}, "Level [m]: Water points run downwards: please enter a level at or below 0.00 m."},
        // Levels less than 1 mm apart are one level, as the data check takes them, at any datum.
        {"a level within 1 mm above the point before it", [](WaterDataTable& t) { return t.SetCellText(3, 1, "4.0005"); },
         true, {8, 4, static_cast<float>(4.0005)}, ""},
        {"a level 2 mm above the point before it", [](WaterDataTable& t) { return t.SetCellText(3, 1, "4.002"); }, false,
         {8, 4, 0}, "Level [m]: Water points run downwards: please enter a level at or below 4.00 m."},
        {"a block replacing points 2 and 3", [](WaterDataTable& t) { return t.OnEditPaste("6\t30\n2\t60\n", 2, 1); },
         true, {8, 6, 2}, ""},
        {"a block that rises, refused whole", [](WaterDataTable& t) { return t.OnEditPaste("2\t30\n6\t60\n", 2, 1); },
         false, {8, 4, 0}, "Record 3 was refused, so nothing was pasted: Level [m]: Water points run downwards: please enter a level at or below 2.00 m."},
    };
    for (const int stage : {0, 1})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", stage " + std::to_string(stage));
            InputTestModel m;
            // All stages get the same three points, so the cases read the same whether stage 0 or
            // stage 1 is the current one.
            for (auto& s : m.Model().m_stages)
                s.m_LeftWater.m_vPoints = {{0.0, 8.0, 0.0}, {0.0, 4.0, 40000.0}, {0.0, 0.0, 80000.0}};
            m.doc.m_nCurrentStage = stage;
            auto table = OpenTable<WaterDataTable>(m.doc);
            // A pasted block is checked against its own rows: with 2 and then 6 pasted from point
            // 2 on, record 3 is refused against the pasted 2.00 and not the old 4.00. The first
            // row had passed, yet it must not stay in the model.
            EXPECT_EQ(c.enter(*table), c.taken);
            std::vector<double> levels;
            for (const auto& point : m.Model().m_stages[static_cast<std::size_t>(stage)].m_LeftWater.m_vPoints)
                levels.push_back(point.m_dLevel);
            EXPECT_EQ(levels, c.levels);
            EXPECT_EQ(m.ui.m_messages.value(0), c.told);
        }
}

// In US units a refusal names its bounds at the column's two decimals, rounded
// inwards so that a level within them is taken: points at 8, 4 and -3 m are
// 26.2467, 13.1234 and -9.84252 ft (1 ft = 0.3048 m).
TEST(WaterDataTable, ARefusalNamesItsBoundsAsTheColumnShowsLevels)
{
    struct Case
    {
        int rec;
        const char* typed;
        // One level can show as two bounds. -9.84252 ft is -9.84 as a lower bound, rounded up, and
        // -9.85 as an upper bound, rounded down. Plain rounding would offer -9.84 as the highest
        // level for a new last point, although that lies above the point before it.
        const char* told;  // empty: taken
    } const cases[] = {
        {2, "30", "Level [ft]: Water points run downwards: please enter a level between 26.24 and -9.84 ft."},
        {4, "-9", "Level [ft]: Water points run downwards: please enter a level at or below -9.85 ft."},
        {4, "-9.85", ""},
        {1, "-10", "Level [ft]: Water points run downwards: please enter a level at or above 13.13 ft."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        InputTestModel m;
        m.Model().Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
        for (auto& stage : m.Model().m_stages)
            stage.m_LeftWater.m_vPoints = {{0.0, 8.0, 0.0}, {0.0, 4.0, 40000.0}, {0.0, -3.0, 110000.0}};
        auto table = OpenTable<WaterDataTable>(m.doc);
        // An empty expected message means that the level is taken, so the same field gives both
        // the result and the text.
        EXPECT_EQ(table->SetCellText(c.rec, 1, c.typed), *c.told == 0);
        EXPECT_EQ(m.ui.m_messages.value(0).toStdString(), c.told);
    }
}

// A unit weight of water below 0 is refused where it is typed or pasted,
// with the data check's own range and words ("-10 kN/m³ is out of range: it
// must be 0 or more"), in metres and feet; from 0 (which the data check
// warns of) it is taken and reaches the later stage that shares the water.
TEST(WaterDataTable, ANegativeUnitWeightOfWaterIsRefusedAsTheDataCheckRefusesIt)
{
    struct Case
    {
        const char* name;
        bool us;
        std::function<bool(WaterDataTable&)> enter;
        // A refused entry must leave the starting 10000 in both stages. An accepted one is stored
        // in N/m³, so 9.81 kN/m³ becomes 9810.
        double stored; // the unit weight of water of stages 0 and 1 afterwards, N/m³
        const char* told; // empty: taken
    } const cases[] = {
        {"-10 kN/m³", false, [](WaterDataTable& t) { return t.SetCellText(1, 3, "-10"); }, 10000.0,
         "Unit weight [kN/m³]: The unit weight of water -10 kN/m³ is out of range: it must be 0 or more"},
        {"-0.01 kN/m³", false, [](WaterDataTable& t) { return t.SetCellText(1, 3, "-0.01"); }, 10000.0,
         "Unit weight [kN/m³]: The unit weight of water -0.01 kN/m³ is out of range: it must be 0 or more"},
        {"0", false, [](WaterDataTable& t) { return t.SetCellText(1, 3, "0"); }, 0.0, ""},
        {"9.81 kN/m³", false, [](WaterDataTable& t) { return t.SetCellText(1, 3, "9.81"); }, 9810.0, ""},
        {"-62.4 pcf", true, [](WaterDataTable& t) { return t.SetCellText(1, 3, "-62.4"); }, 10000.0,
         "Unit weight [pcf]: The unit weight of water -62.4 pcf is out of range: it must be 0 or more"},
        {"a pasted first point", false, [](WaterDataTable& t) { return t.OnEditPaste("8\t0\t-10\n", 1, 1); }, 10000.0,
         "Record 1 was refused, so nothing was pasted: Unit weight [kN/m³]: The unit weight of water -10 kN/m³ is out "
         "of range: it must be 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        if (c.us)
            m.Model().Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
        // The same points go into each stage, because an edit is passed on just to stages whose
        // water matches.
        for (auto& stage : m.Model().m_stages)
            stage.m_LeftWater.m_vPoints = {{0.0, 8.0, 0.0}, {0.0, 4.0, 40000.0}};
        m.doc.m_nCurrentStage = 0;
        auto table = OpenTable<WaterDataTable>(m.doc);
        // The first character of an empty text is 0, so this expects success exactly where no
        // message is given.
        EXPECT_EQ(c.enter(*table), *c.told == 0);
        EXPECT_EQ(m.ui.m_messages.value(0).toStdString(), c.told);
        for (int stage : {0, 1})
            EXPECT_NEAR(m.Model().m_stages[static_cast<std::size_t>(stage)].m_LeftWater.m_dUnitWeight, c.stored, 1e-3)
                << stage;
    }
}

// Water typed into stage 0 after a later stage was dug reaches that stage
// whole: a new point is never left unset in the stages that share it.
TEST(WaterDataTable, NewPointsReachTheStagesThatShareTheWaterWhole)
{
    InputTestModel m;
    for (auto& stage : m.Model().m_stages)
        stage.m_LeftWater.m_vPoints.clear();
    // Changes the soil on the right in stage 1, as digging would. The left water is still empty in
    // each stage, so the stages go on sharing it although their ground now differs.
    m.Model().m_stages[1].m_vRightLayers = {Pelix::Data::VekLayer(10.0, 0), Pelix::Data::VekLayer(6.0, 4)};
    m.doc.m_nCurrentStage = 0;
    auto table = OpenTable<WaterDataTable>(m.doc);
    // Inserts an empty point first and then fills it cell by cell, so the point spreads to the
    // other stages while it is still incomplete. Each later step has to reach those stages too.
    ASSERT_TRUE(table->OnEditInsert(1, 1));
    ASSERT_TRUE(table->SetCellText(1, 1, "4"));
    ASSERT_TRUE(table->SetCellText(1, 3, "9.81"));
    for (size_t s = 0; s < 3; ++s) {
        const auto& points = m.Model().m_stages[s].m_LeftWater.m_vPoints;
        ASSERT_EQ(points.size(), 1u) << s;
        EXPECT_DOUBLE_EQ(points[0].m_dLevel, 4.0) << s;
        // The pressure was never typed. It must still be a definite 0 in the later stages, and not
        // whatever a new point happened to contain.
        EXPECT_EQ(points[0].m_dPressure, 0.0) << s;
    }
}

// Levels and lever arms typed into the tables keep the field rules that
// automation and the data check apply, in metric and US units.
TEST(LoadTables, LevelsBeyondTheFieldRulesAreRefusedWhereTyped)
{
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us ? "US" : "metric");
        InputTestModel m;
        if (us)
            m.UseUSCustomaryUnits();
        m.Model().m_struts.resize(1);
        m.Model().m_struts[0].m_nStageIn = 1;
        m.Model().m_struts[0].m_nNodeStrut = 2;
        auto struts = OpenTable<StrutTable>(m.doc);
        EXPECT_FALSE(struts->SetCellText(1, 7, "1e12"));
        // Compares the text just up to the minus sign of the lower bound. The limits themselves
        // differ between metres and feet and are not fixed here.
        EXPECT_TRUE(m.ui.m_messages.last().startsWith(us ? "Lever arm [ft]: Please enter a value between -"
                                                         : "Lever arm [m]: Please enter a value between -")) << m.ui.m_messages.last().toStdString();
        EXPECT_EQ(m.Model().m_struts[0].m_dLeverArm, 0.0);
        EXPECT_TRUE(struts->SetCellText(1, 7, "0.5"));

        m.doc.m_nCurrentStage = 1;
        auto water = OpenTable<WaterDataTable>(m.doc);
        // Page 1 is the water on the right-hand side, so the checks below read m_RightWater.
        water->SetPage(1);
        // Counted beforehand, because row 1 may be an existing point or the blank row for a new
        // one. The count catches a point that was added, and the loop below catches one that was
        // overwritten.
        const size_t points = m.Model().m_stages[1].m_RightWater.m_vPoints.size();
        EXPECT_FALSE(water->SetCellText(1, 1, "1e12"));
        EXPECT_TRUE(m.ui.m_messages.last().startsWith(us ? "Level [ft]: Please enter a value between -"
                                                         : "Level [m]: Please enter a value between -")) << m.ui.m_messages.last().toStdString();
        EXPECT_EQ(m.Model().m_stages[1].m_RightWater.m_vPoints.size(), points);
        for (const auto& p : m.Model().m_stages[1].m_RightWater.m_vPoints)
            EXPECT_LT(std::fabs(p.m_dLevel), 1e4);

        auto loads = OpenTable<WallLoadsTab>(m.doc);
        const QString uniform = loads->Field(W::Distribution).m_entries[1];
        // The level 1e12 stands in the top level column of an otherwise complete uniform pressure,
        // so the refusal comes from that level and no load is stored.
        EXPECT_FALSE(loads->OnEditPaste("U\t1\t\t" + uniform + "\t\t1e12\t2\t30", 1, 1));
        EXPECT_TRUE(m.Model().m_wallLoads.empty());
    }
}
