/*
 * Manages one list of curves in the document's integral bridge data, chosen at construction,
 * behind a row of tabs. Edits go to a separate copy of the current curve; StoreEditedCurve writes
 * it back, and SelectCurve replaces it with a list entry, so changes not stored by then are lost.
 * Copying or deleting a curve deletes the results first, and deleting also renumbers the
 * materials' curve choices.
 */
#include "input/core/CurveEditor.h"

#include "app/KervDoc.h"
#include "input/core/ResultsDeletion.h"

#include <algorithm>

using Pelix::Data::VekCurve;

CurveEditor::CurveEditor(CKervDoc& doc, bool kdCurves) : m_doc(doc), m_bKdCurves(kdCurves) {}

std::vector<VekCurve>& CurveEditor::Curves()
{
    auto& data = m_doc.ModelData().m_integralBridgeData;
    return m_bKdCurves ? data.m_vKpCurves : data.m_vStiffnessCurves;
}

void CurveEditor::Broadcast(long hint)
{
    m_doc.UpdateViewsAndGateway(nullptr, hint);
}

void CurveEditor::AddCurve()
{
    m_editCurve = VekCurve();
    const int number = static_cast<int>(Curves().size()) + 1;
    m_editCurve.SetName(QString(m_bKdCurves ? "Kp Curve %1" : "Stiffness Curve %1").arg(number));
    Curves().push_back(m_editCurve);
    m_doc.SetModifiedFlag(true);
}

QStringList CurveEditor::FillCurveTabs()
{
    if (Curves().empty())
        AddCurve();
    QStringList tabs;
    for (const VekCurve& curve : Curves())
        tabs << curve.Name();
    // The index of this last tab equals the number of curves, which is how OnTabClick recognises
    // it.
    return tabs << QStringLiteral("Add Curve");
}

void CurveEditor::SelectCurve(int index)
{
    if (Curves().empty())
        AddCurve();
    // The list holds at least one curve here, so the upper bound is never below 0. DeleteCurve
    // relies on the clamp when it passes -1.
    m_nCurrentCurve = std::clamp(index, 0, static_cast<int>(Curves().size()) - 1);
    m_editCurve = Curves()[static_cast<size_t>(m_nCurrentCurve)];
}

void CurveEditor::StoreEditedCurve()
{
    if (m_nCurrentCurve >= 0 && m_nCurrentCurve < static_cast<int>(Curves().size()))
        Curves()[static_cast<size_t>(m_nCurrentCurve)] = m_editCurve;
}

void CurveEditor::OnTabClick(int index)
{
    // Only the "Add Curve" tab changes the model (and marks the document).
    if (index >= static_cast<int>(Curves().size()))
        AddCurve();
    // With 3 curves the last tab has index 3, and after AddCurve that is the index of the new
    // curve.
    SelectCurve(index);
    Broadcast(UpdateHint::StiffnessCurvesChanged);
}

bool CurveEditor::OnTabRightClick(int index)
{
    if (index < 0 || index >= static_cast<int>(Curves().size()))
        return false;
    if (index != m_nCurrentCurve)
        SelectCurve(index);
    return true;
}

bool CurveEditor::RenameCurve(const QString& name)
{
    if (name == m_editCurve.Name())
        return false;
    m_editCurve.SetName(name);
    StoreEditedCurve();
    Broadcast(m_bKdCurves ? UpdateHint::KdCurvesChanged : UpdateHint::StiffnessCurvesChanged);
    m_doc.SetModifiedFlag(true);
    return true;
}

bool CurveEditor::ConfirmAndDeleteResults()
{
    const QString question = ResultsDeletionQuestion(m_doc.ModelData());
    // With an empty question nothing is asked, but the deletion below still runs.
    if (!question.isEmpty() &&
        m_doc.UI().MessageBox(question, IKervDocUIServices::Buttons::OkCancel, IKervDocUIServices::Icon::Question,
                              IKervDocUIServices::Answer::Ok) == IKervDocUIServices::Answer::Cancel)
        return false;
    DeleteAllResults(m_doc);
    return true;
}

bool CurveEditor::CopyCurve()
{
    if (!ConfirmAndDeleteResults())
        return false;
    // Only the edited copy takes the new name; the entry it came from keeps its own.
    m_editCurve.SetName("Copy of " + m_editCurve.Name());
    Curves().push_back(m_editCurve);
    SelectCurve(static_cast<int>(Curves().size()) - 1);
    m_doc.SetModifiedFlag(true);
    Broadcast(UpdateHint::StiffnessCurvesChanged);
    return true;
}

bool CurveEditor::DeleteCurve()
{
    if (!ConfirmAndDeleteResults())
        return false;
    const int removed = m_nCurrentCurve;
    Curves().erase(Curves().begin() + removed);
    // Choices: 0 and 1 name no curve, n >= 2 curve n - 2.
    const int removedChoice = removed + 2;
    // Removing the curve at index 1 gives removedChoice 3: a material with 3 falls back to 1, a 4
    // becomes 3 to follow its curve, and a 2 stays.
    for (auto& material : m_doc.ModelData().m_materials) {
        int& choice = m_bKdCurves ? material.m_nIBKdCurve : material.m_nIBStiffnessCurve;
        if (choice == removedChoice)
            choice = 1;
        else if (choice > removedChoice)
            --choice;
    }
    m_editCurve = VekCurve();
    // Called for its side effect: when the last curve is gone it adds a new one to select.
    FillCurveTabs();
    SelectCurve(removed - 1);
    m_doc.SetModifiedFlag(true);
    Broadcast(m_bKdCurves ? UpdateHint::KdCurvesChanged : UpdateHint::StiffnessCurvesChanged);
    return true;
}
