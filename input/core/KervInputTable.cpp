/*
 * Connects a record table to the document: it gives derived tables the model, unit factors, the
 * current stage, shared cell checks and update broadcasts. Questions from the table go through the
 * document's UI services by way of the prompter set in the constructor. Cell checks compare values
 * in display units, while stored values are reached by dividing by the factor from D. PasteWhole
 * wraps an ordinary paste in a snapshot of the model, so that a refused block leaves no trace.
 */
#include "input/core/KervInputTable.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "app/NameRule.h"
#include "input/core/ShownNumber.h"
#include "platform/util/LimitText.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <utility>

using Pelix::ITablePrompter;

ITablePrompter::Answer DocTablePrompter::Ask(const QString& text, Buttons buttons)
{
    using UI = IKervDocUIServices;
    const bool retry = buttons == Buttons::RetryCancel;
    const UI::Buttons shown = buttons == Buttons::Ok ? UI::Buttons::Ok
                              : retry                ? UI::Buttons::RetryCancel
                                                     : UI::Buttons::OkCancel;
    const UI::Icon icon = buttons == Buttons::Ok ? UI::Icon::Information : UI::Icon::Question;
    const UI::Answer answer = m_doc.UI().MessageBox(text, shown, icon, retry ? UI::Answer::Retry : UI::Answer::Ok);
    // Cancel and No both count as giving up. Any other answer becomes Retry or Ok, according to
    // the buttons that were asked for.
    if (answer == UI::Answer::Cancel || answer == UI::Answer::No)
        return Answer::Cancel;
    return retry ? Answer::Retry : Answer::Ok;
}

KervInputTable::KervInputTable(CKervDoc& doc) : m_doc(doc), m_prompter(doc)
{
    SetPrompter(&m_prompter);
}

KervData& KervInputTable::Model()
{
    return m_doc.ModelData();
}

const KervData& KervInputTable::Model() const
{
    return m_doc.ModelData();
}

Pelix::Data::VekKervStage& KervInputTable::CurrentStage()
{
    std::vector<Pelix::Data::VekKervStage>& stages = Model().m_stages;
    // A current stage outside the list is moved to the nearest valid one: with four stages, 7
    // gives stage 3. The model must have at least one stage, or the upper bound falls below the
    // lower.
    return stages[static_cast<size_t>(std::clamp(m_doc.m_nCurrentStage, 0, static_cast<int>(stages.size()) - 1))];
}

const Pelix::Data::CUnit& KervInputTable::Units() const
{
    return Model().Units();
}

double KervInputTable::D(int dimension) const
{
    return Units().Conversion(dimension);
}

QString KervInputTable::Label(int dimension) const
{
    return Units().Label(dimension, true, false);
}

QString KervInputTable::BareLabel(int dimension) const
{
    return Units().Label(dimension, false, false);
}

int KervInputTable::AddUnitField(int width, double resolution, double conversion, const QString& tooltip)
{
    constexpr int kDecimals = 2;
    return AddFloatField(width, DecimalsFor(resolution, conversion, kDecimals), 'f', tooltip);
}

QStringList KervInputTable::MaterialEntries() const
{
    // "None" takes entry 1, so material n is entry n + 1. Tables that store a material reference
    // subtract 1 from the entry, which makes 0 mean no material.
    QStringList entries{"None"};
    for (const Pelix::Data::VekKervMaterial& material : Model().m_materials)
        entries << material.Name();
    return entries;
}

bool KervInputTable::NoResults() const
{
    return !m_doc.ResultsExist();
}

QString KervInputTable::RecordsOwner() const
{
    return QString::number(m_doc.m_nCurrentStage);
}

QString KervInputTable::ReadOnlyNote() const
{
    // A table that is locked while the model has no results gets no note, since deleting results
    // would not unlock it.
    if (IsTableEditable() || NoResults())
        return {};
    return QStringLiteral("Read-only: the model has results. To edit its input, delete them first "
                          "(Delete Results on the Home tab).");
}

bool KervInputTable::RuleAccepts(int field, const FieldRule& rule, bool show)
{
    const FieldRule::Limits l = rule.Shown(Units());
    return RangeCheck(FieldFloat(field), field, l.min, l.lowWarn, l.highWarn, l.max, show, l.minExcluded) != 0;
}

namespace {

// The stage numbers a stage column takes: first up to the model's last stage.
std::pair<int, int> StageRange(const KervData& model, int first)
{
    const int last = static_cast<int>(model.m_stages.size()) - 1;
    // The lower bound never passes the last stage. With stages 0 to 2 and first 1 the range is 1
    // to 2; with stage 0 alone it is 0 to 0.
    return {std::min(first, last), last};
}

} // namespace

bool KervInputTable::StageAccepted(int field, int first, bool show)
{
    const auto [low, high] = StageRange(Model(), first);
    // The warning limits equal the hard limits, so a stage number is either accepted or refused,
    // with no warning band between.
    return IsBlank(field) || RangeCheck(FieldInt(field), field, low, low, high, high, show) != 0;
}

bool KervInputTable::NameAccepted(int field, bool show)
{
    const QString refusal = NameRule::Refusal(FieldText(field));
    return refusal.isEmpty() || RefuseField(field, refusal, show) != 0;
}

QString KervInputTable::StageRefusal(const KervData& model, int stage, int first)
{
    const auto [low, high] = StageRange(model, first);
    return stage >= low && stage <= high ? QString() : Pelix::Util::RangeRequest(low, high);
}

double KervInputTable::StoredLength(float shown) const
{
    return static_cast<float>(shown / D(Pelix::Dimension::Length));
}

void KervInputTable::Broadcast(long hint, bool fromTable)
{
    m_doc.UpdateViewsAndGateway(fromTable ? m_pSender : nullptr, hint);
}

bool KervInputTable::PasteWhole(const QString& text, int rec, int field, long hint)
{
    // Copied before Paste, because rows go into the model while the paste runs. The modified flag
    // is saved for the same reason.
    const KervData before = Model();
    const bool modified = m_doc.IsModified();
    // The refusal is told once the table and the other views show the model as it was.
    NoticeHold hold(*this);
    // The check of the whole runs only after every record was accepted.
    if (Paste(text, rec, field) && PastedWholeAccepted())
        return true;
    // References into the model's lists taken before this assignment must not be used after it.
    Model() = before;
    m_doc.SetModifiedFlag(modified);
    Broadcast(hint, true);
    Rebuild();
    return false;
}

void KervInputTable::MarkModified()
{
    m_doc.SetModifiedFlag(true);
}

KervInputTable::UpdateAction KervInputTable::RebuildFor(long hint, std::initializer_list<long> hints)
{
    return std::find(hints.begin(), hints.end(), hint) != hints.end() ? UpdateAction::Rebuild : UpdateAction::Ignore;
}

bool IsLevelAbove(float level, float other, double shownPerMetre)
{
    // Both levels are brought to metres first, so the same tolerance applies whatever unit is
    // shown.
    return Pelix::AboveLevel(level / shownPerMetre, other / shownPerMetre);
}
