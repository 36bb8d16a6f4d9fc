#pragma once

#include "platform/data/VekCurve.h"

#include <QStringList>

#include <vector>

class CKervDoc;

// The curve editor's model of one family of curves (K*d or stiffness): the
// list, the current curve and its edited copy, and the tab operations (add,
// select, rename, copy, delete). Materials choose a curve by number: 0 and 1
// name none, n >= 2 curve n - 2.
class CurveEditor
{
public:
    CurveEditor(CKervDoc& doc, bool kdCurves);

    bool IsKdFamily() const { return m_bKdCurves; }
    CKervDoc& Document() { return m_doc; }
    std::vector<Pelix::Data::VekCurve>& Curves();
    int CurrentCurve() const { return m_nCurrentCurve; }
    Pelix::Data::VekCurve& EditCurve() { return m_editCurve; }

    // The tab titles: one per curve (a first curve is added to an empty list), then "Add Curve".
    QStringList FillCurveTabs();
    // Makes curve index current and its copy the edited curve (index kept in the list).
    void SelectCurve(int index);
    // Writes the edited curve back into the list.
    void StoreEditedCurve();
    // A click on tab index: the "Add Curve" tab adds a curve first.
    void OnTabClick(int index);
    // A right click on tab index: that curve becomes current, so that the
    // page edits (rename, copy, delete) act on it; false for no curve's tab.
    bool OnTabRightClick(int index);
    // False (nothing done) when the name is the curve's own.
    bool RenameCurve(const QString& name);
    // Copy and delete ask first when results exist; false when the user cancelled.
    bool CopyCurve();
    bool DeleteCurve();

private:
    void AddCurve();
    bool ConfirmAndDeleteResults();
    void Broadcast(long hint);

    CKervDoc& m_doc;
    bool m_bKdCurves;
    int m_nCurrentCurve = 0;
    Pelix::Data::VekCurve m_editCurve;
};
