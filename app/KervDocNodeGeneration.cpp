// The document's driver of automatic node generation: the toe checks, one
// toe level into every stage, or one data file per level of a toe range.
#include "app/CNodeGenerator.h"
#include "app/FieldRules.h"
#include "app/KervDataCheck.h"
#include "app/KervDoc.h"
#include "platform/util/Level.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using UI = IKervDocUIServices;

bool CKervDoc::GenerateNodes()
{
    m_toeLevelCopies.clear();
    m_sToeLevelCopiesRefusal.clear();
    m_sNodeGenerationRefusal.clear();
    if (!CheckToeForNodeGeneration())
        return false;
    if (m_model.m_nodeGenParams.IsVaryingToeLevel())
        return GenerateToeLevelFiles();
    if (!GenerateNodesForToe(0))
        return false;
    UpdateViewsAndGateway(nullptr, UpdateHint::NodesGenerated);
    return true;
}

void CKervDoc::GenerateNodesAfterLoad()
{
    const Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    const bool withoutNodes = std::all_of(m_model.m_stages.begin(), m_model.m_stages.end(),
                                          [](const Pelix::Data::VekKervStage& stage) { return stage.NumNodes() == 0; });
    if (withoutNodes && params.IsNodeGenerationAutomatic() != 0 && params.m_bOverrideToeLevel &&
        !params.IsVaryingToeLevel())
        GenerateNodes();
}

// The node limit and a toe range's intervals lie within their ranges (a mesh
// beyond the limit's largest, or a file per interval of thousands, would take
// hours); the wall must reach down to a known toe, not above the rigid
// boundary; a toe range is checked whole before any of its files is written.
bool CKervDoc::CheckToeForNodeGeneration()
{
    const Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    if (params.m_nVaryingToeLevel != 0 && params.m_nVaryingToeLevel != 1)
        return RefuseToeRange(QStringLiteral("VaryingToeLevel is %1, which is not one of its codes 0 (no), 1 (yes).")
                                  .arg(params.m_nVaryingToeLevel));
    QString refusal = FieldRules::MaxNodes.Refusal(params.m_nMaxNodes, m_model.Units(),
                                                   QStringLiteral("Maximum number of nodes to generate (MaxNodes)"));
    if (refusal.isEmpty() && params.IsVaryingToeLevel())
        refusal = FieldRules::ToeIntervals.Refusal(params.m_nToeIntervals, m_model.Units(),
                                                   QStringLiteral("Number of intervals in toe level range (ToeIntervals)"));
    if (!refusal.isEmpty())
        return RefuseNodeGeneration(QStringLiteral("Node generation error: %1.").arg(refusal));
    if (!CheckFirstToe())
        return false;
    if (!params.IsVaryingToeLevel())
        return true;
    const QString problem = CNodeGenerator::ToeRangeProblem(m_model, m_model.Units());
    return problem.isEmpty() || RefuseToeRange(problem);
}

// The toe of a single toe level, or the first of a range: the rigid boundary
// and the toe where a wall can be (one far beyond is named as such, before
// the two are compared).
bool CKervDoc::CheckFirstToe()
{
    const Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    const QString outOfRange = CNodeGenerator::BoundaryOrToeOutOfRange(params, 0, m_model.Units());
    if (!outOfRange.isEmpty())
        return RefuseNodeGeneration(QStringLiteral("Node generation error: ") + outOfRange);
    if (params.m_bOverrideToeLevel) {
        if (Pelix::AtOrBelowLevel(params.m_dRigidBoundaryLevel, params.m_dUserToeLevel))
            return true;
        return RefuseNodeGeneration(
            QStringLiteral("Rigid boundary level cannot be above user specified toe level.\nTo allow node "
                           "generation, please set a suitable rigid boundary level in the Specification dialog.\n"));
    }
    const bool stabilityChecked =
        std::any_of(m_model.m_setResults.begin(), m_model.m_setResults.end(),
                    [](const Pelix::Data::VekKervSetResult& set) { return !set.m_vStabResults.empty(); });
    if (!stabilityChecked)
        return RefuseNodeGeneration(
            QStringLiteral("Toe depth has not been calculated using stability check.\nPlease run stability check "
                           "for toe depth or specify toe-depth directly."));
    if (Pelix::AboveLevel(params.m_dRigidBoundaryLevel, params.m_dCalculatedToeLevel))
        return RefuseNodeGeneration(
            QStringLiteral("Rigid boundary level is above calculated toe level.\nTo allow node generation, please "
                           "set a suitable rigid boundary level in the Specification dialog.\n"));
    return true;
}

// Keeps why no toe-level file is written, for the caller to report, and says so.
bool CKervDoc::RefuseToeRange(const QString& problem)
{
    m_sToeLevelCopiesRefusal = QStringLiteral("No toe-level file was written: ") + problem;
    Tell(QStringLiteral("Node generation error: ") + problem, UI::Buttons::Ok, UI::Icon::Warning);
    return false;
}

// Keeps message as the reason generation stopped and tells it; false.
bool CKervDoc::RefuseNodeGeneration(const QString& message)
{
    m_sNodeGenerationRefusal = NodeGenerationReason(message);
    Tell(message, UI::Buttons::Ok, UI::Icon::Warning);
    return false;
}

bool CKervDoc::GenerateNodesForToe(int toeStep, IKervDocUIServices* quiet)
{
    IKervDocUIServices* ui = quiet ? quiet : m_bAutomationMode ? nullptr : m_pUI;
    CNodeGenerator generator(&m_model, &m_model.Units(), toeStep, ui);
    m_dLengthenedMaxElement = 0.0;
    if (!generator.CheckFixedNodes() || !generator.Generate()) {
        m_sNodeGenerationRefusal = NodeGenerationReason(generator.LastMessage());
        return false;
    }
    if (generator.MaxElementLengthened())
        m_dLengthenedMaxElement = generator.MaxElementLength();
    generator.BuildNodeLevels();
    ApplyGeneratedNodes(toeStep);
    return true;
}

bool CKervDoc::GenerateToeLevelFiles()
{
    const QString question = QStringLiteral(
        "The program will generate a set of\ndata files with different wall toe levels.  Open each of them\n"
        "and Analyse it.\n\nThe files will have _Toe1, _Toe2 etc. "
        "appended to this filename.");
    if (Tell(question, UI::Buttons::OkCancel, UI::Icon::Question) != UI::Answer::Ok)
        return false;
    // A model never saved has no folder for its copies: none is written.
    const bool saved = !ToeLevelCopyPath(0).isEmpty();
    if (!MayReplaceToeLevelCopies() || !CheckEveryToeOfRange() || (saved && !WriteToeLevelCopies()))
        return false;
    DeleteNodes(false, true);
    Tell(QStringLiteral("Finished file generation.  %1 files were created.").arg(m_toeLevelCopies.size()));
    return true;
}

namespace {

// What generating nodes changes in a model, to put back.
struct GeneratedNodesState
{
    explicit GeneratedNodesState(const KervData& model)
        : stages(model.m_stages), struts(model.m_struts), levels(model.m_nodeLevels)
    {
    }
    void RestoreTo(KervData& model) const
    {
        model.m_stages = stages;
        model.m_struts = struts;
        model.m_nodeLevels = levels;
    }
    std::vector<Pelix::Data::VekKervStage> stages;
    std::vector<Pelix::Data::VekKervStrut> struts;
    std::vector<float> levels;
};

} // namespace

// Each toe is meshed as a single toe is, the user told and asked as for one
// (close levels, a clash, the node limit), and its mesh is checked as the
// data check checks it: a copy that its own data check refuses is never written.
bool CKervDoc::CheckEveryToeOfRange()
{
    const GeneratedNodesState kept(m_model);
    const Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    QString problem;
    for (int step = 0; step <= params.m_nToeIntervals && problem.isEmpty(); ++step) {
        const QString toe = CNodeGenerator::ToeOfStep(params, step, m_model.Units());
        if (!GenerateNodesForToe(step)) {
            problem = QStringLiteral("%1: the nodes could not be generated: %2").arg(toe, m_sNodeGenerationRefusal);
            break;
        }
        for (int n = 1; n < static_cast<int>(m_model.m_stages.size()) && problem.isEmpty(); ++n)
            if (KervDataCheck::ToeOnRigidBase(m_model, n))
                problem = QStringLiteral("%1 is on the rigid boundary (RigidBoundaryLevel): stage %2 (%3 soil) would "
                                         "end the wall at the mesh's last node, which the data check refuses; on "
                                         "Mindlin and ZENF soil every toe level of the range must lie above the rigid "
                                         "boundary.")
                              .arg(toe)
                              .arg(n)
                              .arg(m_model.m_stages[n].m_Analysis.m_nAnalysisMethod == 0 ? "ZENF" : "Mindlin");
    }
    kept.RestoreTo(m_model);
    return problem.isEmpty() || RefuseToeRange(problem);
}

// The toes were checked: the messages of their generation were told then.
bool CKervDoc::WriteToeLevelCopies()
{
    const GeneratedNodesState kept(m_model);
    SilentDocUIServices told;
    QString problem;
    for (int step = 0; step <= m_model.m_nodeGenParams.m_nToeIntervals && problem.isEmpty(); ++step) {
        const QString path = ToeLevelCopyPath(step);
        QString reason;
        if (!GenerateNodesForToe(step, &told))
            reason = QStringLiteral("the nodes could not be generated: ") + m_sNodeGenerationRefusal;
        else if (SaveToeLevelCopy(step, reason))
            m_toeLevelCopies << path;
        if (!reason.isEmpty())
            problem = QStringLiteral("%1 could not be written (%2).").arg(QDir::toNativeSeparators(path), reason);
    }
    if (problem.isEmpty())
        return true;
    QStringList removed;
    for (const QString& path : std::as_const(m_toeLevelCopies))
        if (QFile::remove(path))
            removed << QDir::toNativeSeparators(path);
    m_toeLevelCopies.clear();
    if (!removed.isEmpty())
        problem += QStringLiteral(" The toe-level files written before it were removed again: %1.").arg(removed.join(", "));
    kept.RestoreTo(m_model);
    return RefuseToeRange(problem);
}

QString CKervDoc::ToeLevelCopyPath(int toeStep) const
{
    return CopyPathWithSuffix(QStringLiteral("_Toe%1").arg(toeStep + 1));
}

// A file already at the path of a copy is replaced only when the user says
// so; where nobody can be asked (automation) nothing is written, and the
// refusal is kept for the caller to report.
bool CKervDoc::MayReplaceToeLevelCopies()
{
    QStringList taken;
    for (int step = 0; step <= m_model.m_nodeGenParams.m_nToeIntervals; ++step) {
        const QString path = ToeLevelCopyPath(step);
        // A link is there too, one that points at nothing included.
        const QFileInfo entry(path);
        if (!path.isEmpty() && (entry.exists() || entry.isSymLink()))
            taken << QDir::toNativeSeparators(path);
    }
    if (taken.isEmpty())
        return true;
    if (m_bAutomationMode) {
        m_sToeLevelCopiesRefusal =
            taken.size() == 1
                ? QStringLiteral("No toe-level file was written: %1 is there already, and with nobody to ask it is "
                                 "not replaced. Move or rename it, then try again.")
                      .arg(taken.first())
                : QStringLiteral("No toe-level file was written: %1 is there already (and %2 more of the model's "
                                 "toe-level files), and with nobody to ask none is replaced. Move or rename them, then "
                                 "try again.")
                      .arg(taken.first(), QString::number(taken.size() - 1));
        return false;
    }
    constexpr int kNamesShown = 10;
    QStringList shown = taken.mid(0, kNamesShown);
    if (taken.size() > kNamesShown)
        shown << QStringLiteral("and %1 more").arg(taken.size() - kNamesShown);
    return Tell(QStringLiteral("These toe-level files are there already:\n%1\n\nReplace them?").arg(shown.join('\n')),
                UI::Buttons::YesNoDefaultNo, UI::Icon::Warning, UI::Answer::No) == UI::Answer::Yes;
}

// Each copy holds its own toe as the user's single toe level, so that it is
// analysed, and its nodes generated again, for that toe alone.
bool CKervDoc::SaveToeLevelCopy(int toeStep, QString& reason)
{
    Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    const Pelix::Data::VekKervNodeGenParam kept = params;
    const double toe = kept.ToeLevel(toeStep);
    params.m_bOverrideToeLevel = 1;
    params.m_dUserToeLevel = toe;
    params.m_nVaryingToeLevel = 0;
    params.m_dToeRangeLevel = toe;
    params.m_nToeIntervals = 1;
    const QString path = ToeLevelCopyPath(toeStep);
    // Replacing a link replaces the link, never the file it points at.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        reason = QStringLiteral("the link there cannot be removed");
    const bool saved = reason.isEmpty() && SaveCopyTo(path, false, &reason);
    params = kept;
    return saved;
}
