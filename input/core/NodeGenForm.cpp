/*
 * Keeps an editable copy of the model's node-generation parameters and design code, and writes it
 * back on request. Load fills the copy, with lengths multiplied by the display unit's factor, and
 * Edit replaces it whole. The enable flags and the validation messages are worked out from that
 * copy. Apply compares it with a fresh conversion of the model, validates, asks about what will be
 * lost, and only then lets Store write. Decisions that need the old parameters must therefore be
 * taken before Store runs.
 */
#include "input/core/NodeGenForm.h"
#include "app/CNodeGenerator.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "input/core/ShownNumber.h"
#include "platform/data/FactorParam.h"
#include "platform/util/Dimension.h"

#include <algorithm>

using Pelix::Data::VekKervNodeGenParam;
using Pelix::VekGlobal::FactorSetParam;
using Pelix::VekGlobal::FactorSetType;
using Buttons = IKervDocUIServices::Buttons;
using Icon = IKervDocUIServices::Icon;

namespace {

const QString kRangeNote = QStringLiteral(
    "Click Generate Nodes to create multiple data files\nusing the specified range of toe levels. Open each of\n"
    "them and Analyse it.");

bool AutomaticNodes(const VekKervNodeGenParam& p) { return p.IsNodeGenerationAutomatic() != 0; }

} // namespace

// Nothing is read from the model here: the form holds its default values until Load is called. The
// document is kept by reference and must outlive the form.
NodeGenForm::NodeGenForm(CKervDoc& doc, QObject* sender) : m_doc(doc), m_pSender(sender) {}

// Asked for afresh at each use, so a change of units takes effect at once. Values already in the
// form keep the old factor until OnUpdate reloads them.
double NodeGenForm::LengthFactor() const { return m_doc.ModelData().Units().Conversion(Pelix::Dimension::Length); }

void NodeGenForm::Load()
{
    m_values = FromModel();
    m_bChanged = false;
}

NodeGenValues NodeGenForm::FromModel() const
{
    const VekKervNodeGenParam& p = m_doc.ModelData().m_nodeGenParams;
    const double f = LengthFactor();
    // This local hides the member of the same name, so the form's own values stay untouched.
    // GeometryChanged depends on that to compare the two.
    NodeGenValues m_values;
    m_values.m_nProblemType = p.m_bStabilityCheckOnly != 0 ? 0 : 1;
    m_values.m_bOverrideToe = p.m_bOverrideToeLevel != 0;
    m_values.m_dUserToe = p.m_dUserToeLevel * f;
    m_values.m_bToeRange = p.IsVaryingToeLevel();
    m_values.m_dRangeLevel = p.m_dToeRangeLevel * f;
    m_values.m_nIntervals = p.m_nToeIntervals;
    m_values.m_nGenerationType = AutomaticNodes(p) ? 0 : 1;
    m_values.m_dRatio = p.m_dElementRatio;
    m_values.m_nMaxNodes = p.m_nMaxNodes;
    m_values.m_dMaxElement = p.m_dMaxElementLength * f;
    m_values.m_dRigidBoundary = p.m_dRigidBoundaryLevel * f;
    m_values.m_nCode = static_cast<int>(p.GetFactorSetType());
    m_values.m_bIncludeUnfactored = p.GetIncludeUnfactored();
    return m_values;
}

bool NodeGenForm::GeometryChanged() const
{
    using V = NodeGenValues;
    // The model is brought into form units for the comparison, so an unedited field is held
    // against the same product it was loaded from. Three calls are needed because each list holds
    // pointers to members of one type: int, bool or double.
    const NodeGenValues stored = FromModel();
    return AnyFieldChanged(m_values, stored,
                           {&V::m_nProblemType, &V::m_nGenerationType, &V::m_nMaxNodes, &V::m_nIntervals}) ||
           AnyFieldChanged(m_values, stored, {&V::m_bOverrideToe, &V::m_bToeRange}) ||
           AnyFieldChanged(m_values, stored,
                           {&V::m_dRatio, &V::m_dMaxElement, &V::m_dRangeLevel, &V::m_dUserToe, &V::m_dRigidBoundary});
}

bool NodeGenForm::ValuesChanged() const
{
    const VekKervNodeGenParam& p = m_doc.ModelData().m_nodeGenParams;
    return GeometryChanged() || m_values.m_nCode != static_cast<int>(p.GetFactorSetType()) ||
           m_values.m_bIncludeUnfactored != p.GetIncludeUnfactored();
}

void NodeGenForm::Edit(const NodeGenValues& values)
{
    m_values = values;
    // Set even when the values equal the old ones. It drives the Apply and Undo state only; Apply
    // decides by ValuesChanged.
    m_bChanged = true;
}

NodeGenEnables NodeGenForm::Enables() const
{
    // Each condition narrows the one before. With staged construction, automatic generation and
    // the override ticked, the user's toe is enabled, and the interval count joins it only once a
    // range is chosen.
    const bool staged = m_values.m_nProblemType != 0;
    const bool automatic = staged && m_values.m_nGenerationType == 0;
    const bool overridden = automatic && m_values.m_bOverrideToe;
    NodeGenEnables e;
    e.m_bGenerationType = staged;
    e.m_bOverride = automatic;
    e.m_bUserToe = e.m_bRangeCheck = e.m_bRangeLevel = overridden;
    e.m_bIntervals = e.m_bRangeLevelShown = overridden && m_values.m_bToeRange;
    e.m_bToLabelShown = staged && m_values.m_bOverrideToe && m_values.m_bToeRange;
    e.m_bApplyUndo = m_bChanged;
    e.m_bStabilityCheck = m_doc.ModelData().m_stages.size() >= 2;
    return e;
}

QStringList NodeGenForm::CodeNames()
{
    // The position in the list is the code's number, which the form keeps in m_nCode and casts
    // back to FactorSetType when storing.
    QStringList names;
    for (int code = 0; code < FactorSetParam::m_iNumber; ++code)
        names << FactorSetParam::Description(static_cast<FactorSetType>(code));
    return names;
}

QString NodeGenForm::MeshNote()
{
    return QStringLiteral(
        "No element is longer than the maximum element length (0: none set, generated to 0.2 m), and a ratio nearer 1 "
        "gives a finer "
        "mesh; the node limit only refuses a mesh that needs more nodes. To refine, lower the maximum element length "
        "or the ratio (1.005 gives about three times the nodes of 1.015; exactly 1 can need thousands) and raise the "
        "limit, or add a wall EI-profile level with the same EI where the mesh should be finer.");
}

QString NodeGenForm::ToeText() const
{
    const VekKervNodeGenParam& p = m_doc.ModelData().m_nodeGenParams;
    if (p.m_nStabilityToeFlag == 0)
        return QStringLiteral("Not calculated.");
    return QString::asprintf("%.2f", static_cast<double>(static_cast<float>(p.m_dCalculatedToeLevel * LengthFactor())));
}

QString NodeGenForm::LengthLabel(const char* text) const
{
    return QString::fromLatin1(text) + m_doc.ModelData().Units().Label(Pelix::Dimension::Length, true);
}

QString NodeGenForm::ToeLabel() const { return LengthLabel("Lowest toe level from stability check "); }
QString NodeGenForm::UserToeLabel() const { return LengthLabel("User specified toe level "); }
QString NodeGenForm::RigidBoundaryLabel() const { return LengthLabel("Rigid boundary level "); }
QString NodeGenForm::MaxElementLabel() const { return LengthLabel("Maximum element length "); }

QString NodeGenForm::ValidationMessage() const
{
    // The first refusal found is returned. The node limit is checked in every mode, while the
    // later checks run only in the modes that enable or use their fields, so a value left in a
    // disabled interval field cannot block Apply.
    const FieldRule::Limits& nodes = FieldRules::MaxNodes.limits;
    if (m_values.m_nMaxNodes < nodes.min || m_values.m_nMaxNodes > nodes.max)
        return QStringLiteral("Please enter an integer between %1 and %2.").arg(nodes.min).arg(nodes.max);
    if (Enables().m_bIntervals)
        if (const QString refusal = FieldRules::ToeIntervals.Refusal(m_values.m_nIntervals, m_doc.ModelData().Units());
            !refusal.isEmpty())
            return refusal + ".";
    // Checked here, before Apply deletes nodes and results for it.
    if (Enables().m_bOverride) {
        const Pelix::Data::CUnit& units = m_doc.ModelData().Units();
        for (const QString& refusal : {FieldRules::ElementRatio.Refusal(m_values.m_dRatio, units),
                                       FieldRules::MaxElementLength.Refusal(m_values.m_dMaxElement, units)})
            if (!refusal.isEmpty())
                return refusal + ".";
    }
    if (m_values.m_nGenerationType != 0 || !m_values.m_bOverrideToe)
        return {};
    // The level is divided by the factor because the model's levels are stored unscaled. A refusal
    // from this check takes precedence over the rigid boundary's.
    const QString aboveTop =
        CNodeGenerator::ToeProblem(m_doc.ModelData(), m_values.m_dUserToe / LengthFactor(), m_doc.ModelData().Units());
    return aboveTop.isEmpty() ? ToeBelowRigidBoundary() : aboveTop;
}

// The wall stands on soil down to the rigid boundary: no toe tried may lie below it.
QString NodeGenForm::ToeBelowRigidBoundary() const
{
    // Both levels are in form units, so no conversion is needed. With a user toe of -8, a range
    // level of -10 and a rigid boundary of -9, the range end is lowest and is refused; without the
    // range, -8 passes. A toe exactly at the boundary is accepted.
    const bool rangeLowest = m_values.m_bToeRange && m_values.m_dRangeLevel < m_values.m_dUserToe;
    const double lowest = rangeLowest ? m_values.m_dRangeLevel : m_values.m_dUserToe;
    if (lowest >= m_values.m_dRigidBoundary)
        return {};
    // Each arg call fills the lowest-numbered marker left, so the calls must keep this order. The
    // unit comes last and fills both places marked %4.
    return QStringLiteral("%1 (%2 %4) is below the rigid boundary level (%3 %4).\nPlease set a toe level at or above "
                          "the rigid boundary level, or a lower rigid boundary level.")
        .arg(rangeLowest ? QStringLiteral("The lower end of the toe level range") : QStringLiteral("The user specified toe level"))
        .arg(ShownNumber(lowest))
        .arg(ShownNumber(m_values.m_dRigidBoundary))
        .arg(m_doc.ModelData().Units().Label(Pelix::Dimension::Length));
}

bool NodeGenForm::Apply()
{
    // Values typed back to what they were end here, and Load clears the changed flag that Edit had
    // set.
    if (!ValuesChanged()) {
        Load();
        return true;
    }
    const QString invalid = ValidationMessage();
    if (!invalid.isEmpty()) {
        m_doc.UI().MessageBox(invalid, Buttons::Ok, Icon::Warning);
        return false;
    }
    // Storing reloads every table; Cancel keeps a record typed there and the form as typed.
    if (!m_doc.ConfirmDiscardTypedRecords())
        return false;
    // A reference into the model, not a copy: the comparisons below must come before Store
    // overwrites the parameters.
    const VekKervNodeGenParam& p = m_doc.ModelData().m_nodeGenParams;
    const bool formAutomatic = m_values.m_nGenerationType == 0;
    const bool switchToAutomatic = formAutomatic && !AutomaticNodes(p);
    // Only node-generation values touch the nodes; a hand-entered mesh is never regenerated.
    const bool geometry = GeometryChanged();
    // For a geometry change this is false in one case only, when the model is automatic and the
    // form switches to manual.
    const bool deleteNodes = geometry && (formAutomatic || !AutomaticNodes(p));
    // Unlike the refusals above, which leave the form as typed, cancelling here discards the
    // edits.
    if (!m_doc.ConfirmAndDeleteResults(true, switchToAutomatic, deleteNodes, true)) {
        Load();
        return false;
    }
    Store(geometry);
    if (m_values.m_bToeRange && m_values.m_bOverrideToe)
        m_doc.UI().MessageBox(kRangeNote);
    m_bChanged = false;
    const auto& stages = m_doc.ModelData().m_stages;
    const bool hasProfile =
        std::any_of(stages.begin(), stages.end(), [](const auto& s) { return !s.m_vWallEIProfile.empty(); });
    // Nodes are generated at once only for a changed automatic mesh with the user's own toe, and
    // only if some stage has a wall EI profile. This follows Store, since GenerateNodes is given
    // no values, and precedes the update so that the views are told afterwards.
    if (geometry && formAutomatic && m_values.m_bOverrideToe && hasProfile)
        m_doc.GenerateNodes();
    m_doc.UpdateViewsAndGateway(m_pSender, UpdateHint::Relayout);
    return true;
}

void NodeGenForm::Store(bool geometry)
{
    KervData& model = m_doc.ModelData();
    VekKervNodeGenParam& p = model.m_nodeGenParams;
    const double f = LengthFactor();
    p.m_bStabilityCheckOnly = m_values.m_nProblemType == 0 ? 1 : 0;
    p.m_bOverrideToeLevel = m_values.m_bOverrideToe ? 1 : 0;
    p.m_dUserToeLevel = StoredValue(m_values.m_dUserToe, p.m_dUserToeLevel, f);
    p.m_nVaryingToeLevel = m_values.m_bToeRange ? 1 : 0;
    // Without a range its far end collapses onto the user's toe, with one interval. A toe of -8
    // with a leftover range level of -10 goes in as -8 for both.
    p.m_dToeRangeLevel =
        StoredValue(m_values.m_bToeRange ? m_values.m_dRangeLevel : m_values.m_dUserToe, p.m_dToeRangeLevel, f);
    p.m_nToeIntervals = m_values.m_bToeRange ? m_values.m_nIntervals : 1;
    p.m_nNodeGeneration = m_values.m_nGenerationType == 0 ? 1 : 0;
    // The ratio has no unit, hence the factor of 1.
    p.m_dElementRatio = StoredValue(m_values.m_dRatio, p.m_dElementRatio, 1.0);
    p.m_nMaxNodes = m_values.m_nMaxNodes;
    p.m_dMaxElementLength = StoredValue(m_values.m_dMaxElement, p.m_dMaxElementLength, f);
    p.m_dRigidBoundaryLevel = StoredValue(m_values.m_dRigidBoundary, p.m_dRigidBoundaryLevel, f);
    const auto code = static_cast<FactorSetType>(m_values.m_nCode);
    // Must precede SetFactorSetType, after which the old code is gone and the change could no
    // longer be seen.
    if (code != p.GetFactorSetType())
        model.UpdateLoadFactorTypeAfterCodeChange(code);
    p.SetFactorSetType(code);
    p.m_bIncludeUnfactored = m_values.m_bIncludeUnfactored;
    model.RecreateResultSetToPFSetMap();
    // The caller passes the flag in because the parameters are already overwritten here, so
    // comparing again would miss the change. Seismic loads, by contrast, are deleted on every
    // store, even when only the design code changed.
    if (geometry)
        m_doc.DeleteNodes(false, false);
    model.DeleteSeismicLoads();
    m_doc.SetModifiedFlag();
}

void NodeGenForm::OnUpdate(QObject* /*sender*/, long hint)
{
    // New units make every length in the form stale, so all is reloaded and unapplied edits are
    // lost. A node deletion refreshes just the rigid boundary, and only in manual mode, leaving
    // other edits and the changed flag alone.
    if (hint == UpdateHint::UnitsChanged) {
        Load();
    } else if (hint == UpdateHint::NodesDeleted && m_values.m_nGenerationType == 1) {
        // The level as stored, not rounded: an Apply of another field keeps it.
        m_values.m_dRigidBoundary = m_doc.ModelData().m_nodeGenParams.m_dRigidBoundaryLevel * LengthFactor();
    }
}
