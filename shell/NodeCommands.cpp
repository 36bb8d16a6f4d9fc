/*
 * Runs the main frame's commands that generate and delete the wall's nodes. Generation is a chain
 * of checks, each of which can stop it: automatic mode, the user's consent to lose results,
 * falling wall EI levels and a usable toe level. Only then is the document asked to generate and
 * its views updated. The static tests tell whether each command applies and accept a null
 * document.
 */
#include "shell/NodeCommands.h"

#include "app/CNodeGenerator.h"
#include "app/KervDoc.h"
#include "shell/MainFrameServices.h"

#include <algorithm>

namespace {

using UI = IKervDocUIServices;

bool AutomaticNodes(const KervData& model) { return model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0; }

} // namespace

bool NodeCommands::OnGenerateNodes()
{
    KervData& model = m_doc.ModelData();
    if (!AutomaticNodes(model)) {
        // Without automatic generation there is nothing to generate: the frame takes over, and
        // false tells the caller that no nodes were made.
        m_frame.LevelsAtNodes(m_doc);
        return false;
    }
    if (!ConfirmResultsDeletion() || !WallProfilesDecrease())
        return false;
    m_doc.ClearAllResultSets(false);
    if (!ToeLevelKnown())
        return false;
    const bool varyingToe = model.m_nodeGenParams.IsVaryingToeLevel();
    m_doc.UI().LogEvent(varyingToe ? QStringLiteral("feature::vary_toe_level") : QStringLiteral("feature::auto_nodes"));
    if (!m_doc.GenerateNodes())
        return false;
    if (!varyingToe)
        m_frame.OpenNodeInputViews(m_doc);
    m_doc.UpdateViewsAndGateway(nullptr, UpdateHint::ResultsInvalidated);
    return true;
}

bool NodeCommands::ConfirmResultsDeletion()
{
    // Asked only when there are stage results to delete: Analyse has emptied the sets before it generates.
    const auto& sets = m_doc.ModelData().m_setResults;
    const bool stageResults =
        std::any_of(sets.begin(), sets.end(), [](const Pelix::Data::VekKervSetResult& set) { return !set.m_vResults.empty(); });
    // With no stage results the message is skipped and the answer is yes; otherwise any answer but
    // Cancel is consent.
    return !stageResults ||
           m_doc.UI().MessageBox(QStringLiteral("This change will invalidate your results and they will be deleted."),
                                 UI::Buttons::OkCancel, UI::Icon::Question) != UI::Answer::Cancel;
}

// The levels of every stage's wall EI profile must fall from each entry to the next.
bool NodeCommands::WallProfilesDecrease()
{
    const auto& stages = m_doc.ModelData().m_stages;
    for (int i = 1; i < static_cast<int>(stages.size()); ++i) {
        const auto& profile = stages[i].m_vWallEIProfile;
        for (std::size_t k = 1; k < profile.size(); ++k) {
            // Equal levels fail too: with 5, 3, 3 the third entry stops the check, and only the
            // first stage that fails is reported.
            if (profile[k].m_dLevel >= profile[k - 1].m_dLevel) {
                m_doc.UI().MessageBox(
                    QStringLiteral("Wall EI profile data records in Stage %1 should have levels in decreasing order.")
                        .arg(i));
                return false;
            }
        }
    }
    return true;
}

// The toe comes from the user or from a stability check, and the rigid
// boundary must not lie above it; both lie where a wall can be (one far
// beyond is named as such before they are compared).
bool NodeCommands::ToeLevelKnown()
{
    const Pelix::Data::VekKervNodeGenParam& params = m_doc.ModelData().m_nodeGenParams;
    const QString outOfRange = CNodeGenerator::BoundaryOrToeOutOfRange(params, 0, m_doc.ModelData().Units());
    QString warning;
    if (!outOfRange.isEmpty()) {
        warning = QStringLiteral("Node generation error: ") + outOfRange;
    } else if (params.m_bOverrideToeLevel) {
        // Equal levels pass. A boundary at -10 with a toe at -12 is refused, as -10 > -12; a
        // boundary at -15 is accepted.
        if (params.m_dRigidBoundaryLevel > params.m_dUserToeLevel)
            warning = QStringLiteral("Rigid boundary level cannot be above user specified toe level.\nTo allow node "
                                     "generation, please set a suitable rigid boundary level in the Specification "
                                     "dialog.\n");
    } else if (!m_doc.ModelData().TolvanAnalysisDone(false)) {
        warning = QStringLiteral("Toe level has not been calculated using stability check.\nPlease run stability "
                                 "check for toe level or specify toe-level directly.");
    } else if (params.m_dRigidBoundaryLevel > params.m_dCalculatedToeLevel) {
        warning = QStringLiteral("Rigid boundary level is above calculated toe level.\nTo allow node generation, "
                                 "please set a suitable rigid boundary level in the Specification dialog.\n");
    }
    // The chain above sets at most one warning, so an empty text means that every test that
    // applied was passed.
    if (warning.isEmpty())
        return true;
    m_doc.UI().MessageBox(warning, UI::Buttons::Ok, UI::Icon::Warning);
    return false;
}

void NodeCommands::OnDeleteNodes() { m_doc.DeleteNodes(true, true); }

bool NodeCommands::CanGenerateNodes(const CKervDoc* doc)
{
    // Needs a stage beyond stage 0. The profiles and the toe level are tested only when the
    // command runs, so true here does not promise success.
    return doc && AutomaticNodes(doc->ModelData()) && doc->ModelData().m_stages.size() >= 2;
}

bool NodeCommands::CanDeleteNodes(const CKervDoc* doc)
{
    if (!doc || !AutomaticNodes(doc->ModelData()))
        return false;
    const auto& stages = doc->ModelData().m_stages;
    // Stage 0 stands for the whole model here: nodes held only by later stages would not enable
    // the command.
    return !stages.empty() && !stages[0].m_vNodes.empty();
}
