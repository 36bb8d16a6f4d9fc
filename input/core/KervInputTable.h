#pragma once

#include "platform/gui/core/RecordTable.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <vector>

class CKervDoc;
class KervData;
struct FieldRule;
class QObject;
namespace Pelix::Data {
class CUnit;
class VekKervStage;
}

// Asks through the document's UI services.
class DocTablePrompter : public Pelix::ITablePrompter
{
public:
    explicit DocTablePrompter(CKervDoc& doc) : m_doc(doc) {}
    Answer Ask(const QString& text, Buttons buttons) override;

private:
    CKervDoc& m_doc;
};

// A record table of the document's model: unit conversion, the current stage,
// update hints and the rule that most tables edit only while no results exist.
class KervInputTable : public Pelix::RecordTable
{
public:
    enum class UpdateAction { Ignore, Rebuild, Close };

    explicit KervInputTable(CKervDoc& doc);

    // What the table does on an update hint of the document.
    virtual UpdateAction DoUpdateTableView(long hint) = 0;
    // The table's help topic (F1); 0 for none.
    virtual int HelpTopic() const { return 0; }
    // The view that shows the table: it is the sender of the table's own hints.
    void SetSender(QObject* view) { m_pSender = view; }
    CKervDoc& Document() { return m_doc; }
    // A table locked by the model's results says so and how to unlock it.
    QString ReadOnlyNote() const override;
    // The stage shown: rows typed for one stage are not kept for another.
    QString RecordsOwner() const override;
    // Rebuild when the hint is one of hints, else ignore it.
    static UpdateAction RebuildFor(long hint, std::initializer_list<long> hints);
    // Why a stage column that takes first up to the model's last stage refuses
    // stage (as the table tells it, without the column); empty when it takes it.
    static QString StageRefusal(const KervData& model, int stage, int first);

protected:
    KervData& Model();
    const KervData& Model() const;
    Pelix::Data::VekKervStage& CurrentStage();
    const Pelix::Data::CUnit& Units() const;
    // Factor from a stored to a shown value of the dimension.
    double D(int dimension) const;
    // The unit text in brackets ("[m]") or without.
    QString Label(int dimension) const;
    QString BareLabel(int dimension) const;
    // A number column of a value with a unit, shown per stored by conversion:
    // two decimals, and more where the unit is coarse, so that every unit
    // shows the value to resolution (stored units) or finer.
    int AddUnitField(int width, double resolution, double conversion, const QString& tooltip);
    // "None", then every material's name in order.
    QStringList MaterialEntries() const;
    bool NoResults() const;
    // A shown length as a stored level, rounded to single precision.
    double StoredLength(float shown) const;
    // The range check of the field's cell by the field's rule (in the model's units).
    bool RuleAccepts(int field, const FieldRule& rule, bool show);
    // A stage number in the field (blank passes) names a stage from first up
    // to the model's last stage; refused with that range otherwise.
    bool StageAccepted(int field, int first, bool show);
    // A name in the field keeps NameRule; refused with the reason otherwise.
    bool NameAccepted(int field, bool show);
    // Every view, then the explorer; the table's view is the sender when fromTable.
    void Broadcast(long hint, bool fromTable);
    // A paste stored whole or not at all: when a record of the block is
    // refused (told by the paste, naming its column), the model and its
    // modified flag are as before the paste, the other views are told by
    // hint and the table shows the model again.
    bool PasteWhole(const QString& text, int rec, int field, long hint);
    // The check of what a paste stored, as a whole: false (the refusal told)
    // takes the paste back as a refused record does.
    virtual bool PastedWholeAccepted() { return true; }
    void MarkModified();

    CKervDoc& m_doc;

private:
    DocTablePrompter m_prompter;
    QObject* m_pSender = nullptr;
};

// A record change of a model list: deletes records first..last, appends or
// inserts (before first) count copies of fresh; other kinds change nothing.
template <class T>
void ChangeRecords(std::vector<T>& list, int kind, int first, int last, int count, const T& fresh = T())
{
    const auto at = [&](int record) {
        return list.begin() + std::clamp<long>(record - 1, 0, static_cast<long>(list.size()));
    };
    if (kind == Pelix::RecDelete)
        list.erase(at(first), at(last + 1));
    else if (kind == Pelix::RecAppend)
        list.insert(list.end(), static_cast<size_t>(count), fresh);
    else if (kind == Pelix::RecInsert)
        list.insert(at(first), static_cast<size_t>(count), fresh);
}

// Whether level lies clearly above other, both shown in a length unit of
// shownPerMetre to the metre: levels closer than Pelix::kLevelTolerance are one.
bool IsLevelAbove(float level, float other, double shownPerMetre);
