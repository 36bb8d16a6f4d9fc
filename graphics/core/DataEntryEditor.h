#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class CKervDoc;
class DataEntryPlot;
class IInputDialogs;
class QObject;
namespace Pelix::Data {
class VekGroundWater;
class VekKervStage;
}

// What a mouse press in the "Data Entry View" does to the model, by the
// document's graphical input mode: insert, delete and move nodes, select
// nodes and give them an EI value or a soil zone, add, delete and edit water
// points. Works on world positions (display units), so tests drive it with
// co-ordinates and scripted dialogs.
//
// An edit changes the model only when it really changes something and its
// values are valid; only then, after the user agreed to lose existing
// results, are the results deleted. Cancel, a refused value or an edit that
// changes nothing leaves model and results as they were.
class DataEntryEditor
{
public:
    DataEntryEditor(CKervDoc& doc, DataEntryPlot& plot, IInputDialogs& dialogs);

    // The view that sends the update hints of its edits.
    void SetSender(QObject* sender) { m_pSender = sender; }
    void SetDialogs(IInputDialogs& dialogs) { m_pDialogs = &dialogs; }

    // The mouse position inside the plot (display units; x 0 at the wall, negative on the left).
    void SetMouse(double x, double level);
    double MouseX() const { return m_dMouseX; }
    double MouseLevel() const { return m_dMouseLevel; }
    float SnappedLevel() const { return m_fSnappedLevel; }

    // A left press at the mouse position (inside the plot); shift picks the
    // alternative action. In mode None nothing is edited.
    void OnLButtonDown(bool shift);
    // A right press: the editing dialog of the mode at the last mouse position.
    void OnRButtonDown();

    // Whether mouse editing is refused (automatic node generation).
    bool IsLocked() const;
    // The nearest node of the current stage to the mouse level (the upper
    // of two equally near); -1 when none is within 999 display units.
    int NearestNode() const;
    // The same over the points of a water profile.
    int NearestWaterPoint(const Pelix::Data::VekGroundWater& water) const;

    // The first and last selected node as the status line shows them.
    const QString& SelectionFromText() const { return m_sSelectionFrom; }
    const QString& SelectionToText() const { return m_sSelectionTo; }

private:
    Pelix::Data::VekKervStage& Stage();
    double Conv(int dimension) const;
    void Snap();
    // Asks before existing results go and, once agreed, deletes them all;
    // false when the user cancelled.
    bool ConfirmAndClearResults();
    // Clears the results (once agreed), then runs edit, sets the change
    // marks on the current stage, copies the kind's data into the following
    // stages up to the next one with data of its own, marks the document
    // modified and broadcasts. False, with nothing changed, when cancelled.
    bool Commit(int kind, std::initializer_list<int> marks, const std::function<void()>& edit);
    void Broadcast();
    void ClearSelection();
    int FirstSelected() const;

    void InsertNode();
    void DeleteNode();
    void SelectNode();
    void ExtendSelection();
    void AddOrDeleteWaterPoint(bool remove);
    void EditNodeLevel();
    void EditWallEI();
    void EditSoilZone();
    void EditWaterPoint();
    // Writes an edited copy of the side's water back (in level order) as one edit.
    void CommitWater(int side, Pelix::Data::VekGroundWater water);

    CKervDoc& m_doc;
    DataEntryPlot& m_plot;
    IInputDialogs* m_pDialogs;
    QObject* m_pSender = nullptr;
    double m_dMouseX = 0.0;
    double m_dMouseLevel = 0.0;
    float m_fSnappedLevel = 0.0f;
    QString m_sSelectionFrom;
    QString m_sSelectionTo;
};
