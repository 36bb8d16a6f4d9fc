#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CKervDoc;
class KervData;
class QObject;

// The kinds of stage data under a stage of the "Stage Operations" tree, by item data.
namespace StageTreeItem {
enum : int {
    Surcharges = 1000,
    Struts = 2000,
    SoilZones = 3000,
    Water = 4000,
    Wall = 5000,
    AnalysisMethod = 6000,
    Convergence = 7000,
    Mefp = 8000,
    SpringLengths = 8100,
    IntegralBridge = 9000,
    SeismicMaterials = 9100,
};
}

// One item of the tree: a stage (item data: its index) or a kind of its data
// (item data: the StageTreeItem code), marked when it changed against the
// previous stage.
struct StageTreeNode
{
    int m_nData = 0;
    QString m_sText;
    bool m_bChanged = false;
    std::vector<StageTreeNode> m_children;
};

// The editor of a kind of stage data: a command, or a view by its title.
struct StageEditor
{
    int m_nCommand = 0;
    QString m_sView;
};

// The logic of the "Stage Operations" view: the tree of stages and their
// data, making a stage current and opening an editor, resetting a kind of a
// stage's data to the previous stage's, adding, deleting and renaming
// stages. Stage references of struts, surcharges and wall loads follow the
// stages. Nothing is deleted before the user confirmed and the input is valid.
class StageOperations
{
public:
    // Asks for a new stage's title and the stage it follows; false when cancelled.
    using TitleAsker = std::function<bool(QString& title, int& preceding)>;
    // Opens an editor (the view runs the command or opens the view).
    using EditorOpener = std::function<void(const StageEditor&)>;

    // sender: the view that broadcasts the changes (may be null).
    explicit StageOperations(CKervDoc& doc, QObject* sender = nullptr);

    void SetEditorOpener(EditorOpener opener) { m_openEditor = std::move(opener); }

    std::vector<StageTreeNode> Tree() const;
    // "Change this stage" and "No change" are enabled for a selected kind of
    // data (item data 1000 or more); data below 0 means no selection.
    static bool ItemButtonsEnabled(int selectedData) { return selectedData >= 1000; }
    static StageEditor EditorFor(int code);

    // A double click on a stage (code 0) or on a kind of its data: the
    // stage becomes current and, for a kind, its editor opens.
    void OpenStage(int stage, int code);
    // "Change this stage": a selected kind of data (code 1000 or more) opens
    // as OpenStage does; the stage selection is broadcast in any case except
    // for a selected stage (code below 1000 with a stage), which does nothing.
    void ChangeStage(std::optional<int> stage, int code);
    // "No change": resets the kind of the stage's data to the previous stage's.
    void NoChange(int stage, int code);
    // "Add stage"; true when a stage was added.
    bool AddStage(const TitleAsker& askTitle);
    // "Delete stage"; true when the stage was deleted. The question names the
    // struts, surcharges and wall loads the stage installs, which lose their
    // installation stage with it.
    bool DeleteStage(int stage);
    // An edited stage label: the item's new text (with the "Stage %d:" prefix),
    // or nothing when the edit is refused.
    std::optional<QString> RenameStage(int stage, const QString& text);

    // The stage references of struts, surcharges and wall loads after a
    // stage was inserted at index inserted (those at it or later move up).
    static void ShiftStageReferencesForInsert(KervData& model, int inserted);
    // ... and after the stage at index deleted was removed: later ones move
    // down; an installation in it becomes -1 (none); a removal in it moves to
    // the stage now at that place, or -1 when no stage follows.
    static void ShiftStageReferencesForDelete(KervData& model, int deleted);
    // A copy of stage preceding, named title, inserted after it with no wall
    // relaxation; stage references follow (ShiftStageReferencesForInsert) when
    // it is not the last stage. The new stage's index.
    static int InsertStageCopy(KervData& model, int preceding, const QString& title);
    // Removes the stage (later ones move down), stage references following
    // (ShiftStageReferencesForDelete); a shown stage at or after it moves back
    // one, stage 0 staying. True when the shown stage moved.
    static bool RemoveStage(CKervDoc& doc, int stage);
    // Why an edit of stage (named name) is refused when the model has own
    // stages once its results are gone: the integral-bridge analysis added it,
    // and deleting the results took it away. Empty for a stage of the model.
    static QString AddedStageRefusal(int stage, const QString& name, int own);

private:
    // Shows the stage (after the question about records typed); false when it stays.
    bool SelectStage(int stage);
    void BroadcastStageSelected();
    bool ConfirmResultsDeletion();
    // Refuses, telling the user, an edit of a stage that deleting the results
    // took away (AddedStageRefusal); the stage list shown follows. True when refused.
    bool RefuseAddedStage(int stage, const QString& name);
    // Refuses, telling the user, a stage name that NameRule refuses. True when refused.
    bool RefuseName(const QString& name);
    // "Delete stage %d?" with what loses its installation stage.
    QString DeleteStageQuestion(int stage) const;

    CKervDoc& m_doc;
    QObject* m_pSender;
    EditorOpener m_openEditor;
};
