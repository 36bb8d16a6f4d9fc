// The soil section of the initial data: soil properties, the partial
// factor sets of the model's code, the design soil properties that the
// shown set's factors give (as the analysis applies them) and the seismic
// parameters.
#include "reports/core/ResultsReport.h"

#include "calc/KervData.h"
#include "platform/data/FactorParam.h"
#include "platform/gui/core/ReportWriter.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ReportRows.h"

#include <cmath>

using Pelix::CVutFormat;
using namespace Pelix::Data;
using namespace Pelix::VekGlobal;
namespace Dim = Pelix::Dimension;

namespace {

// Builds the soil tables as rows appended to m_buf, entered through WriteSoilProperties. Stored
// material values are printed first; when the model has a factor set type, the shown set's own
// type then selects WriteDirectKpDesign or WriteStrengthDesign. Design figures are worked out on
// the spot from the stored materials and the multipliers of GetFactor(type, true), while tables
// that quote factors ask for GetFactor(type, false). A material is numbered by its position in
// m_materials plus 1, also in tables that leave some materials out, so rows can be matched between
// tables. m_nColumns has to be set before each StartTable call that takes it.
constexpr int kUserCoefficients = 2;
// WriteFactorSets breaks a longer list of active factors over several tables of this many. The
// name column comes on top, so a full table has 12 columns.
constexpr int kFactorsPerTable = 11;

QString CoefficientMode(const VekKervMaterial& m)
{
    // A mode other than 2 reads as Calculated. WriteCoefficientParameters picks its rows by the
    // same comparison, so a material marked Calculated here is one whose Phi, Delta/Phi, Beta and
    // Cw/C are listed there.
    return m.GetIEpc() == kUserCoefficients ? QStringLiteral("User_Specified") : QStringLiteral("Calculated");
}

// A clay of user coefficients Ka = Kp = 1 takes the factor on Cu, any other
// material the factor on c'.
bool IsUndrainedCohesion(const VekKervMaterial& m)
{
    // Both values must lie within 1e-6 of 1: Ka = 1.0000004 with Kp = 1 passes, Ka = 0.33 with Kp
    // = 3 does not. WriteStrengthDesign chooses the cohesion multiplier by this result for c0 and
    // for the gradient of c, so the two stay consistent.
    return std::fabs(m.m_dKa - 1.0) <= 1e-6 && std::fabs(m.m_dKp - 1.0) <= 1e-6;
}

// The emphasis of a design value: bold where a multiplier other than 1 acted.
unsigned Affected(double multiplier) { return std::fabs(multiplier - 1.0) > 1e-9 ? 1u : 0u; }

} // namespace

// Callers pass the factor in the form GetFactor(type, false) returns, not the multiplier. A
// divided factor of 1.25 therefore reads 1.25, although the design values beside it are made with
// 1 / 1.25 = 0.8.
QString ResultsReport::Factor(double factor) const
{
    // Four significant figures, those the design values beside a factor are
    // made with: a variable action under DA1-1 (1.5 / 1.35) reads 1.111, not
    // 1.11. A factor of 0 (a favourable action left out) reads 0.
    const Pelix::Util::CNumFormat figures(Pelix::Util::NumFormat::Engineering, 4, 0.0005, false);
    return ReportNumber(factor, figures);
}

// Heads the gradient columns of c, E and Ess. A number under this label needs both units
// converted, so the callers multiply it by the stress conversion divided by the length conversion
// before they format it.
QString ResultsReport::StressPerLength() const
{
    return QStringLiteral("[%1/%2]").arg(m_ctx->units->Label(Dim::Stress), m_ctx->units->Label(Dim::Length));
}

// Writes the section in reading order: two tables of stored values, the parameters behind
// calculated coefficients, the factor sets, the design values of the shown set and the seismic
// parameters. The writers called from here do not repeat the test for a selected section with
// materials; they rely on the one below.
void ResultsReport::WriteSoilProperties()
{
    const KervData& model = *m_ctx->model;
    // Returning here leaves out the factor sets and the seismic parameters as well, not just the
    // two tables of stored values.
    if (!m_ctx->selection.m_bSelSoilProperties || model.m_materials.empty())
        return;
    const CUnit& units = *m_ctx->units;
    // Converts a stress per length in one step. With a stress conversion of 0.001 and a length
    // conversion of 1, a stored gradient of 2000 prints as 2; with a length conversion of 3.28084
    // the same gradient prints as about 0.61, since each displayed length unit is shorter.
    const double gradient = units.Conversion(Dim::Stress) / units.Conversion(Dim::Length);
    Heading(QStringLiteral("Soil properties"));
    m_nColumns = 10;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    for (const char* t : {"No.", "Description", "Unit Wt", "K0", "Ka", "Kp", "Kac", "Kpc", "Kr"})
        CVutFormat::AddTableHeader(*m_buf, QString::fromLatin1(t), 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Earth pressure"), 0x400001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    // Two leading blanks cover No. and Description, which puts the unit under Unit Wt and
    // completes the heading "Earth pressure coefficients." in the last column.
    UnitWeightHeaderRow(2);
    for (std::size_t i = 0; i < model.m_materials.size(); ++i) {
        const VekKervMaterial& m = model.m_materials[i];
        CVutFormat::StartTableRow(*m_buf);
        // Cells match the titles by position alone, so a column added or moved has to change in
        // the titles, here, in UnitWeightHeaderRow and in m_nColumns together. K0 is taken from
        // m_dKref and Kr from m_dKratio.
        for (const QString& t : {QString::number(i + 1), m.Name(), Num(m.m_dUnitWeight, Dim::UnitWeight),
                                 ReportNumber(m.m_dKref, m_fmtReport), ReportNumber(m.m_dKa, m_fmtReport),
                                 ReportNumber(m.m_dKp, m_fmtReport), ReportNumber(m.m_dKac, m_fmtReport),
                                 ReportNumber(m.m_dKpc, m_fmtReport), ReportNumber(m.m_dKratio, m_fmtReport)})
            CVutFormat::AddTableData(*m_buf, t, 0, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, CoefficientMode(m), 0x400002, 1, 1, true);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);

    m_nColumns = 7;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"No.", "c0", "y0", "Gradient of c", "E0", "Gradient of E", "Drained/"}, 0x200001);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    // One blank, these five units and the closing "Undrained" fill the seven columns. The list
    // follows c0, y0, gradient of c, E0 and gradient of E, and "Undrained" finishes the "Drained/"
    // of the row above.
    for (const QString& t : {Label(Dim::Stress), Label(Dim::Length), StressPerLength(), Label(Dim::Stress), StressPerLength()})
        CVutFormat::AddTableHeader(*m_buf, t, 0x200000, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Undrained"), 0x200001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    for (std::size_t i = 0; i < model.m_materials.size(); ++i) {
        const VekKervMaterial& m = model.m_materials[i];
        CVutFormat::StartTableRow(*m_buf);
        // Num and ForReport are given a dimension and the stored value. The two gradients have no
        // single dimension to pass, so they are multiplied by the combined conversion first and
        // formatted as bare numbers.
        for (const QString& t : {QString::number(i + 1), Num(m.m_dRefCohesion, Dim::Stress), Num(m.m_dRefLevel, Dim::Length),
                                 ReportNumber(m.m_dCohesionGradient * gradient, m_fmtReport),
                                 ForReport(m.m_dEref, Dim::Stress),
                                 FormatNumberForReport(m.m_dEGradient * gradient, *m_ctx->prefs)})
            CVutFormat::AddTableData(*m_buf, t, 0, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, m.GetDrain_Undrain() == 1 ? QStringLiteral("Drained") : QStringLiteral("Undrained"),
                                 0x400000, 1, 1, true);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
    // The null pointer asks for the stored Phi of each material and the flag 0 for plain type, as
    // no factor has acted yet. WriteStrengthDesign calls the same method again with its design
    // angles.
    WriteCoefficientParameters(QStringLiteral("Parameters used to calculate Earth pressure coefficients"), nullptr, 0);
    CVutFormat::AddBlankLine(*m_buf);
    // Two types matter here. The model's type decides whether the sets are listed, and the shown
    // set's type decides which design tables follow. Under a code the shown set can still be an
    // unfactored one of type FactorSetNone: the sets are then listed and no design table is
    // written, as also happens when ShownFactorSet gives null.
    if (model.m_nodeGenParams.GetFactorSetType() != FactorSetNone) {
        WriteFactorSets();
        if (const VekPartialFactorSet* factors = ShownFactorSet()) {
            if (factors->m_nType == FactorSetDirectKp)
                WriteDirectKpDesign(*factors);
            else if (factors->m_nType != FactorSetNone)
                WriteStrengthDesign(*factors);
        }
    }
    // Stands outside the factor set branch because the seismic parameters are stored values that
    // do not depend on a partial factor set.
    WriteSeismicParameters();
}

// Shared second header row of the stored and the design coefficient tables. The cells are the
// leading blanks, the unit, six blanks for K0 to Kr and the closing word: 2 + 1 + 6 + 1 = 10 for
// the stored table, 1 + 1 + 6 + 1 = 9 for the design table. The sum has to equal the caller's
// m_nColumns.
void ResultsReport::UnitWeightHeaderRow(int leading)
{
    CVutFormat::StartTableRow(*m_buf);
    for (int i = 0; i < leading; ++i)
        CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, Label(Dim::UnitWeight), 0x200000, 1, 1);
    for (int i = 0; i < 6; ++i)
        CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("coefficients."), 0x400001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
}

// A null designPhi means the stored angles. Otherwise the vector is indexed by material position
// and must hold an entry for user-coefficient materials too, or later materials would take the
// wrong angle. phiFlags marks the Phi column alone, because the ratios and Beta are printed as
// stored in both uses.
void ResultsReport::WriteCoefficientParameters(const QString& heading, const std::vector<double>* designPhi,
                                               unsigned phiFlags)
{
    const auto& materials = m_ctx->model->m_materials;
    const bool any = std::any_of(materials.begin(), materials.end(),
                                 [](const VekKervMaterial& m) { return m.GetIEpc() != kUserCoefficients; });
    // With user coefficients throughout, the loop below would skip each material and leave a
    // heading over an empty table.
    if (!any)
        return;
    Heading(heading);
    m_nColumns = 5;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"No.", "Phi", "Delta/Phi", "Beta", "Cw/C"}, 0x200001);
    HeaderRow(*m_buf, {"", Label(Dim::Angle), "Ratio", Label(Dim::Angle), "Ratio"}, 0x200001, 0);
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const VekKervMaterial& m = materials[i];
        // Skipped materials leave a gap in the numbers: with material 2 of three on user
        // coefficients, the rows read 1 and 3, matching the numbers in the tables above.
        if (m.GetIEpc() == kUserCoefficients)
            continue;
        CVutFormat::StartTableRow(*m_buf);
        CVutFormat::AddTableData(*m_buf, QString::number(i + 1), 0, 1, 1, true);
        const double phi = designPhi ? (*designPhi)[i] : m.m_dPhi;
        CVutFormat::AddTableData(*m_buf, ReportNumber(phi, m_fmtReport), phiFlags, 1, 1, true);
        for (double v : {m.m_dWallSoilfric_Ratio, m.m_dBeta, m.m_dCw_C_Ratio})
            CVutFormat::AddTableData(*m_buf, ReportNumber(v, m_fmtReport), 0, 1, 1, true);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
}

// Gives each set that runs a row and each active factor of the code a column. The list of kinds is
// fetched once, and titles and values walk the same slice from first up to, but not including,
// last, so a value stays under its own description.
void ResultsReport::WriteFactorSets()
{
    const KervData& model = *m_ctx->model;
    const FactorSetType code = model.m_nodeGenParams.GetFactorSetType();
    const std::vector<FactorType> kinds = FactorParam::GetActiveFactors(code);
    Heading(QStringLiteral("Partial factor sets"));
    // Fourteen active factors give two tables: the first takes kinds 0 to 10 in 12 columns, the
    // second kinds 11 to 13 in 4 columns. Set names are repeated in both, so a row can be read
    // without the table above it.
    for (std::size_t first = 0; first < kinds.size(); first += kFactorsPerTable) {
        const std::size_t last = std::min(kinds.size(), first + kFactorsPerTable);
        m_nColumns = int(last - first) + 1;
        CVutFormat::StartTable(*m_buf, m_nColumns);
        QStringList header{QStringLiteral("Factor Set")};
        for (std::size_t k = first; k < last; ++k)
            header << FactorParam::Description(kinds[k]);
        HeaderRow(*m_buf, header, 0x200001);
        for (const VekPartialFactorSet& set : model.m_factorSets) {
            // An unfactored set is listed when the model includes the unfactored run. Another set
            // must belong to the current code and be marked for use; sets of a different code may
            // be present in m_factorSets and are passed over.
            const bool runs = set.m_nType == FactorSetNone ? model.m_nodeGenParams.GetIncludeUnfactored()
                                                           : set.m_nType == code && set.m_bUseInAnalysis;
            if (!runs)
                continue;
            QStringList row{set.Name()};
            for (std::size_t k = first; k < last; ++k)
                row << Factor(set.GetFactor(kinds[k], false));
            DataRow(*m_buf, row);
        }
        CVutFormat::EndTable(*m_buf);
    }
}

// Quotes the shown set's strength factors first, then recomputes the soil tables with them. The
// coefficients are calculated afresh from the factored angle instead of being scaled, and the
// angles gathered on the way feed the closing parameter table. Bold marks the cells whose
// multiplier differs from 1.
void ResultsReport::WriteStrengthDesign(const VekPartialFactorSet& factors)
{
    const KervData& model = *m_ctx->model;
    const CUnit& units = *m_ctx->units;
    const double gradient = units.Conversion(Dim::Stress) / units.Conversion(Dim::Length);
    Heading(QStringLiteral("Soil Strength Partial Factors"));
    m_nColumns = 5;
    CVutFormat::StartTable(*m_buf, m_nColumns, {20, 10, 10, 10, 10}, 0, nullptr, QString());
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Name of Partial Factors:"), 0x100001, 1, 1);
    for (const char* t : {"tan Phi'", "c'", "Cu", "E"})
        CVutFormat::AddTableHeader(*m_buf, QString::fromLatin1(t), 0x200001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    DataRow(*m_buf, {factors.Name(), Factor(factors.GetFactor(FactorTanPhi, false)),
                     Factor(factors.GetFactor(FactorCohesion, false)), Factor(factors.GetFactor(FactorUndrainedShear, false)),
                     Factor(factors.GetFactor(FactorYoungsModulus, false))});
    CVutFormat::EndTable(*m_buf);
    if (std::any_of(model.m_materials.begin(), model.m_materials.end(),
                    [](const VekKervMaterial& m) { return m.GetIEpc() == kUserCoefficients; }))
        CVutFormat::AddString(*m_buf,
                              QStringLiteral("Note: Partial Factors cannot be used with user defined earth pressure coefficients."), 0);
    CVutFormat::AddString(*m_buf, QStringLiteral("Note: Only the parameters in bold have been affected by Partial Factors,"), 0);
    CVutFormat::AddString(*m_buf, QStringLiteral("      No geometry or other factors have been changed."), 0);
    CVutFormat::AddBlankLine(*m_buf);

    // The multipliers the analysis applies (a divided factor as its reciprocal).
    const auto applied = [&factors](FactorType type) { return factors.GetFactor(type, true); };
    // These multipliers are common to the materials and are read once. The one for cohesion is
    // missing here because it depends on the material and is chosen inside the second loop.
    const double tanPhi = applied(FactorTanPhi), weight = applied(FactorUnitWeight), k0 = applied(FactorK0),
                 ka = applied(FactorKa), e = applied(FactorYoungsModulus);
    // A multiplier of 0 or infinity comes from a factor of 0: no design value.
    const auto design = [this](double value, double multiplier, int dimension) {
        // A factor of 0 turned into its reciprocal is infinite and would otherwise print as a
        // number-like "inf". In the normal case the stored value is multiplied before Num formats
        // it: 18 with a multiplier of 1.35 is passed on as 24.3.
        return multiplier == 0.0 || !std::isfinite(multiplier) ? QStringLiteral("-") : Num(value * multiplier, dimension);
    };
    const auto flags = [](double multiplier) { return Affected(multiplier); };
    std::vector<double> designPhi;
    Heading(QStringLiteral("Design Soil properties after applying Partial Factors"));
    m_nColumns = 9;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    for (const char* t : {"No.", "Unit Wt", "K0", "Ka", "Kp", "Kac", "Kpc", "Kr"})
        CVutFormat::AddTableHeader(*m_buf, QString::fromLatin1(t), 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Earth pressure"), 0x400001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    UnitWeightHeaderRow(1);
    // True when no design angle can be formed. Calculated coefficients then read "-", lose their
    // bold, and the table of design parameters at the end is left out.
    const bool noTan = tanPhi == 0.0 || !std::isfinite(tanPhi);
    for (std::size_t i = 0; i < model.m_materials.size(); ++i) {
        const VekKervMaterial& m = model.m_materials[i];
        const bool calculated = m.GetIEpc() == 1;
        // The material's methods take the divisor form, so the multiplier is turned back: a factor
        // of 1.25 arrives as 0.8 and gives inv = 1.25. The fallback of 1 avoids dividing by 0;
        // results made with it for calculated coefficients are not shown.
        const double inv = noTan ? 1.0 : 1.0 / tanPhi;
        // Pushed for user-coefficient materials as well, which keeps the vector in step with
        // m_materials for WriteCoefficientParameters.
        designPhi.push_back(m.DesignPhi(inv));
        const auto coefficient = [&](double computed, double stored, double multiplier) {
            return noTan && calculated ? QStringLiteral("-") : ReportNumber(multiplier * (calculated ? computed : stored), m_fmtReport);
        };
        CVutFormat::StartTableRow(*m_buf);
        CVutFormat::AddTableData(*m_buf, QString::number(i + 1), 0, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, design(m.m_dUnitWeight, weight, Dim::UnitWeight), flags(weight), 1, 1, true);
        CVutFormat::AddTableData(*m_buf, design(m.m_dKref, k0, Dim::None), flags(k0), 1, 1, true);
        // Calculated coefficients follow the factor on tan phi'; Ka and Kac also take the factor on Ka.
        const unsigned passive = calculated && !noTan ? Affected(tanPhi) : 0u;
        // Active cells are bold if either multiplier acted, passive cells if the one on tan phi'
        // did. With tan phi' at 1 and Ka at 1.35, Ka and Kac are bold while Kp and Kpc stay plain.
        // A "-" is not emphasised.
        const unsigned active = noTan && calculated ? 0u : passive | Affected(ka);
        // The computed value is an argument, so CalculateKh runs before the lambda decides whether
        // to use it. inv must therefore be finite even where the cell ends up as "-". The same
        // holds for the three calls below.
        CVutFormat::AddTableData(*m_buf, coefficient(m.CalculateKh(true, inv), m.m_dKa, ka), active, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, coefficient(m.CalculateKh(false, inv), m.m_dKp, 1.0), passive, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, coefficient(m.CalculateKac(m.GetIEpc(), inv), m.m_dKac, ka), active, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, coefficient(m.CalculateKpc(m.GetIEpc(), inv), m.m_dKpc, 1.0), passive, 1, 1, true);
        // Kr takes no multiplier from the set, so it is repeated as stored and in plain type.
        CVutFormat::AddTableData(*m_buf, ReportNumber(m.m_dKratio, m_fmtReport), 0, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, CoefficientMode(m), 0x400000, 1, 1, true);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);

    m_nColumns = 7;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"", "", "", "Gradient", "", "Gradient", ""}, 0x200001);
    HeaderRow(*m_buf, {"No.", "c0", "y0", "of c", "E0", "of E", "Drained/"}, 0x200001);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    for (const QString& t : {Label(Dim::Stress), Label(Dim::Length), StressPerLength(), Label(Dim::Stress), StressPerLength()})
        CVutFormat::AddTableHeader(*m_buf, t, 0x200000, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Undrained"), 0x200001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    for (std::size_t i = 0; i < model.m_materials.size(); ++i) {
        const VekKervMaterial& m = model.m_materials[i];
        // Chosen per material. With factors of 1.25 on c' and 1.4 on Cu, both divided, a cohesion
        // of 50 becomes 50 * 0.8 = 40 for an ordinary material and 50 / 1.4 = 35.7 for one with Ka
        // = Kp = 1.
        const double c = applied(IsUndrainedCohesion(m) ? FactorUndrainedShear : FactorCohesion);
        // The same test as in the design lambda, repeated because the gradients and E0 are
        // formatted in other ways and cannot go through it.
        const bool cValid = c != 0.0 && std::isfinite(c), eValid = e != 0.0 && std::isfinite(e);
        CVutFormat::StartTableRow(*m_buf);
        CVutFormat::AddTableData(*m_buf, QString::number(i + 1), 0, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, design(m.m_dRefCohesion, c, Dim::Stress), flags(c), 1, 1, true);
        // y0 is a level, and the factors here leave geometry unchanged, hence no multiplier and no
        // bold.
        CVutFormat::AddTableData(*m_buf, Num(m.m_dRefLevel, Dim::Length), 0, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, cValid ? ReportNumber(m.m_dCohesionGradient * c * gradient, m_fmtReport) : "-", flags(c), 1, 1, true);
        CVutFormat::AddTableData(*m_buf, eValid ? ForReport(m.m_dEref * e, Dim::Stress) : "-", flags(e), 1, 1, true);
        CVutFormat::AddTableData(*m_buf, eValid ? ReportNumber(m.m_dEGradient * e * gradient, m_fmtReport) : "-", flags(e), 1, 1, true);
        CVutFormat::AddTableData(*m_buf, m.GetDrain_Undrain() == 1 ? QStringLiteral("Drained") : QStringLiteral("Undrained"),
                                 0x400000, 1, 1, true);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
    // Without a valid tan phi' multiplier the gathered angles were made with the stand-by divisor
    // of 1, so a table that calls them design parameters would mislead.
    if (!noTan)
        WriteCoefficientParameters(QStringLiteral("Parameters used to calculate design Earth pressure coefficients"), &designPhi,
                                   Affected(tanPhi));
}

// Handles sets whose factors act on Kp itself, separately for the left and right side of the wall.
// No angle or coefficient is recalculated: the stored Kp is multiplied by the side's factor and
// the stored Kpc by its square root. Each material thus has two passive pairs in its row.
void ResultsReport::WriteDirectKpDesign(const VekPartialFactorSet& factors)
{
    const KervData& model = *m_ctx->model;
    Heading(QStringLiteral("Direct Kp Partial Factors"));
    m_nColumns = 4;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Factors"), 0x100001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Type"), 0x100001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Left"), 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Right"), 0x200001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    // The factors are quoted unconverted, so the Type cell is needed to tell whether 1.5
    // multiplies or divides. The design table below uses the applied form instead.
    DataRow(*m_buf, {"Direct Kp", factors.m_nKApplication == 1 ? "Multiply" : "Divide",
                     Factor(factors.GetFactor(FactorType(44), false)), Factor(factors.GetFactor(FactorType(45), false))});
    CVutFormat::EndTable(*m_buf);
    CVutFormat::AddBlankLine(*m_buf);
    CVutFormat::AddString(*m_buf,
                          QStringLiteral("Note: Only the parameters in bold have been affected by Partial Factors,\n"
                                         "      No geometry or other factors have been changed.\n"
                                         "      The factor applied on Kpc is the square root of Kp factor."),
                          0);
    CVutFormat::AddBlankLine(*m_buf);
    Heading(QStringLiteral("Design Soil properties after applying Direct Kp Partial Factor"));
    m_nColumns = 5;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    // The group titles form a one-row table of their own, with cells spanning 1 + 2 + 2 = 5
    // columns. It is closed before the table with the column titles and values begins, and both
    // have to keep the same column count.
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Design Left "), 0x200001, 2, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Design Right"), 0x200001, 2, 1);
    CVutFormat::EndTableRow(*m_buf);
    CVutFormat::EndTable(*m_buf);
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"No.", "Kp", "Kpc", "Kp", "Kpc"}, 0x200001);
    // The analysis multiplies Kp by the applied factor and Kpc by its root.
    const double left = factors.GetFactor(FactorType(44), true), right = factors.GetFactor(FactorType(45), true);
    const auto kp = [this](double value, double multiplier) {
        // One test serves Kp and Kpc, since the square root of 0 is 0 and that of infinity is
        // infinite; both kinds of cell then show "-".
        return multiplier == 0.0 || !std::isfinite(multiplier) ? QStringLiteral("-") : ReportNumber(value * multiplier, m_fmtReport);
    };
    for (std::size_t i = 0; i < model.m_materials.size(); ++i) {
        const VekKervMaterial& m = model.m_materials[i];
        CVutFormat::StartTableRow(*m_buf);
        CVutFormat::AddTableData(*m_buf, QString::number(i + 1), 0, 1, 1, true);
        // Order follows the titles: Kp and Kpc on the left, then on the right. For an applied
        // multiplier of 0.64 on the left, Kp = 3 gives 1.92, while Kpc = 3.5 is multiplied by 0.8
        // and gives 2.8.
        const std::pair<double, double> cells[] = {
            {m.m_dKp, left}, {m.m_dKpc, std::sqrt(left)}, {m.m_dKp, right}, {m.m_dKpc, std::sqrt(right)}};
        for (const auto& [stored, multiplier] : cells)
            CVutFormat::AddTableData(*m_buf, kp(stored, multiplier), Affected(multiplier), 1, 1, true);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
}

// Works from the last stage alone: the section is written if that stage is seismic, and its
// m_Seismic supplies the method, the distribution and the accelerations. The rows come from the
// materials' own seismic data.
void ResultsReport::WriteSeismicParameters()
{
    const KervData& model = *m_ctx->model;
    // The test for an empty list has to come first, because back() on an empty vector is
    // undefined.
    if (model.m_stages.empty() || !model.m_stages.back().IsSeismic())
        return;
    const VekKervStage& last = model.m_stages.back();
    const VekKervSeismic& seismic = last.m_Seismic;
    const CUnit& units = *m_ctx->units;
    const double gradient = units.Conversion(Dim::Stress) / units.Conversion(Dim::Length);
    Heading(QStringLiteral("Parameters used to calculate seismic dynamic loads"));
    m_nColumns = 10;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"No.", "Dry density", "Sat. density", "Pervious", "Derivation of Kh", "r", "Kh", "Fp", "Ess",
                       "Ess Gradient"},
              0x200001);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, Label(Dim::UnitWeight), 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, Label(Dim::UnitWeight), 0x200001, 1, 1);
    for (int i = 0; i < 5; ++i)
        CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, Label(Dim::Stress), 0x200000, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, StressPerLength(), 0x200000, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    const int lastStage = int(model.m_stages.size()) - 1;
    for (std::size_t i = 0; i < model.m_materials.size(); ++i) {
        const VekKervMaterial& m = model.m_materials[i];
        // Materials on user coefficients get no row, and the others keep their material numbers.
        if (m.GetIEpc() == kUserCoefficients)
            continue;
        const VekKervSeisMat& s = m.m_Seismic;
        const bool calculated = s.m_cKhCalculated != 0;
        // Kh is computed for the last stage from r when it is derived, and r is shown; a given Kh
        // is printed as stored and r reads "-". Fp is shown for method 1 alone, the one named Wood
        // below.
        DataRow(*m_buf, {QString::number(i + 1), Num(s.m_dDryDensity, Dim::UnitWeight), Num(s.m_dSatDensity, Dim::UnitWeight),
                         s.m_cPervious ? QStringLiteral("Pervious") : QStringLiteral("Impervious"),
                         calculated ? QStringLiteral("Calculated") : QStringLiteral("User Specified"),
                         calculated ? QString::number(s.m_dR) : QStringLiteral("-"),
                         ReportNumber(calculated ? model.CalcSeismicKh(int(i), lastStage, s.m_dR) : s.m_dKh, m_fmtReport),
                         seismic.m_nMethod == 1 ? ReportNumber(s.m_dFp, m_fmtReport) : QStringLiteral("-"),
                         ForReport(s.m_dSmallStrainE, Dim::Stress),
                         ReportNumber(s.m_dSmallStrainEGradient * gradient, m_fmtReport)});
    }
    CVutFormat::EndTable(*m_buf);
    const QString acceleration = QLatin1Char(' ') + Label(Dim::Acceleration);
    const double a = units.Conversion(Dim::Acceleration);
    Paragraph(QStringLiteral("Seismic analysis method : ") +
              (seismic.m_nMethod == 1 ? QStringLiteral("Wood") : QStringLiteral("Mononobe-Okabe")));
    // The two heights are fractions of H and need no unit conversion, unlike the accelerations
    // below: a stored 0.33 reads 0.33H in whatever length unit the report uses.
    Paragraph(QStringLiteral("Seismic load distribution : ") +
              (seismic.m_nSoilLoadMethod == 1
                   ? QString::asprintf("Point at %.2fH for soil and %.2fH for groundwater", seismic.m_dSoilFraction,
                                       seismic.m_dWaterFraction)
                   : QStringLiteral("Distributed")));
    Paragraph(QString::asprintf("The soil S value is %.2f", seismic.m_dSoilS));
    // Both accelerations use the same conversion, so their ratio is the same in each unit system.
    // A stored 9.81 with a conversion of 3.28084 reads 32.19.
    Paragraph(QString::asprintf("Design ground acceleration : %.2f", seismic.m_dAg * a) + acceleration);
    Paragraph(QString::asprintf("Gravity acceleration : %.2f", seismic.m_dG * a) + acceleration);
}
