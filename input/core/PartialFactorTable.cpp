/*
 * Shows and edits the partial factor sets of one design-code family as a table with one set per
 * record. The model keeps the sets of the different families in one list, so SetIndex turns a
 * 1-based record number into a list position before a set is touched. DefineTable builds m_columns
 * in step with the fields, and loading, checking and saving rely on field n being m_columns[n -
 * 1]. The validation methods get consent to lose results; SaveRec and ChangeRecs then delete them,
 * write the model and rebuild its result-set map.
 */
#include "input/core/PartialFactorTable.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "input/core/ResultsDeletion.h"
#include "platform/data/FactorParam.h"

using namespace Pelix;
using Pelix::Data::VekPartialFactorSet;
using Pelix::VekGlobal::FactorParam;
using Pelix::VekGlobal::FactorSetType;
using Pelix::VekGlobal::FactorType;

namespace {

// These are the codes the model stores. The combo boxes list "Divide" first and "Multiply" second,
// so a field holds 1 for Divide and 2 for Multiply, the reverse of these numbers, and loading and
// saving have to translate.
enum Application : int { Multiply = 1, Divide = 2 };

} // namespace

QString PartialFactorTable::TitleOf(int family)
{
    switch (family) {
    case 1:
        return "Eurocode 7 Partial factor sets";
    case 2:
        return "AASHTO Partial factor sets";
    case 3:
        return "Direct Kp Partial factor sets";
    case 4:
        return "Ciria C580 Partial factor sets";
    default:
        return "Partial factor sets";
    }
}

PartialFactorTable::PartialFactorTable(CKervDoc& doc, int family)
    : KervInputTable(doc), m_nFamily(family != 0 ? family : doc.m_factorViewCode)
{
}

FactorSetType PartialFactorTable::Family() const
{
    return static_cast<FactorSetType>(m_nFamily);
}

int PartialFactorTable::SetIndex(int rec) const
{
    // Counts only sets of this family: with families 1, 3, 1, 2 in the list, record 2 of family 1
    // is position 2. Record 0 finds nothing, and a position is out of date once a set is inserted
    // or erased.
    const auto& sets = Model().m_factorSets;
    int n = 0;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].m_nType == Family() && ++n == rec)
            return static_cast<int>(i);
    return -1;
}

bool PartialFactorTable::IsStandardRecord(int rec) const
{
    // A set is standard by its name, not by m_bUserDefined. A record without a set gives -1 and
    // counts as not standard, so its cells stay editable.
    const int index = SetIndex(rec);
    return index >= 0 && Model().IsStandardPartialFactorSet(Model().m_factorSets[static_cast<size_t>(index)].Name());
}

int PartialFactorTable::FieldOf(Column::Kind kind) const
{
    // Fields count from 1, so 0 can mean that the table has no such column; comparing it with a
    // real field number is then never true.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].kind == kind)
            return static_cast<int>(i) + 1;
    return 0;
}

void PartialFactorTable::DefineTable()
{
    m_columns.clear();
    const auto& sets = Model().m_factorSets;
    // The reference decides which columns exist. It is the family's first set when the model has
    // one, else a default set, so an empty table still gets its columns.
    VekPartialFactorSet reference;
    reference.m_nType = Family();
    if (Family() == 3)
        reference.m_nKApplication = Divide;
    for (const auto& set : sets) {
        if (set.m_nType == Family()) {
            reference = set;
            break;
        }
    }
    reference.m_bEffectsFactorAvailable = Family() == 1;
    const bool categories[] = {reference.HasLoadFactors(), reference.HasSoilFactors(), reference.HasKFactors()};
    const int applications = int(categories[0]) + int(categories[1]) + int(categories[2]);

    Header(1, 3, 0, 0, "Factor\nSet");
    Header(1, 3, 1, 1, "Name");
    Header(1, 3, 2, 2, "Use in\nAnalysis");
    AddStringField(18, {}, "Partial Factor name");
    SetFieldDefault(AddComboField(8, {"Yes", "No"}, {}), "Yes");
    // Each push has to follow the order of the fields added; one out of step would make SaveRec
    // write values to the wrong properties.
    m_columns = {{Column::Name}, {Column::Use}};
    const char* applicationNames[] = {"Loads", "Soils", "K"};
    const Column::Kind applicationKinds[] = {Column::LoadApplication, Column::SoilApplication, Column::KApplication};
    if (applications > 0)
        Header(1, 1, 3, 2 + applications, "Factor Application");
    // A new set starts with the application modes of a default set.
    const VekPartialFactorSet fresh;
    const int freshModes[] = {fresh.m_nLoadApplication, fresh.m_nSoilApplication,
                              Family() == 3 ? int(Divide) : fresh.m_nKApplication};
    for (int c = 0; c < 3; ++c) {
        if (!categories[c])
            continue;
        const int field = AddComboField(applications == 1 ? 13 : 6, {"Divide", "Multiply"}, {});
        SetFieldDefault(field, freshModes[c] == Multiply ? "Multiply" : "Divide");
        Header(2, 3, field, field, applicationNames[c]);
        m_columns.push_back({applicationKinds[c]});
    }
    const struct
    {
        int first, last;
        const char* heading;
    } ranges[] = {{6, 40, "Load Factors"}, {0, 4, "Soil Factors"}, {42, 45, "K Factors"}};
    for (int c = 0; c < 3; ++c) {
        if (!categories[c])
            continue;
        // If no type of the category is active, FieldCount() stays at firstField - 1 and no
        // heading is made. With six fields so far and two active types, firstField is 7 and the
        // heading spans 7 to 8.
        const int firstField = FieldCount() + 1;
        for (int type = ranges[c].first; type <= ranges[c].last; ++type) {
            const auto factor = static_cast<FactorType>(type);
            if (!FactorParam::IsActive(factor, Family()))
                continue;
            const int field = AddFloatField(8, 2, 'f', {});
            SetFieldDefault(field, "1.00");
            Header(2, 3, field, field, FactorParam::Description(factor));
            m_columns.push_back({Column::Factor, factor});
        }
        if (FieldCount() >= firstField)
            Header(1, 1, firstField, FieldCount(), ranges[c].heading);
    }
    if (reference.m_bEffectsFactorAvailable) {
        const int use = AddComboField(6, {"Yes", "No"}, {});
        SetFieldDefault(use, "No");
        const int factor = AddFloatField(6, 2, 'f', {});
        SetFieldDefault(factor, "1.00");
        Header(1, 2, use, factor, "Factor on Effects of Actions");
        Header(3, 3, use, use, "Use");
        Header(3, 3, factor, factor, "Factor");
        m_columns.push_back({Column::EffectsUse});
        m_columns.push_back({Column::EffectsFactor});
    }
    CTableViewSetUp setUp;
    setUp.m_sTitle = TitleOf(m_nFamily);
    setUp.m_nRecords = static_cast<int>(
        std::count_if(sets.begin(), sets.end(), [&](const VekPartialFactorSet& s) { return s.m_nType == Family(); }));
    setUp.m_bEditable = true;
    SetUp(setUp);
}

void PartialFactorTable::LoadRec(int rec)
{
    const int index = SetIndex(rec);
    if (index < 0)
        return;
    VekPartialFactorSet& set = Model().m_factorSets[static_cast<size_t>(index)];
    set.m_bEffectsFactorAvailable = Family() == 1;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const int field = static_cast<int>(i) + 1;
        switch (m_columns[i].kind) {
        case Column::Name:
            SetFieldValue(field, set.Name());
            break;
        case Column::Use:
            SetFieldInt(field, set.m_bUseInAnalysis ? 1 : 2);
            break;
        case Column::LoadApplication:
            SetFieldInt(field, set.m_nLoadApplication == Multiply ? 2 : 1);
            break;
        case Column::SoilApplication:
            SetFieldInt(field, set.m_nSoilApplication == Multiply ? 2 : 1);
            break;
        case Column::KApplication:
            SetFieldInt(field, set.m_nKApplication == Multiply ? 2 : 1);
            break;
        case Column::Factor:
            SetFieldValue(field, set.GetFactor(m_columns[i].type, false));
            break;
        case Column::EffectsUse:
            SetFieldInt(field, set.m_bEffectsFactorUsed ? 1 : 2);
            break;
        case Column::EffectsFactor:
            SetFieldValue(field, set.m_dEffectsFactor);
            break;
        }
    }
    // Comes after the fields are filled, because the state of the effects factor depends on the
    // loaded value of its Use field.
    SetCellStates(rec);
}

void PartialFactorTable::SetCellStates(int rec)
{
    const int state = IsStandardRecord(rec) ? CellReadOnly : CellEditable;
    const int use = FieldOf(Column::EffectsUse);
    for (int field = 1; field <= FieldCount(); ++field) {
        // The Use column is skipped, so a standard set can still be switched in or out of the
        // analysis.
        if (field == FieldOf(Column::Use))
            continue;
        // With Use set to No the effects factor is not applicable, even in a user's own set.
        // Tables without effects columns never take this branch, as FieldOf gives 0 and field
        // starts at 1.
        if (field == FieldOf(Column::EffectsFactor))
            SetDisplayFlag(rec, field, FieldInt(use) == 1 ? state : CellNotApplicable);
        else
            SetDisplayFlag(rec, field, state);
    }
}

QString PartialFactorTable::MakeNameUnique(QString name, int index) const
{
    // Names are compared over all families, not just this one. The set at index is left out so
    // that it does not clash with itself; -1 leaves out none.
    const auto& sets = Model().m_factorSets;
    auto taken = [&](const QString& candidate) {
        for (size_t i = 0; i < sets.size(); ++i)
            if (static_cast<int>(i) != index && sets[i].Name() == candidate)
                return true;
        return false;
    };
    // Each pass lengthens the name, so the loop ends: if "A" and "Copy of A" are both taken, the
    // result is "Copy of Copy of A".
    while (taken(name))
        name = "Copy of " + name;
    return name;
}

bool PartialFactorTable::ResultsMayGo(bool show)
{
    const QString question = ResultsDeletionQuestion(Model());
    if (m_bResultsConfirmed || question.isEmpty())
        return true;
    // A silent check cannot ask, so it refuses while results exist and no consent was given.
    // Consent is remembered after the first OK, which keeps one edit from asking again for each
    // field it checks.
    if (!show || Ask(question, ITablePrompter::Buttons::OkCancel) == ITablePrompter::Answer::Cancel)
        return Refuse(question, false) != 0;
    m_bResultsConfirmed = true;
    return true;
}

bool PartialFactorTable::OnStartEditing(int /*rec*/, int /*field*/)
{
    m_bResultsConfirmed = false;
    return true;
}

bool PartialFactorTable::OnEditPaste(const QString& text, int rec, int field)
{
    m_bResultsConfirmed = false;
    return Paste(text, rec, field);
}

bool PartialFactorTable::OnEditDelete(int first, int last)
{
    m_bResultsConfirmed = false;
    return DeleteRecords(first, last);
}

void PartialFactorTable::DeleteResults()
{
    DeleteAllResults(m_doc);
    m_bResultsConfirmed = false;
}

bool PartialFactorTable::CheckField(int rec, int field, bool show)
{
    // Records up to the number of standard sets are skipped, which relies on the standard sets
    // coming first within the family. The unique name is written back to the field, where SaveRec
    // reads it.
    if (field == FieldOf(Column::Name) && rec > Model().NumStandardPartialFactorSets(Family())) {
        const int index = SetIndex(rec);
        SetFieldValue(field, MakeNameUnique(FieldText(field), index >= 0 ? index : -1));
    }
    SetCellStates(rec);
    // The value is judged before the results: a refused factor must not lead to a question about
    // deleting them.
    if (!FactorAccepted(field, show))
        return false;
    return ResultsMayGo(show);
}

bool PartialFactorTable::FactorAccepted(int field, bool show)
{
    const Column& column = m_columns[static_cast<size_t>(field - 1)];
    const bool effects = column.kind == Column::EffectsFactor;
    if ((effects && FieldInt(FieldOf(Column::EffectsUse)) != 1) || (!effects && column.kind != Column::Factor))
        return true;
    // A zero factor is a real one (a favourable action left out) where a load
    // factor multiplies; a factor that divides, one on a soil property or an
    // earth pressure coefficient, and the factor on effects, cannot be 0.
    const bool divides = !effects && FieldInt(ApplicationField(column.type)) == 1;
    // Exact zeros are caught ahead of the range check so that they get their own message. A zero
    // load factor set to Multiply passes both tests and goes on to the limits.
    if (FieldFloat(field) == 0.0f && effects)
        return RefuseField(field, "The factor on effects of actions cannot be 0.", show) != 0;
    if (FieldFloat(field) == 0.0f && divides)
        return RefuseField(field, "A factor that divides cannot be 0: enter a value above 0 or choose \"Multiply\".", show) != 0;
    // The limits depend on whether the factor divides, so changing an application combo changes
    // what its factor cells accept. ValidateRec checks every field again and so covers factors
    // entered before such a change.
    const FieldRule::Limits& l =
        (effects ? FieldRules::PartialFactor : FieldRules::PartialFactorRule(FactorParam::Category(column.type), divides)).limits;
    return RangeCheck(FieldFloat(field), field, l.min, l.lowWarn, l.highWarn, l.max, show) != 0;
}

int PartialFactorTable::ApplicationField(FactorType type) const
{
    switch (FactorParam::Category(type)) {
    case Pelix::VekGlobal::FactorCategory::Load:
        return FieldOf(Column::LoadApplication);
    case Pelix::VekGlobal::FactorCategory::Soil:
        return FieldOf(Column::SoilApplication);
    case Pelix::VekGlobal::FactorCategory::K:
        return FieldOf(Column::KApplication);
    case Pelix::VekGlobal::FactorCategory::Unused:
        break;
    }
    return 0;
}

int PartialFactorTable::ValidateField(int rec, int field)
{
    // The effects factor may stay blank; SaveRec then keeps the stored value.
    if (field != FieldOf(Column::EffectsFactor) && StringCheck(field, 1) == 0)
        return 0;
    return CheckField(rec, field, true) ? 1 : 0;
}

// Outside a paste the checks run silently, so with results present the record passes only if the
// user has already agreed during this edit.
int PartialFactorTable::ValidateRec(int rec)
{
    // Blank cells are looked for in the whole record first, so that an incomplete one is refused
    // before anything is asked about results.
    for (int field = 1; field <= FieldCount(); ++field)
        if (field != FieldOf(Column::EffectsFactor) && StringCheck(field, 0) == 0)
            return 0;
    // A paste asks here, once, before results go.
    for (int field = 1; field <= FieldCount(); ++field)
        if (!CheckField(rec, field, IsPasting()))
            return 0;
    return 1;
}

int PartialFactorTable::ValidateMove(int kind, int rec)
{
    if (kind == RecAppend)
        return ResultsMayGo(true) ? 1 : 0;
    if (kind == RecInsert)
        return Refuse("New partial factor sets are added at the end of the table.", true);
    if (SetIndex(rec) < 0 || IsStandardRecord(rec))
        return Refuse("Standard partial factor sets cannot be moved or deleted.", true);
    return ResultsMayGo(true) ? 1 : 0;
}

void PartialFactorTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    KervData& model = Model();
    const int index = SetIndex(rec);
    // No set stands behind this record, so no field is stored and no results go.
    if (index < 0) {
        model.RecreateResultSetToPFSetMap();
        return;
    }
    // Runs ahead of the standard-set branch, so changing only the use in analysis costs the
    // results as well.
    DeleteResults();
    for (int r = 1; r <= rec; ++r)
        model.m_factorSets[static_cast<size_t>(SetIndex(r))].m_bEffectsFactorAvailable = Family() == 1;
    VekPartialFactorSet& set = model.m_factorSets[static_cast<size_t>(index)];
    auto divide = [&](int field) { return FieldInt(field) == 1 ? Divide : Multiply; };
    // A standard set keeps everything but its use in analysis.
    if (IsStandardRecord(rec)) {
        set.m_bUseInAnalysis = FieldInt(FieldOf(Column::Use)) == 1;
        model.RecreateResultSetToPFSetMap();
        MarkModified();
        return;
    }
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const int field = static_cast<int>(i) + 1;
        switch (m_columns[i].kind) {
        case Column::Name:
            set.SetName(IsPasting() ? MakeNameUnique(FieldText(field), index) : FieldText(field));
            break;
        case Column::Use:
            set.m_bUseInAnalysis = FieldInt(field) == 1;
            break;
        case Column::LoadApplication:
            set.m_nLoadApplication = divide(field);
            break;
        case Column::SoilApplication:
            set.m_nSoilApplication = divide(field);
            break;
        case Column::KApplication:
            set.m_nKApplication = divide(field);
            break;
        case Column::Factor:
            set.SetFactor(m_columns[i].type, FieldFloat(field));
            break;
        case Column::EffectsUse:
            if (set.m_bEffectsFactorAvailable)
                set.m_bEffectsFactorUsed = FieldInt(field) == 1;
            break;
        case Column::EffectsFactor:
            // A blank cell keeps the stored factor instead of overwriting it with the number read
            // from an empty field.
            if (set.m_bEffectsFactorAvailable && !IsBlank(field))
                set.m_dEffectsFactor = FieldFloat(field);
            break;
        }
    }
    // Has to follow the loop, as it depends on the name just stored.
    set.m_bUserDefined = !model.IsStandardPartialFactorSet(set.Name());
    model.RecreateResultSetToPFSetMap();
    MarkModified();
}

void PartialFactorTable::ChangeRecs(int kind, int first, int last, int count)
{
    KervData& model = Model();
    DeleteResults();
    if (kind == RecDelete) {
        // By position: the records first..last, never other sets that share a name.
        for (int rec = last; rec >= first; --rec) {
            // Each erase renumbers the records after it, hence the run from last to first: for
            // records 2 to 3, erasing 2 first would turn the old 3 into 2, and the next pass would
            // hit the old 4.
            const int index = SetIndex(rec);
            if (index >= 0)
                model.m_factorSets.erase(model.m_factorSets.begin() + index);
        }
    } else if (kind == RecAppend) {
        // New sets go to the end of the list, so existing records keep their numbers. Factors
        // start at 1.0, which has no effect whether it multiplies or divides.
        VekPartialFactorSet set;
        set.m_nType = Family();
        set.m_bUserDefined = true;
        set.m_dFactors.fill(1.0);
        model.m_factorSets.insert(model.m_factorSets.end(), static_cast<size_t>(count), set);
    }
    model.RecreateResultSetToPFSetMap();
    MarkModified();
}

KervInputTable::UpdateAction PartialFactorTable::DoUpdateTableView(long hint)
{
    return RebuildFor(hint, {UpdateHint::UnitsChanged, UpdateHint::AnalysisDone, UpdateHint::ResultsInvalidated,
                             UpdateHint::PreferencesChanged});
}
