// The initial-data echo of the surcharges, wall loads and struts.
#include "reports/core/ResultsReport.h"

#include "calc/KervData.h"
#include "platform/data/FactorParam.h"
#include "platform/gui/core/ReportWriter.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ReportRows.h"

#include <cmath>

using Pelix::CVutFormat;
using namespace Pelix::Data;
using Pelix::VekGlobal::FactorParam;
using Pelix::VekGlobal::FactorType;
namespace Dim = Pelix::Dimension;

namespace {

// A stage of -1 prints as a dash and other numbers print as stored; StageFlags gives that dash its
// own flags in the surcharge and strut tables.
QString StageText(int stage)
{
    return stage == -1 ? QStringLiteral("-") : QString::number(stage);
}

unsigned StageFlags(int stage)
{
    return stage == -1 ? 0x200000u : 0u;
}

// An offset of -1 marks a uniform surcharge. It is tested within 1e-4 because it is a
// floating-point value: -1.00005 counts as uniform, -1.001 does not. SurchargeStrip leaves out
// offset, width and Ks for such a load.
bool IsUniform(const VekSurcharge& s)
{
    return std::fabs(s.m_dOffsetLoad + 1.0) < 1e-4;
}

// The factor the analysis applies to a surcharge's pressure under a factor
// set: its own factor, the set's applied factor of its load type, or none.
double AppliedFactor(const VekSurcharge& s, const VekPartialFactorSet* factors)
{
    // Without a factor set, case 3 gives 1.0, whereas the surcharge's own factor in case 2 applies
    // whether or not there is a set.
    switch (s.m_nLoadFactoring) {
    case 2: return s.m_dLoadFactor;
    case 3: return factors ? factors->GetFactor(FactorType(s.m_nFactorType), true) : 1.0;
    default: return 1.0;
    }
}

} // namespace

// Opens a table row and leaves it open: SurchargeStrip adds the last cells and ends it, so it has
// to be called afterwards. With withFactors false the row stops after the level, which lets the
// design table put in its own pressure cell before the strip cells.
void ResultsReport::SurchargeStart(const VekSurcharge& s, int number, bool withFactors)
{
    CVutFormat::StartTableRow(*m_buf);
    const auto add = [this](const QString& text, unsigned flags) { CVutFormat::AddTableData(*m_buf, text, flags, 1, 1, true); };
    add(QString::number(number), 0);
    add(StageText(s.m_nStageIn), StageFlags(s.m_nStageIn));
    add(StageText(s.m_nStageOut), StageFlags(s.m_nStageOut));
    add(s.m_nLoadSide == 0 ? QStringLiteral("Left") : QStringLiteral("Right"), 0x200000);
    add(Num(s.m_dLevelLoad, Dim::Length), 0);
    if (!withFactors)
        return;
    add(Num(s.m_dVertLoadIntensity, Dim::Stress), 0);
    QString type;
    // These are the codes AppliedFactor switches on; a code outside 1 to 3 leaves the type blank
    // and gets a factor of 1.0.
    switch (s.m_nLoadFactoring) {
    case 1: type = QStringLiteral("No Factoring"); break;
    case 2: type = QStringLiteral("User Spec."); break;
    case 3: type = FactorParam::Description(FactorType(s.m_nFactorType)); break;
    default: break;
    }
    add(type, 0);
    add(Factor(AppliedFactor(s, ShownFactorSet())), 0);
}

void ResultsReport::SurchargeStrip(const VekSurcharge& s)
{
    // A uniform surcharge ends its row early, with 8 cells instead of 11 in the properties table
    // and 6 instead of 9 in the design table.
    if (!IsUniform(s))
        for (const QString& t : {Num(s.m_dOffsetLoad, Dim::Length), Num(s.m_dWidthLoad, Dim::Length),
                                 ReportNumber(s.m_dKs, m_fmtReport)})
            CVutFormat::AddTableData(*m_buf, t, 0, 1, 1, true);
    CVutFormat::EndTableRow(*m_buf);
}

// Writes the pressures as entered and then, if the model uses a factor set, a second table with
// the design pressures. Nothing appears when surcharges are not selected or the model has none.
void ResultsReport::WriteSurcharges()
{
    const KervData& model = *m_ctx->model;
    if (!m_ctx->selection.m_bSelSurcharges || model.m_surcharges.empty())
        return;
    const QString length = Label(Dim::Length), stress = Label(Dim::Stress);
    Heading(QStringLiteral("Surcharge properties"));
    m_nColumns = 11;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("No."), 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Stage"), 0x400001, 2, 1);
    for (const char* t : {"Side", "Level", "Pressure", "Factor Type", "Partial Factor", "Offset", "Width", "Ks"})
        CVutFormat::AddTableHeader(*m_buf, QString::fromLatin1(t), 0x200001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    HeaderRow(*m_buf, {"", "In", "Out", "", length, stress, "", "", length, length}, 0x200001, 0);
    for (std::size_t k = 0; k < model.m_surcharges.size(); ++k) {
        SurchargeStart(model.m_surcharges[k], int(k) + 1, true);
        SurchargeStrip(model.m_surcharges[k]);
    }
    CVutFormat::EndTable(*m_buf);
    if (model.m_nodeGenParams.GetFactorSetType() == Pelix::VekGlobal::FactorSetNone)
        return;
    CVutFormat::AddBlankLine(*m_buf);
    CVutFormat::AddString(*m_buf, QStringLiteral("Note: Only the parameters in bold have been affected by Partial Factors."), 0);
    CVutFormat::AddBlankLine(*m_buf);
    Heading(QStringLiteral("Surcharge Design properties"));
    // Nine columns: the five common cells of SurchargeStart, the design pressure, and the three
    // cells of SurchargeStrip.
    m_nColumns = 9;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("No."), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Stage"), 0x400001, 2, 1);
    for (const char* t : {"Side", "Level", "Pressure", "Offset", "Width", "Ks"})
        CVutFormat::AddTableHeader(*m_buf, QString::fromLatin1(t), 0, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    HeaderRow(*m_buf, {"", "In", "Out", "", length, stress, length, length}, 0);
    const VekPartialFactorSet* factors = ShownFactorSet();
    for (std::size_t k = 0; k < model.m_surcharges.size(); ++k) {
        const VekSurcharge& s = model.m_surcharges[k];
        SurchargeStart(s, int(k) + 1, false);
        const double factor = AppliedFactor(s, factors);
        // The model works out the design pressure from the surcharge's zero-based index, not its
        // printed number; when no set is shown, the entered pressure stands.
        const double design = factors ? model.GetFactoredLoad(int(k), factors) : s.m_dVertLoadIntensity;
        // The flag marks a pressure on which a factor acts, the bold of the note above the table:
        // 1.3 differs from 1 by 0.3 and is marked, 1.0005 is within 0.001 and is not. The mark
        // rests on AppliedFactor while the figure comes from GetFactoredLoad, so a new factoring
        // rule has to reach both.
        CVutFormat::AddTableData(*m_buf, Num(design, Dim::Stress), std::fabs(factor - 1.0) > 0.001 ? 1u : 0u, 1, 1, true);
        SurchargeStrip(s);
    }
    CVutFormat::EndTable(*m_buf);
}

void ResultsReport::WriteWallLoads()
{
    const KervData& model = *m_ctx->model;
    if (!m_ctx->selection.m_bSelWallLoads || model.m_wallLoads.empty())
        return;
    const QString length = Label(Dim::Length), stress = Label(Dim::Stress);
    Heading(QStringLiteral("Wall Loads"));
    m_nColumns = 10;
    CVutFormat::StartTable(*m_buf, m_nColumns, {18, 5, 5, 12, 12, 12, 12, 12, 12, 10}, 0, nullptr, QString());
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Name"), 0x100001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Stage"), 0x100001, 2, 1);
    for (const char* t : {"Distribution", "Top Level", "Base Level", "Load", "Pressure Top", "Pressure Base", "Type"})
        CVutFormat::AddTableHeader(*m_buf, QString::fromLatin1(t), 0x200001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    // Stage spans two columns in the row above, so this row splits it into In and Out and comes to
    // ten cells.
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("In"), 0x100000, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Out"), 0x100000, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    for (const QString& t : {length, length, Label(Dim::ForcePerRun), stress, stress})
        CVutFormat::AddTableHeader(*m_buf, t, 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    const VekPartialFactorSet* factors = ShownFactorSet();
    // The load type is printed when a factor set of a type other than none is shown; otherwise the
    // Type column holds a dash for each load.
    const bool factored = factors && factors->m_nType != Pelix::VekGlobal::FactorSetNone;
    const QString none = QStringLiteral("-");
    for (const VekKervWallLoad& load : model.m_wallLoads) {
        // The distribution decides which cells hold a value and which a dash: 0 shows the load
        // without base level or pressures, 1 the base level and top pressure, 2 the base level and
        // both pressures, and a code above 2 shows all of these with the load. The row keeps its
        // ten cells in each case.
        const int dist = load.m_nLoadDistribution;
        CVutFormat::StartTableRow(*m_buf);
        const auto add = [this](const QString& text, unsigned flags) { CVutFormat::AddTableData(*m_buf, text, flags, 1, 1, true); };
        add(load.Name(), 0);
        add(StageText(load.m_nStageIn), 0x100000);
        add(StageText(load.m_nStageOut), 0x100000);
        add(load.GetLoadDistDesc(), 0x200000);
        add(Num(load.m_dTopLevel, Dim::Length), 0);
        add(dist == 0 ? none : Num(load.m_dBaseLevel, Dim::Length), 0);
        add(dist == 1 || dist == 2 ? none : Num(load.m_dLoad, Dim::ForcePerRun), 0);
        add(dist == 0 ? none : Num(load.m_dTopPressure, Dim::Stress), 0);
        add(dist >= 2 ? Num(load.m_dBasePressure, Dim::Stress) : none, 0);
        add(factored ? load.GetLoadTypeDesc() : none, 0x200000);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
    // The sign the table's loads and pressures carry (the plots draw their
    // size with an arrow the way they push).
    CVutFormat::AddString(*m_buf,
                          QStringLiteral("Sign: a positive load or pressure pushes the wall to the left, a negative one to the right."),
                          0);
}

void ResultsReport::WriteStruts()
{
    const KervData& model = *m_ctx->model;
    if (!m_ctx->selection.m_bSelStruts || model.m_struts.empty())
        return;
    const CUnit& units = *m_ctx->units;
    Heading(QStringLiteral("Strut properties"));
    m_nColumns = 9;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("No."), 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Stage"), 0x400001, 2, 1);
    for (const char* t : {"Node", "Level", "Prestress", "Stiffness", "Angle", "Lever arm"})
        CVutFormat::AddTableHeader(*m_buf, QString::fromLatin1(t), 0x200001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    // Prestress and stiffness in the units the strut table shows them: force per length (per length).
    const QString forceLabel = units.Label(Dim::Force), lengthLabel = units.Label(Dim::Length);
    const QString prestress = QStringLiteral("[%1/%2]").arg(forceLabel, lengthLabel);
    // The two-argument form of arg fills both %2 marks with the length label, so kN and m give
    // [kN/m/m].
    const QString stiffness = QStringLiteral("[%1/%2/%2]").arg(forceLabel, lengthLabel);
    HeaderRow(*m_buf, {"", "In", "Out", "", Label(Dim::Length), prestress, stiffness, Label(Dim::Angle), Label(Dim::Length)},
              0x200000, 0);
    // Both factors lead from stored to shown units, and the way they are combined below has to
    // match the labels above. With force at 1000 and length at 100, a stored prestress of 50 shows
    // as 50 * 1000 / 100 = 500, and a stiffness of 20 as 20 * 1000 / 10000 = 2.
    const double force = units.Conversion(Dim::Force), length = units.Conversion(Dim::Length);
    for (std::size_t k = 0; k < model.m_struts.size(); ++k) {
        const VekKervStrut& s = model.m_struts[k];
        CVutFormat::StartTableRow(*m_buf);
        const auto add = [this](const QString& text, unsigned flags) { CVutFormat::AddTableData(*m_buf, text, flags, 1, 1, true); };
        add(QString::number(k + 1), 0);
        add(StageText(s.m_nStageIn), StageFlags(s.m_nStageIn));
        add(StageText(s.m_nStageOut), StageFlags(s.m_nStageOut));
        // The node number is printed as stored, with nothing added, unlike the row number at the
        // start of the row.
        add(QString::number(s.m_nNodeStrut), 0);
        add(Num(s.m_dLevelStrut, Dim::Length), 0);
        add(ReportNumber(s.m_dPrestress * force / length, m_fmtSigFig), 0);
        add(ReportNumber(s.m_dStiffness * force / (length * length), m_fmtSigFig), 0);
        add(ReportNumber(s.m_dAngle, m_fmtReport), 0);
        add(Num(s.m_dLeverArm, Dim::Length), 0);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
}
