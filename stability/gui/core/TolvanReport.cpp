/*
 * Writes the stability check's report for one result set of a model: warnings and materials first,
 * then each stage's inputs and results, then a summary of toe depths. WriteOutput keeps pointers
 * to the document, model and units and builds the results object, and the other writers read these
 * members, so it must be the entry point. Within a stage, WriteAnalysisOptions can raise the flag
 * that ends the stage early, and WriteResultsHeader sets the stars flag that the rows and notes
 * after it use. The check works with a back and a front side while the report speaks of left and
 * right; BackIsRight decides how one maps to the other.
 */
#include "stability/gui/core/TolvanReport.h"

#include "calc/KervData.h"
#include "platform/data/FactorParam.h"
#include "platform/gui/core/ReportWriter.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"
#include "platform/util/Level.h"
#include "platform/util/StringFrom.h"
#include "reports/core/ReportRows.h"
#include "stability/TolvanEarthCoefficients.h"
#include "stability/TolvanResultCode.h"
#include "stability/TolvanPointStruts.h"
#include "stability/TolvanRetainedSide.h"
#include "stability/TolvanRotationStrut.h"
#include "stability/TolvanStageResult.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Pelix::CVutFormat;
using Pelix::Data::TolvanLevelResult;
using Pelix::Data::VekKervStabilityResult;
using Pelix::Data::VekKervStage;
namespace Dim = Pelix::Dimension;

namespace {

// The title style is the unit style with the lowest bit added, so a change to the shared bit
// belongs in both constants.
constexpr unsigned kTitle = 0x400001;
constexpr unsigned kUnit = 0x400000;
// So low that a real layer top replaces it in the first std::max, which lets HighestLayerTop start
// from it without a separate "found" flag.
constexpr double kNoLevel = -9e99;
// The code of a stage without an entry in the set's list: one without a reason text.
constexpr int kNotChecked = std::numeric_limits<int>::max();

// The line breaks are part of the text, so the wording can't be reflowed without moving them too.
const QString kFactorWarning = QStringLiteral(
    "Warning: Kerv has features to simplify application of partial factors in line with \r\n"
    "various code standards.  However, there are alternative ways of complying with \r\n"
    "these standards, including manual adjustment of certain values.  The features in the program do not \r\n"
    "automatically make a design code compliant and the user must continue to check the output carefully to \r\n"
    "ensure the assumptions and adjustments to characteristic values are as they require.  \r\n"
    "Note that pore pressures and strut pre-stress are not factored.  If a strut pre-stress is \r\n"
    "used to model a structural force, and other effects of actions are being factored, the user \r\n"
    "may wish to factor the input value of strut pre-stress.");

const QString kUndrainedNote = QStringLiteral(
    "For the undrained layers close to the ground which have active pressure transitioning from negative to "
    "positive,\r\n"
    "Kerv considers zero active pressure for the depth upto which active pressure is negative. But \r\n"
    "the destablizing forces coming from the active pressure exerted by the layer may be slightly overestimated. "
    "\r\n"
    "This is because the program assumes a linear pressure distribution from top of the layer to the bottom of "
    "the layer  \r\n"
    "(including the height of zero active pressure).");

const QString kMultiStrutNote = QStringLiteral(
    "This stage has multiple struts. For this stage, free earth mechanism is used with the following "
    "assumptions:\n1. The lowest strut is assumed to be the rotation strut.\n2. The soil above the lowest strut on "
    "the active side is ignored, but applied as equivalent surcharge at the level of the lowest strut.\n3. Pore "
    "pressures are considered below the lowest strut.\n4. Surcharges above the lowest strut on the active side are "
    "converted to equivalent surcharges at the level of the lowest strut.");

// Highest top level among a side's layers with a material; -9e99 for none.
double HighestLayerTop(const std::vector<Pelix::Data::VekLayer>& layers)
{
    // Layers with material 0 or less are passed over. With tops 10 (material 0), 8 (material 2)
    // and 5 (material 1) the result is 8, not 10.
    double top = kNoLevel;
    for (const Pelix::Data::VekLayer& layer : layers)
        if (layer.GetMaterial() > 0)
            top = std::max(top, layer.GetTopLevel());
    return top;
}

// Takes the first layer whatever its material, unlike HighestLayerTop; it is the fallback for the
// check's base when no ground level is found.
double FirstLayerTop(const std::vector<Pelix::Data::VekLayer>& layers)
{
    return layers.empty() ? kNoLevel : layers.front().GetTopLevel();
}

// Looks up an index that need not be valid: a null list, a negative index or one past the end
// gives null. Callers rely on this to pass -1 for "no input" or a material number less one without
// testing first. The pointer refers into the list itself, so it holds only while that list is
// unchanged.
template <class T> const T* Entry(const std::vector<T>* list, int i)
{
    return list && i >= 0 && i < static_cast<int>(list->size()) ? &(*list)[i] : nullptr;
}

} // namespace

// One number format serves the whole report, so values in different tables read alike; the toe
// depth summary is the exception and prints a fixed three decimals.
TolvanReport::TolvanReport() : m_format(Pelix::Util::NumFormat::Engineering, 4, 0.0005, false) {}

// Keeps the addresses of the document, model and units, not copies, so all three must stay alive
// while the writers run. The members are set before the first writer is called because each of
// them reads m_buf and m_model without a null test.
void TolvanReport::WriteOutput(Pelix::ReportDocument& buf, const KervData& model, const Pelix::Data::CUnit& units,
                               int resultSet, const QString& notes)
{
    m_buf = &buf;
    m_model = &model;
    m_units = &units;
    // Rebuilt on each call, so the same report object can be used again for another model or
    // result set without keeping the former results.
    m_results.emplace(model, resultSet);
    buf.Clear();
    WriteWarnings(notes);
    WriteMaterials();
    // Stages are counted from 0 here and in the headings, so the first one is printed as "Stage
    // 0".
    for (int i = 0; i < static_cast<int>(model.m_stages.size()); ++i)
        WriteStage(i);
    // The summary has a row for each stage of the model, but is written only when the result set
    // holds at least one stage.
    if (m_results->StageCount() > 0)
        WriteToeDepthSummary();
}

void TolvanReport::WriteWarnings(const QString& notes)
{
    if (!notes.isEmpty()) {
        Heading(QStringLiteral("Notes"));
        CVutFormat::AddString(*m_buf, notes, 0);
        CVutFormat::AddBlankLine(*m_buf);
    }
    // Depends on the model's kind of factor set alone, so the warning appears even when the result
    // set has no factor set to show.
    if (FactorCode() != 0) {
        CVutFormat::AddBlankLine(*m_buf);
        Line(kFactorWarning, 1);
    }
    // How the check treats undrained layers near the ground: for models that have them.
    const auto& materials = m_model->m_materials;
    // A drainage value other than 1 counts as undrained here, and one such material is enough for
    // the note, whether or not a stage uses it.
    if (std::any_of(materials.begin(), materials.end(), [](const auto& m) { return m.GetDrain_Undrain() != 1; })) {
        CVutFormat::AddBlankLine(*m_buf);
        Line(kUndrainedNote, 1);
    }
}

void TolvanReport::WriteStage(int stage)
{
    // The name is filled in last, so a percent sign with a digit inside a stage name isn't taken
    // for a place marker.
    CVutFormat::AddHeader(*m_buf,
                          QStringLiteral("Stage %1: %2").arg(stage).arg(m_model->m_stages[stage].Name()), 1, 2);
    // Cleared for each stage; otherwise one stage without left layers would cut short the stages
    // after it as well.
    m_bSkipStage = false;
    // Must come first: it decides whether the rest of the stage is written.
    WriteAnalysisOptions(stage);
    if (m_bSkipStage)
        return;
    WriteMaterialLayers(stage);
    WriteWaterData(stage);
    WriteSurcharges(stage);
    WriteWallLoads(stage);
    WriteStruts(stage);
    WriteResults(stage);
}

void TolvanReport::WriteMaterials()
{
    if (m_model->m_materials.empty())
        return;
    Heading(QStringLiteral("Materials"));
    StartTable(9);
    HeaderRow(*m_buf, {"No", "Description", "Unit wt", "Ka", "Kac", "Kp", "Kpc", "cref", "cgrad"}, kTitle);
    // The cohesion and its gradient in the units of the Materials table: a
    // stress and a stress per length.
    const QString gradient = QStringLiteral("[%1/%2]").arg(PlainLabel(Dim::Stress), PlainLabel(Dim::Length));
    HeaderRow(*m_buf, {"", "", Label(Dim::UnitWeight), "", "", "", "", Label(Dim::Stress), gradient}, kUnit);
    // A gradient is a stress divided by a length, so its factor is the quotient of the two
    // conversions. With factors of 0.001 for stress and 1000 for length, a stored gradient of 2000
    // becomes 2000 x 0.000001 = 0.002.
    const double gradientFactor = m_units->Conversion(Dim::Stress) / m_units->Conversion(Dim::Length);
    for (int k = 0; k < static_cast<int>(m_model->m_materials.size()); ++k) {
        const auto& m = m_model->m_materials[k];
        // Materials are numbered from 1, which matches the material numbers that the layers hold
        // and that the level rows print as soil numbers.
        DataRow(*m_buf, {QString::number(k + 1), m.Name(), Num(m.GetUnitWeight(), Dim::UnitWeight),
                         Brenn::StringFrom(m.GetKa(), m_format), Brenn::StringFrom(m.GetKac(), m_format),
                         Brenn::StringFrom(m.GetKp(), m_format), Brenn::StringFrom(m.GetKpc(), m_format),
                         Num(m.GetRefCohesion(), Dim::Stress),
                         Brenn::StringFrom(m.GetCohesionGradient() * gradientFactor, m_format)});
    }
    CVutFormat::EndTable(*m_buf);
    CVutFormat::AddString(*m_buf, QString(), 0);
    CVutFormat::AddBlankLine(*m_buf);
    CVutFormat::AddBlankLine(*m_buf);
    // Both tests are needed: WriteMaterialDesign dereferences the factor set without checking it.
    if (FactorCode() != 0 && m_results->FactorSet())
        WriteMaterialDesign();
}

// The coefficients the set's check used, beside the characteristic ones
// above: the passive ones per side of the wall when the set factors the soil
// of the two sides differently.
void TolvanReport::WriteMaterialDesign()
{
    const Pelix::Data::VekPartialFactorSet& set = *m_results->FactorSet();
    // The two sides get their own columns only when their passive factors differ; with equal
    // factors the left soil's values stand for both.
    const bool perSide =
        TolvanEarthCoefficients::PassiveFactor(set, true) != TolvanEarthCoefficients::PassiveFactor(set, false);
    Line(QStringLiteral("Note: Ka, Kac, Kp and Kpc above are characteristic values; the check used the design "
                        "values of factor set %1 below.")
             .arg(set.Name()));
    Heading(QStringLiteral("Material Design properties"));
    QStringList titles{"No", "Description", "Ka", "Kac"};
    const QStringList sides = perSide ? QStringList{" (left soil)", " (right soil)"} : QStringList{""};
    for (const QString& side : sides)
        titles << QStringLiteral("Kp") + side << QStringLiteral("Kpc") + side;
    // Four fixed columns and two for each side listed: 4 + 2 x 2 = 8 when the sides differ,
    // otherwise 4 + 2 = 6.
    StartTable(static_cast<int>(titles.size()));
    HeaderRow(*m_buf, titles, kTitle);
    // Must keep the order of the titles' sides, left before right, or the Kp and Kpc values would
    // land under the wrong heading.
    const std::vector<bool> leftSoil = perSide ? std::vector<bool>{true, false} : std::vector<bool>{true};
    for (int i = 0; i < static_cast<int>(m_model->m_materials.size()); ++i) {
        const auto& m = m_model->m_materials[i];
        // Ka and Kac have one column each, so they are taken once, from the left soil's design
        // values, while the passive ones are worked out per side below.
        const TolvanEarthCoefficients active = TolvanEarthCoefficients::Design(m, set, true, true);
        QStringList row{QString::number(i + 1), m.Name(), Brenn::StringFrom(active.m_fKa, m_format),
                        Brenn::StringFrom(active.m_fKac, m_format)};
        for (const bool left : leftSoil) {
            const TolvanEarthCoefficients k = TolvanEarthCoefficients::Design(m, set, true, left);
            row << Brenn::StringFrom(k.m_fKp, m_format) << Brenn::StringFrom(k.m_fKpc, m_format);
        }
        DataRow(*m_buf, row);
    }
    CVutFormat::EndTable(*m_buf);
    CVutFormat::AddBlankLine(*m_buf);
}

// Which direct factor on Kp the stage's check applied to the soil of each
// side, named as the partial factor table names it; nothing when the set
// leaves Kp as it is.
void TolvanReport::WriteDirectKpFactors(int stage)
{
    const Pelix::Data::VekPartialFactorSet* set = m_results->FactorSet();
    if (FactorCode() == 0 || !set)
        return;
    const auto applied = [&](bool left) { return TolvanEarthCoefficients::PassiveFactor(*set, left); };
    // A set that leaves both sides at exactly 1 writes nothing. If only one side is factored, say
    // 0.8 against 1, both lines are still written, so the reader sees the unfactored side stated
    // too.
    if (applied(true) == 1.0f && applied(false) == 1.0f)
        return;
    const bool backIsLeft = !BackIsRight(stage);
    // The retained (back) side is the active one and the other the passive. With the back on the
    // left, the passive line speaks of the right soil and the active line of the left. The factor
    // type is looked up by left or right, not by role.
    const struct { const char* role; bool left; } sides[] = {{"passive", !backIsLeft}, {"active", backIsLeft}};
    for (const auto& side : sides) {
        const Pelix::VekGlobal::FactorType type = TolvanEarthCoefficients::PassiveFactorType(side.left);
        Line(QStringLiteral("Kp of the %1 side (%2) soil multiplied by %3 (%4)")
                 .arg(QLatin1String(side.role), side.left ? QStringLiteral("left") : QStringLiteral("right"),
                      Brenn::StringFrom(applied(side.left), m_format),
                      Pelix::VekGlobal::FactorParam::Description(type)));
    }
}

void TolvanReport::WriteAnalysisOptions(int stage)
{
    const auto& options = m_model->m_tolvanOptions;
    // Leaves only this section out. The skip flag stays down, so layers, loads and results of the
    // stage are still written.
    if (options.GetCollapseMechanism() == -1)
        return;
    const VekKervStage& s = m_model->m_stages[stage];
    const auto& block = s.m_StabilityParams;
    const QString length = Label(Dim::Length);
    Heading(QStringLiteral("Analysis Options"));
    Line(QStringLiteral("Collapse mechanism : ")
         + (block.IsFixedEarth() ? QStringLiteral("fixed earth") : QStringLiteral("free earth")));
    // A fixed earth mechanism has no rotation strut to report. In free earth, an index outside the
    // model's struts gives "N.A." through Entry.
    if (!block.IsFixedEarth()) {
        const auto* strut = Entry(&m_model->m_struts, block.GetRotationStrutIndex());
        Line(QStringLiteral("Strut restraint level %1 %2")
                 .arg(length, strut ? Num(strut->GetLevelStrut(), Dim::Length) : QStringLiteral("N.A.")));
    }
    Line(QStringLiteral("Calculation interval %1 %2").arg(length, Num(options.GetInterval(), Dim::Length)));
    Line(QStringLiteral("Iteration limit %1").arg(options.GetIterationLimit()));
    // Without left layers no base level is worked out; the flag makes WriteStage stop after this
    // section, so the stage shows no layers, loads or results.
    if (s.m_vLeftLayers.empty()) {
        m_bSkipStage = true;
        Line(QStringLiteral("Base of problem not calculated for the stage %1 as there are no layers on the left side.")
                 .arg(stage));
        return;
    }
    // The check's base: its back ground (cut at the lowest of several props)
    // less its count of intervals.
    const float h = static_cast<float>(m_results->FinalInterval(stage));
    const auto* data = m_results->CalcData(stage);
    // Ground level of the retained side as the model has it, or the first left layer's top when
    // that side yields none; the early return above ensures that there is a left layer.
    const double backGround = TolvanGroundLevel(s.Layers(TolvanBackSide(s))).value_or(FirstLayerTop(s.m_vLeftLayers));
    // The check's own back layers take precedence, as they may start lower than the model's
    // ground. The model's level is used when the set has no calculation data for the stage or the
    // data has no back layers.
    const double backTop = data && !data->m_vBackLayers.empty() ? data->m_vBackLayers.front().GetTopLevel() : backGround;
    const float base = TolvanStageResult::BaseLevelBelow(static_cast<float>(backTop), h);
    Line(QStringLiteral("Base of problem %1 %2").arg(length, NumF(base, Dim::Length)));
    Line(QStringLiteral("Water pressure balance : ")
         + (block.IsBalancePorePressure() ? QStringLiteral("ON") : QStringLiteral("OFF")));
    // Stands with the options because it tells what the check did with Kp in this stage; which
    // side is passive can change from stage to stage, so it can't be stated once for the model.
    WriteDirectKpFactors(stage);
}

void TolvanReport::WriteMaterialLayers(int stage)
{
    const VekKervStage& s = m_model->m_stages[stage];
    // Side 0 is the left and side 1 the right, here and in the water data.
    for (int side = 0; side < 2; ++side) {
        const auto& layers = s.Layers(side);
        if (layers.empty())
            continue;
        Heading(side == 0 ? QStringLiteral("Material Layers : LEFT") : QStringLiteral("Material Layers : RIGHT"));
        StartTable(3);
        HeaderRow(*m_buf, {"No.", "Top level", "Description"}, kTitle);
        HeaderRow(*m_buf, {"", Label(Dim::Length)}, kUnit);
        for (int j = 0; j < static_cast<int>(layers.size()); ++j) {
            const int m = layers[j].GetMaterial();
            // Material numbers start at 1 and the list at 0. A number past the end of the list
            // gives null, and the row is then written with an empty description.
            const auto* material = Entry(&m_model->m_materials, m - 1);
            // A layer without a material gets no row, but the numbering still counts it: materials
            // 1, 0, 2 give rows 1 and 3.
            if (m <= 0)
                continue;
            DataRow(*m_buf, {QString::number(j + 1), Num(layers[j].GetTopLevel(), Dim::Length),
                             material ? material->Name() : QString()});
        }
        CVutFormat::EndTable(*m_buf);
    }
}

void TolvanReport::WriteWaterData(int stage)
{
    const VekKervStage& s = m_model->m_stages[stage];
    for (int side = 0; side < 2; ++side) {
        const auto& water = s.Water(side);
        // A side without points is left out altogether, which also makes the first point valid to
        // read when only one is printed below.
        if (water.m_vPoints.empty())
            continue;
        Heading(QStringLiteral("Water data : ")
                + (side == 0 ? QStringLiteral("at Left side of Wall") : QStringLiteral("at Right side of Wall")));
        Line(QStringLiteral("Unit weight of water  ") + NumF(water.GetUnitWeight(), Dim::UnitWeight) + ' '
             + PlainLabel(Dim::UnitWeight));
        StartTable(3);
        HeaderRow(*m_buf, {"Point", "Level", "Pressure"}, kTitle);
        HeaderRow(*m_buf, {"    ", Label(Dim::Length), Label(Dim::Stress)}, kUnit);
        // With the first-point option on, later points are left out of the table even though the
        // model still holds them.
        const int count = m_model->m_tolvanOptions.m_bFirstWaterPointOnly != 0 ? 1 : water.NumPoints();
        for (int p = 0; p < count; ++p)
            DataRow(*m_buf, {QString::number(p + 1), NumF(water.m_vPoints[p].m_dLevel, Dim::Length),
                             NumF(water.m_vPoints[p].m_dPressure, Dim::Stress)});
        CVutFormat::EndTable(*m_buf);
    }
}

void TolvanReport::WriteSurcharges(int stage)
{
    // Starts from the surcharges the check worked with, not the model's list, so loads that the
    // check derived appear as well. A stage without calculation data has no surcharge section.
    const auto* data = m_results->CalcData(stage);
    if (!data || data->m_vSurcharges.empty())
        return;
    Heading(QStringLiteral("Surcharge Loads"));
    StartTable(8);
    // Built cell by cell because the "Partial Factor" title takes a style of its own, which
    // HeaderRow with its single style for the row could not give.
    CVutFormat::StartTableRow(*m_buf);
    for (const char* title : {"No.", "Side", "Level", "Pressure", "Load Type"})
        CVutFormat::AddTableHeader(*m_buf, QLatin1String(title), kTitle);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Partial Factor"), 0x200001);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Offset"), kTitle);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Width"), kTitle);
    CVutFormat::EndTableRow(*m_buf);
    const QString length = Label(Dim::Length);
    HeaderRow(*m_buf, {"", "", length, Label(Dim::Stress), "", "", length, length}, kUnit, 0);
    // Each row shows the input surcharge a copy was made from and the factor
    // applied to it; a load the check derives shows its own values unfactored.
    for (int i = 0; i < static_cast<int>(data->m_vSurcharges.size()); ++i) {
        const auto& copy = data->m_vSurcharges[i];
        const double factor = SurchargeFactor(*data, i);
        // Null when the load was derived by the check or its origin is not recorded; the lines
        // below then fall back on the copy's own values.
        const auto* input = Entry(&m_model->m_surcharges, SurchargeInput(*data, i));
        const auto& load = input ? *input : copy;
        // The two kinds of load count sides differently: an input's side 0 is the left, while a
        // copy's side 0 is the back. Reading one by the other's rule would name the wrong side
        // when the back is on the right.
        const QString side = input ? (input->GetLoadSide() == 0 ? QStringLiteral("Left") : QStringLiteral("Right"))
                                   : SurchargeSide(stage, copy.GetLoadSide());
        // An input's intensity is still unfactored. A copy's already carries the factor, so it is
        // divided out: 15 with a factor of 1.5 is shown as 10. A factor of 0 can't be divided out,
        // and the copy's value is then shown as it stands.
        const double intensity =
            input ? input->GetVertLoadIntensity()
                  : (factor != 0.0 ? copy.GetVertLoadIntensity() / factor : copy.GetVertLoadIntensity());
        QStringList row{QString::number(i + 1), side, Num(load.GetLevelLoad(), Dim::Length), Num(intensity, Dim::Stress),
                        Pelix::VekGlobal::FactorParam::Description(
                            static_cast<Pelix::VekGlobal::FactorType>(load.GetFactorType())),
                        Brenn::StringFrom(factor, m_format)};
        // A uniform load has no offset or width, so its row ends after six of the eight cells.
        if (load.GetIsUniformLoad() == 0)
            row << Num(load.GetOffsetLoad(), Dim::Length) << Num(load.GetWidthLoad(), Dim::Length);
        DataRow(*m_buf, row);
    }
    CVutFormat::EndTable(*m_buf);
    // Relies on the check above that calculation data exists, as WriteSurchargeDesign dereferences
    // it straight away.
    if (FactorCode() != 0)
        WriteSurchargeDesign(stage);
}

int TolvanReport::SurchargeInput(const Pelix::Data::VekStabilityCalcData& data, int i)
{
    // The origins may be fewer than the surcharges; -1 then stands for an unknown input, which
    // Entry turns into null.
    return i < static_cast<int>(data.m_vSurchargeOrigins.size()) ? data.m_vSurchargeOrigins[i].m_nInput : -1;
}

// The factor the check applied to the copy's intensity; the copy's own load
// factor when its origin is not known.
double TolvanReport::SurchargeFactor(const Pelix::Data::VekStabilityCalcData& data, int i)
{
    return i < static_cast<int>(data.m_vSurchargeOrigins.size()) ? data.m_vSurchargeOrigins[i].m_dFactor
                                                                  : data.m_vSurcharges[i].GetLoadFactor();
}

void TolvanReport::WriteSurchargeDesign(int stage)
{
    const auto& data = *m_results->CalcData(stage);
    const auto& surcharges = data.m_vSurcharges;
    CVutFormat::AddBlankLine(*m_buf);
    Line(QStringLiteral("Note: Only the parameters in bold have been affected by Partial Factors."));
    Heading(QStringLiteral("Surcharge Design properties"));
    StartTable(6);
    HeaderRow(*m_buf, {"No.", "Side", "Level", "Pressure", "Offset", "Width"}, kTitle);
    const QString length = Label(Dim::Length);
    HeaderRow(*m_buf, {"", "", length, Label(Dim::Stress), length, length}, kUnit, 0);
    // Rows keep the order and numbers of the table above, so number 3 here is the same load as
    // number 3 there.
    for (int i = 0; i < static_cast<int>(surcharges.size()); ++i) {
        const auto& load = surcharges[i];
        // Factors within 0.001 of 1 count as unfactored: 1.0005 leaves the pressure plain, 1.3
        // sets it in bold. The test uses the same SurchargeFactor as the table above, so the two
        // agree on what was factored.
        const bool factored = std::abs(SurchargeFactor(data, i) - 1.0) > static_cast<double>(0.001f);
        CVutFormat::StartTableRow(*m_buf);
        CVutFormat::AddTableData(*m_buf, QString::number(i + 1), 0);
        CVutFormat::AddTableData(*m_buf, SurchargeSide(stage, load.GetLoadSide()), 0);
        CVutFormat::AddTableData(*m_buf, Num(load.GetLevelLoad(), Dim::Length), 0);
        // Only this cell can turn bold, since the factor acts on the intensity and not on level,
        // offset or width.
        CVutFormat::AddTableData(*m_buf, Num(load.UserSpecFactoredIntensity(true), Dim::Stress), factored ? 1 : 0);
        if (load.GetIsUniformLoad() == 0) {
            CVutFormat::AddTableData(*m_buf, Num(load.GetOffsetLoad(), Dim::Length), 0);
            CVutFormat::AddTableData(*m_buf, Num(load.GetWidthLoad(), Dim::Length), 0);
        }
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
}

void TolvanReport::WriteWallLoads(int stage)
{
    // Ties the section to a stage that the set has calculation data for, so loads are not listed
    // for a stage that has none.
    if (!m_results->CalcData(stage))
        return;
    std::vector<const Pelix::Data::VekKervWallLoad*> loads = m_results->WallLoads(stage);
    // Drops loads that don't act in this stage. Only the local list of pointers shrinks; the loads
    // themselves are untouched.
    std::erase_if(loads, [stage](const Pelix::Data::VekKervWallLoad* load) { return !load->LoadInStage(stage); });
    if (loads.empty())
        return;
    Heading(QStringLiteral("Wall Loads"));
    StartTable(8);
    HeaderRow(*m_buf, {"Name", "Distribution", "Top Level", "Base Level", "Load", "Pressure", "Base Pressure", "Load Type"},
              kTitle);
    const QString length = Label(Dim::Length), stress = Label(Dim::Stress);
    HeaderRow(*m_buf, {"", "", length, length, Label(Dim::ForcePerRun), stress, stress, ""}, kUnit, 0);
    const QString none = QStringLiteral("-");
    const int code = FactorCode();
    for (const Pelix::Data::VekKervWallLoad* pLoad : loads) {
        const Pelix::Data::VekKervWallLoad& load = *pLoad;
        QStringList row{load.Name(), load.GetLoadDistDesc(), Num(load.m_dTopLevel, Dim::Length)};
        // Each branch adds exactly four cells (base level, load, pressure, base pressure), with a
        // dash where the distribution has no such value. With the three before and the load type
        // after, this makes eight, so a new distribution must add four as well. Case 0 is a single
        // force at the top level, case 1 one pressure between two levels, and the default a
        // pressure at each end.
        switch (load.GetLoadDistribution()) {
        case 0:
            row << none << Num(load.m_dLoad, Dim::ForcePerRun) << none << none;
            break;
        case 1:
            row << Num(load.m_dBaseLevel, Dim::Length) << none << Num(load.m_dTopPressure, Dim::Stress) << none;
            break;
        default:
            row << Num(load.m_dBaseLevel, Dim::Length) << none << Num(load.m_dTopPressure, Dim::Stress)
                << Num(load.m_dBasePressure, Dim::Stress);
            break;
        }
        // The load type is printed only when the factor set's kind is neither 0 nor 3; otherwise
        // the column shows a dash.
        row << (code == 0 || code == 3 ? none : load.GetLoadTypeDesc());
        DataRow(*m_buf, row);
    }
    CVutFormat::EndTable(*m_buf);
    // Reached only when the stage has wall loads, so the note stands directly under their table.
    if (m_model->IsStageSeismic(stage))
        Line(SeismicThrustNote(stage));
}

// How the check took the seismic soil thrust of the stage's generated load.
QString TolvanReport::SeismicThrustNote(int stage) const
{
    const auto& seismic = m_model->m_stages[stage].m_Seismic;
    // Method 1 is described as Wood; whatever else is set is described as Mononobe-Okabe, with its
    // kh and kv written out by SeismicKvText.
    if (seismic.GetMethod() == 1)
        return QStringLiteral("Seismic soil load: Wood, Fp kh gamma H^2 over the retained height (EN 1998-5 E.9).");
    // In lines that a report window shows whole.
    return QStringLiteral("Seismic soil load: Mononobe-Okabe, 1/2 gamma H^2 ((1 + kv) K - Ka) over the retained "
                          "height (EN 1998-5 E.1),\n%1; the analysis takes it alike.")
        .arg(SeismicKvText(stage));
}

// The kh and kv the check's Mononobe-Okabe thrust took: kv = ratio x kh with
// the sign that gives the larger thrust.
QString TolvanReport::SeismicKvText(int stage) const
{
    const double ratio = m_model->m_stages[stage].m_Seismic.m_dKvKhRatio;
    // The result holds one kh or one per layer material, and a direction for kv: positive,
    // negative, or 0 when no single sign applies.
    const KervData::TolvanSeismicKv kv = m_model->TolvanSeismicVertical(stage, m_results->FactorSet());
    const auto number = [this](double value) { return Brenn::StringFrom(value, m_format); };
    QStringList khs;
    for (double kh : kv.kh)
        khs << number(kh);
    const QString kh = khs.size() == 1 ? QStringLiteral("kh = ") + khs.front()
                                       : QStringLiteral("kh of each layer's material (%1)").arg(khs.join(QStringLiteral(", ")));
    // Tested before the direction, since with a ratio of 0 the vertical part vanishes and its sign
    // has no meaning.
    if (ratio == 0.0)
        return QStringLiteral("with %1 and kv = 0").arg(kh);
    if (kv.direction == 0)
        return QStringLiteral("with %1 and kv = +/-%2 kh, the sign that gives the larger thrust").arg(kh, number(ratio));
    const QString sign = kv.direction > 0 ? QStringLiteral("+") : QStringLiteral("-");
    QString text = QStringLiteral("with %1 and kv = %2%3 kh").arg(kh, sign, number(ratio));
    // With one kh the product can be worked out: a ratio of 0.5, kh of 0.2 and a positive
    // direction give kv = +0.5 kh = +0.1 and the term (1 + 0.1). With several kh values the
    // product differs between materials, so the term stays written in kh.
    if (khs.size() == 1)
        text += QStringLiteral(" = %1%2: (1 %1 %2) taken").arg(sign, number(ratio * kv.kh.front()));
    else
        text += QStringLiteral(": (1 %1 %2 kh) taken").arg(sign, number(ratio));
    return text + QStringLiteral(",\nthe sign of kv that gives the larger thrust");
}

void TolvanReport::WriteStruts(int stage)
{
    const int count = static_cast<int>(m_model->m_struts.size());
    bool any = false;
    // Looks for one active strut before anything is written, so a stage without struts gets no
    // heading over an empty table.
    for (int j = 0; j < count && !any; ++j)
        any = m_model->StrutActive(stage, j);
    if (!any)
        return;
    Heading(QStringLiteral("Strut properties"));
    StartTable(3);
    HeaderRow(*m_buf, {"No.", "Level", "Prestress"}, kTitle);
    HeaderRow(*m_buf, {"", Label(Dim::Length), Label(Dim::ForcePerRun)}, kUnit, 0);
    // The number is the strut's place in the model's list, not a count of the active ones: with
    // only the first and third active, the rows read 1 and 3.
    for (int j = 0; j < count; ++j)
        if (m_model->StrutActive(stage, j))
            DataRow(*m_buf, {QString::number(j + 1), Num(m_model->m_struts[j].GetLevelStrut(), Dim::Length),
                             Num(m_model->m_struts[j].GetPrestress(), Dim::ForcePerRun)});
    CVutFormat::EndTable(*m_buf);
}

// A refused rotation strut is named as the check refused it.
QString TolvanReport::FailureLine(int stage, int code) const
{
    if (code == static_cast<int>(TolvanResultCode::FreeStrutBelowDig)) {
        // Asks for the specific refusal again from the model and the stage's parameters. An empty
        // answer falls through to the general reason for the code below.
        const QString refusal = TolvanRotationStrutProblem(*m_model, stage, m_model->m_stages[stage].m_StabilityParams);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QStringLiteral("Stage %1 : %2").arg(stage).arg(GetFailureReason(code, stage));
}

void TolvanReport::WriteResults(int stage)
{
    // Null for a stage that the set's check did not reach; such a stage gets no results section
    // here, only its row in the toe depth summary.
    const VekKervStabilityResult* final = m_results->Final(stage);
    if (!final)
        return;
    // A failed stage reports its reason and no tables, so the code below can count on a result
    // code of 0.
    if (final->m_nResultCode != 0) {
        CVutFormat::AddBlankLine(*m_buf);
        Heading(QStringLiteral("Results of Analysis"));
        CVutFormat::AddBlankLine(*m_buf);
        Line(FailureLine(stage, final->m_nResultCode), 1);
        return;
    }
    // With pore pressure balancing on, two tables follow: the first pass from before the balance,
    // then the final result. The first pass must be tested for null here because
    // WriteResultsHeader dereferences it. When it is missing, a hint takes its place and the final
    // table is still written.
    if (m_model->m_stages[stage].m_StabilityParams.IsBalancePorePressure()) {
        const VekKervStabilityResult* first = m_results->FirstPass(stage);
        if (!first) {
            CVutFormat::AddBlankLine(*m_buf);
            Line(QStringLiteral("Results before balance of water pressure do not exist. Reanalyse to obtain them."), 1);
        } else if (WriteResultsHeader(stage, true)) {
            for (const TolvanLevelResult& row : first->m_vRows)
                WriteLevelRow(stage, row);
            CVutFormat::EndTable(*m_buf);
            // Explains the stars on moments and shears. The flag was set by the header call just
            // above, so this must stay after it.
            if (m_nEffectsNote == 1)
                FactoredEffectsNote(*m_buf, Brenn::StringFrom(m_results->EffectsFactor(), m_format));
        }
    }
    // The header opens the table only when it returns true, so the rows and the closing call
    // belong inside this branch; closing on false would end a table that was never started.
    if (WriteResultsHeader(stage, false)) {
        for (const TolvanLevelResult& row : final->m_vRows)
            WriteLevelRow(stage, row);
        CVutFormat::EndTable(*m_buf);
        CVutFormat::AddBlankLine(*m_buf);
        WriteLargestMoment(stage);
        if (m_nEffectsNote == 1)
            FactoredEffectsNote(*m_buf, Brenn::StringFrom(m_results->EffectsFactor(), m_format));
    }
}

// Writes everything above the rows and leaves the table open for the caller, who adds the rows and
// ends it. Returns false, with no table started, when the pass has no rows. The stage's final
// result must exist, and for the first pass that one too.
bool TolvanReport::WriteResultsHeader(int stage, bool firstPass)
{
    const VekKervStage& s = m_model->m_stages[stage];
    const auto& block = s.m_StabilityParams;
    const VekKervStabilityResult& final = *m_results->Final(stage);
    const VekKervStabilityResult& result = firstPass ? *m_results->FirstPass(stage) : final;
    QString heading = QStringLiteral("Results of Analysis");
    if (firstPass)
        heading += QStringLiteral(" before balance of water pressure at the wall base");
    else if (block.IsBalancePorePressure())
        heading += QStringLiteral(" after balance of water pressure at the wall base");
    Heading(heading);
    // The note describes how several struts are handled in free earth, so it is left out for fixed
    // earth and for stage 0.
    if (block.IsMultiPropFreeEarth() && !block.IsFixedEarth() && stage > 0) {
        CVutFormat::AddBlankLine(*m_buf);
        Line(kMultiStrutNote, 1);
        CVutFormat::AddBlankLine(*m_buf);
    }
    // The stars mark moments and shears that carry a factor on effects of actions.
    m_nEffectsNote = m_results->EffectsFactor() != 1.0f ? 1 : 0;
    if (result.m_vRows.empty()) {
        CVutFormat::AddNote(*m_buf, QStringLiteral("Results before balance of water pressure do not exist. Please reanalyse."), 0);
        CVutFormat::AddBlankLine(*m_buf);
        return false;
    }
    const QString length = Label(Dim::Length);
    Line(QStringLiteral("The required toe level of the wall %1 = %2").arg(length, Num(result.GetToeLevel(), Dim::Length)));
    // Called with the toe of the pass being printed, so a stage with two tables can carry the
    // warning under both.
    WriteToeBelowRigidBoundary(result.GetToeLevel());
    // The active side is the back side of the check: the side of higher ground.
    const int active = BackIsRight(stage) ? 1 : 0;
    Line(QStringLiteral("Ground level active side %1 = %2").arg(length, Num(HighestLayerTop(s.Layers(active)), Dim::Length)));
    Line(QStringLiteral("Ground level passive side %1 = %2")
             .arg(length, Num(HighestLayerTop(s.Layers(1 - active)), Dim::Length)));
    // Fixed earth has no strut to rotate about, so there is no strut force to give.
    if (!block.IsFixedEarth()) {
        // The solver's force, beside moments and shears that may carry the effects factor.
        QString line =
            QStringLiteral("Horizontal strut force %1 = %2").arg(Label(Dim::ForcePerRun), Num(final.m_dStrutForce, Dim::ForcePerRun));
        if (const float factor = m_results->EffectsFactor(); factor != 1.0f)
            line += QStringLiteral(" (not multiplied by the partial factor for effects of actions, %1)")
                        .arg(Brenn::StringFrom(factor, m_format));
        Line(line);
    }
    // The nine columns are the level, three for each side, the moment and the shear. The side
    // titles span their three. The right side's order mirrors the left's (Pe, u, Soil, then Soil,
    // Pe, u), which puts both soil numbers in the middle; WriteLevelRow must fill its cells in
    // this same order.
    StartTable(9);
    const QString stars = m_nEffectsNote == 1 ? QStringLiteral("**") : QString();
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Level"), kTitle);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Left"), kTitle, 3, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Right"), kTitle, 3, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Bending Moment") + stars, kTitle);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Shear Force") + stars, kTitle);
    CVutFormat::EndTableRow(*m_buf);
    HeaderRow(*m_buf, {"", "Pe", "u", "Soil", "Soil", "Pe", "u", "", ""}, kTitle, 0);
    const QString stress = Label(Dim::Stress);
    HeaderRow(*m_buf,
              {length, stress, stress, "", "", stress, stress, Label(Dim::MomentPerRun), Label(Dim::ForcePerRun)},
              kUnit);
    return true;
}

// The wall analysis has no soil below its rigid boundary: a toe deeper than that
// cannot be analysed as found, so the report says so beside the toe level.
void TolvanReport::WriteToeBelowRigidBoundary(double toe)
{
    // The boundary comes from the model's node settings and is one level for all stages, while the
    // toe differs from stage to stage.
    const double boundary = m_model->m_nodeGenParams.GetBaseLevel();
    if (!Pelix::BelowLevel(toe, boundary))
        return;
    Line(QStringLiteral("Warning: the required toe level lies below the rigid boundary of the model %1 = %2")
             .arg(Label(Dim::Length), Num(boundary, Dim::Length)),
         1);
}

void TolvanReport::WriteLevelRow(int stage, const TolvanLevelResult& row)
{
    // A point force counts for the row whose level lies within half a calculation interval. With
    // an interval of 0.5 and rows at 3.5 and 3.0, a force at 3.2 is 0.3 from the first and 0.2
    // from the second, so with a limit of 0.25 it goes to the row at 3.0.
    const double halfInterval = 0.5 * m_results->FinalInterval(stage);
    const auto near = [&](double level) { return std::abs(level - row.m_dElevation) <= halfInterval; };
    // Shear with the point forces that the check applied at this level, in
    // the shear's own factor: the shear just beside each force.
    float shear = static_cast<float>(row.m_dShearForce);
    for (const TolvanPointStrut& force : m_results->FactoredPointForces(stage))
        if (near(force.m_dLevel))
            shear += static_cast<float>(force.m_dForce);

    // Left and right columns: the back values belong to the side of higher ground.
    const bool swap = BackIsRight(stage);
    // The check stores back and front values; with the back on the right the two change places.
    // All six picks must use the same flag, or a pressure would stand beside the other side's
    // soil.
    const double leftPe = swap ? row.m_dFrontEffectiveEarthPressure : row.m_dBackEffectiveEarthPressure;
    const double leftU = swap ? row.m_dFrontPoreWaterPressure : row.m_dBackPoreWaterPressure;
    const int leftSoil = swap ? row.m_nFrontMaterial : row.m_nBackMaterial;
    const double rightPe = swap ? row.m_dBackEffectiveEarthPressure : row.m_dFrontEffectiveEarthPressure;
    const double rightU = swap ? row.m_dBackPoreWaterPressure : row.m_dFrontPoreWaterPressure;
    const int rightSoil = swap ? row.m_nBackMaterial : row.m_nFrontMaterial;

    // Moment and shear read as on the plot: turned over with the sides for a
    // wall whose retained ground is on its right, as its mirror image's.
    const float turn = swap ? -1.0f : 1.0f;
    const float momentFactor = static_cast<float>(m_units->Conversion(Dim::MomentPerRun));
    const QString level = Num(row.m_dElevation, Dim::Length);
    CVutFormat::StartTableRow(*m_buf);
    for (const QString& text : {level, Num(leftPe, Dim::Stress), Num(leftU, Dim::Stress), QString::number(leftSoil),
                                QString::number(rightSoil), Num(rightPe, Dim::Stress), Num(rightU, Dim::Stress)})
        CVutFormat::AddTableData(*m_buf, text, 0);
    // The moment is printed with its sign reversed, the shear with its own, and both turn over
    // again when the back is on the right. A stored moment of 50 and shear of 20 (factors of 1)
    // print as -50 and 20 with the back on the left, and as 50 and -20 with it on the right.
    CVutFormat::AddTableData(*m_buf, Brenn::StringFrom(-turn * row.m_dBendingMoment * momentFactor, m_format),
                             m_nEffectsNote);
    CVutFormat::AddTableData(*m_buf, NumF(turn * shear, Dim::ForcePerRun), m_nEffectsNote);
    CVutFormat::EndTableRow(*m_buf);
    // Where a point force changed the shear, a second row at the same level gives the value
    // without it. A stored shear of 10 and a force of 30 give 40 in the first row and 10 in the
    // second, which shows the jump at the force.
    if (std::abs(shear - row.m_dShearForce) > 0.0001)
        DataRow(*m_buf, {level, "", "", "", "", "", "", "", Num(turn * row.m_dShearForce, Dim::ForcePerRun)});
}

// The table gives the moments at its levels; the largest lies where the
// shear is zero, mostly between two of them, and is given with its level.
void TolvanReport::WriteLargestMoment(int stage)
{
    // Empty when the results offer no largest moment; the line is then left out.
    const std::optional<TolvanLargestMoment> largest = m_results->LargestMoment(stage);
    if (!largest)
        return;
    // The same sign rule as in WriteLevelRow, so this moment can be compared directly with those
    // in the table.
    const double turn = BackIsRight(stage) ? -1.0 : 1.0;
    QString line = QStringLiteral("Largest bending moment%1 %2 = %3 at level %4 = %5")
                       .arg(m_nEffectsNote == 1 ? QStringLiteral("**") : QString(), Label(Dim::MomentPerRun),
                            Num(-turn * largest->m_dMoment, Dim::MomentPerRun), Label(Dim::Length),
                            Num(largest->m_dElevation, Dim::Length));
    if (largest->m_bBetweenLevels)
        line += QStringLiteral(" (zero shear, between two levels of the table)");
    Line(line);
}

void TolvanReport::WriteToeDepthSummary()
{
    Heading(QStringLiteral("Toe depths from stability analysis"));
    CVutFormat::StartTable(*m_buf, 5, {12, 5, 10, 15, 60});
    HeaderRow(*m_buf,
              {"Stage", QStringLiteral("Calculated toe level %1 OD").arg(Label(Dim::Length)),
               QStringLiteral("Calculation interval %1").arg(Label(Dim::Length)),
               "Analysis successful?", "Reason for failure"},
              kTitle);
    const double lengthFactor = m_units->Conversion(Dim::Length);
    // Converts the stored length to the report's unit and always keeps three decimals, so the toe
    // levels of the stages line up: 4.5 with a factor of 1 prints as 4.500.
    const auto fixed3 = [&](double stored) { return QString::asprintf("%.3f", stored * lengthFactor); };
    const QString na = QStringLiteral("N.A.");
    // Runs over the model's stages, not the set's, so a stage that the check did not reach still
    // has a row, with "N.A." in its cells.
    for (int i = 0; i < static_cast<int>(m_model->m_stages.size()); ++i) {
        // A stage the set's check did not reach has no code of its own.
        const VekKervStabilityResult* final = m_results->Final(i);
        const int code = final ? final->m_nResultCode : kNotChecked;
        QString toe = na, interval = na, success = na;
        if (final && code == 0) {
            toe = fixed3(final->GetToeLevel());
            interval = fixed3(m_results->FinalInterval(i));
            success = QStringLiteral("Yes");
        } else if (final && code > 0) {
            interval = fixed3(m_results->FinalInterval(i));
            success = QStringLiteral("No");
        }
        CVutFormat::StartTableRow(*m_buf);
        CVutFormat::AddTableData(*m_buf, QStringLiteral("Stage %1").arg(i), 0);
        for (const QString& text : {toe, interval, success})
            CVutFormat::AddTableData(*m_buf, text, kUnit);
        CVutFormat::AddTableData(*m_buf, GetFailureReason(code, i), 0);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
}

void TolvanReport::Heading(const QString& text) { CVutFormat::AddHeader(*m_buf, text, 1, 4); }

void TolvanReport::StartTable(int columns) { CVutFormat::StartTable(*m_buf, columns); }

// Adds the blank line itself, so callers pass text without a trailing break.
void TolvanReport::Line(const QString& text, int style)
{
    CVutFormat::AddString(*m_buf, text, style);
    CVutFormat::AddBlankLine(*m_buf);
}

// Side 1 is the right. The column order, the signs of moment and shear, and the active and passive
// labels all hang on this one answer, so they stay consistent within a stage.
bool TolvanReport::BackIsRight(int stage) const { return TolvanBackSide(m_model->m_stages[stage]) == 1; }

// A copy's side value 0 is the check's back side.
QString TolvanReport::SurchargeSide(int stage, int side) const
{
    // Right when exactly one of two things fails to hold or neither does: side 0 with the back on
    // the right is right, side 1 with it on the left is right too, and the other two pairs are
    // left.
    const bool right = (side == 0) == BackIsRight(stage);
    return right ? QStringLiteral("Right") : QStringLiteral("Left");
}

// Takes a value in stored units; passing one that is already converted would apply the factor
// twice.
QString TolvanReport::Num(double stored, int dimension) const
{
    return Brenn::StringFrom(stored * m_units->Conversion(dimension), m_format);
}

// Rounds the conversion factor and the product to single precision, so the last digits can differ
// from Num's for the same value. Swapping one for the other may change printed figures.
QString TolvanReport::NumF(double stored, int dimension) const
{
    return Brenn::StringFrom(static_cast<float>(stored * static_cast<float>(m_units->Conversion(dimension))), m_format);
}

QString TolvanReport::Label(int dimension) const { return m_units->Label(dimension, true, false); }

// For places where the text brings its own brackets, as the cohesion gradient's unit does, or
// where the unit follows a number, as with the unit weight of water.
QString TolvanReport::PlainLabel(int dimension) const { return m_units->Label(dimension, false, false); }

// A code of 0 switches off the factor warning, the design tables and the Kp factor lines. The
// stars on moments and shears don't depend on it; they follow the results' effects factor.
int TolvanReport::FactorCode() const { return m_model->m_nodeGenParams.GetFactorSetType(); }
