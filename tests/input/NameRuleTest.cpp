// One name rule wherever a stage, material or wall-load name is entered:
// typed or pasted in the tables, given in the stage dialogs or the material
// wizard, a name is stored as given, or refused saying why (a line break, a
// trailing blank) and nothing changes.
#include "InputTestModel.h"

#include "input/core/MaterialTable.h"
#include "input/core/StageOperations.h"
#include "input/core/WallLoadTables.h"

#include <gtest/gtest.h>

#include <functional>

using F = MaterialTable::MaterialField;
using W = WallLoadsTab::WallLoadField;

namespace {

// Enters the name through one road; returns the name the model then holds there.
using Road = std::function<QString(InputTestModel&, const QString&)>;

QString MaterialTyped(InputTestModel& m, const QString& name)
{
    OpenTable<MaterialTable>(m.doc)->SetCellText(1, F::Description, name);
    return m.Model().m_materials[0].Name();
}

QString MaterialPasted(InputTestModel& m, const QString& name)
{
    OpenTable<MaterialTable>(m.doc)->OnEditPaste(name, 1, F::Description);
    return m.Model().m_materials[0].Name();
}

QString WallLoadTyped(InputTestModel& m, const QString& name)
{
    m.OneWallLoad().SetName(QStringLiteral("Before"));
    OpenTable<WallLoadsTab>(m.doc)->SetCellText(1, W::Description, name);
    return m.Model().m_wallLoads[0].Name();
}

QString WallLoadPasted(InputTestModel& m, const QString& name)
{
    m.OneWallLoad().SetName(QStringLiteral("Before"));
    OpenTable<WallLoadsTab>(m.doc)->OnEditPaste(name, 1, W::Description);
    return m.Model().m_wallLoads[0].Name();
}

QString StageAdded(InputTestModel& m, const QString& name)
{
    StageOperations operations(m.doc);
    const std::size_t stages = m.Model().m_stages.size();
    operations.AddStage([&name](QString& title, int& preceding) {
        title = name;
        preceding = 2;
        return true;
    });
    return m.Model().m_stages.size() > stages ? m.Model().m_stages[3].Name() : QStringLiteral("(not added)");
}

QString StageRenamed(InputTestModel& m, const QString& name)
{
    StageOperations(m.doc).RenameStage(2, name);
    return m.Model().m_stages[2].Name();
}

QString MaterialFromWizard(InputTestModel& m, const QString& name)
{
    MaterialWizardForm form(m.Model().Units(), m.ui);
    MaterialWizardValues v = form.ValuesOf(m.Model().m_materials[0]);
    v.m_sDescription = name;
    return form.Accept(v) ? form.Material().Name() : QStringLiteral("(not accepted)");
}

} // namespace

TEST(NameRule, EveryRoadStoresANameAsGivenOrRefusesItSayingWhy)
{
    const struct
    {
        const char* road;
        Road enter;
        QString before;      // the name the road leaves when it refuses
        bool takesSeparators; // a paste splits cells at a tab and rows at a line feed
    } roads[] = {
        {"Materials, typed", MaterialTyped, QStringLiteral("M1"), true},
        {"Materials, pasted", MaterialPasted, QStringLiteral("M1"), false},
        {"Wall loads, typed", WallLoadTyped, QStringLiteral("Before"), true},
        {"Wall loads, pasted", WallLoadPasted, QStringLiteral("Before"), false},
        {"Add stage", StageAdded, QStringLiteral("(not added)"), true},
        {"Stage renamed", StageRenamed, QString(), true},
        {"Material wizard", MaterialFromWizard, QStringLiteral("(not accepted)"), true},
    };
    const struct
    {
        QString name;
        const char* refusal;  // empty: stored as given
    } names[] = {
        {QStringLiteral("  spaces"), ""},
        {QStringLiteral("Dig %1 then %2 %L1 %%"), ""},
        {QChar(0xFEFF) + QStringLiteral("Sand"), ""},
        {QStringLiteral("Sand "), "\"Sand \" ends in a blank: a name may not end in one"},
        {QStringLiteral("Sand\t"), "ends in a blank: a name may not end in one"},
        {QStringLiteral("Upper\nsand"), "\"Upper\\nsand\" has a line break: a name is one line"},
        {QStringLiteral("Upper") + QChar(QChar::LineSeparator) + QStringLiteral("sand"),
         "has a line break: a name is one line"},
    };
    for (const auto& road : roads) {
        for (const auto& n : names) {
            const bool separates = n.name.contains(QLatin1Char('\n')) || n.name.contains(QLatin1Char('\t'));
            if (separates && !road.takesSeparators)
                continue;
            SCOPED_TRACE(std::string(road.road) + ": " + n.name.toStdString());
            InputTestModel m;
            const QString before = road.before.isEmpty() ? m.Model().m_stages[2].Name() : road.before;
            m.ui.m_messages.clear();
            const QString stored = road.enter(m, n.name);
            if (*n.refusal == '\0') {
                EXPECT_EQ(stored, n.name);
                continue;
            }
            EXPECT_EQ(stored, before);
            EXPECT_TRUE(m.ui.m_messages.join('|').contains(QLatin1String(n.refusal)))
                << m.ui.m_messages.join('|').toStdString();
        }
    }
}

// A stage named with placeholders (%1, %2, %L1, %%) is named as written when
// an edit of a stage the integral-bridge analysis added is refused.
TEST(NameRule, TheRefusalOfAnAddedStageNamesItAsWritten)
{
    EXPECT_EQ(StageOperations::AddedStageRefusal(3, QStringLiteral("Dig %1 then %2 %L1 %%"), 3),
              QStringLiteral("Stage 3 (Dig %1 then %2 %L1 %%) was added by the integral-bridge analysis: an edit "
                             "deletes the results and the stages the analysis added with them (the model's own "
                             "stages are 0 to 2)"));
}
