#pragma once

#include "input/core/CurveEditor.h"
#include "platform/gui/core/CommandMap.h"

#include <QDialog>
#include <QWidget>

#include <memory>

class CKervDoc;
class CGraphDataTable;
class InputTableView;
class QLineEdit;
class QTabBar;

// "Page Edit Options": rename, copy or delete the current curve. The result
// is the button's id (Apply 1290, Undo 6023, Copy Curve 1292, Delete Curve
// 1293), Accepted for Enter and Rejected for Escape.
class CCurveTabDlg : public QDialog
{
    Q_OBJECT

public:
    enum Result { Apply = 1290, Undo = 6023, CopyCurve = 1292, DeleteCurve = 1293 };
    CCurveTabDlg(const QString& pageTitle, QWidget* parent = nullptr);
    QString PageTitle() const;

private:
    QLineEdit* m_title;
};

// The curve editor of one family (K*d or stiffness curves): curve tabs with
// a last "Add Curve" tab over the point table and the curve graph; a right
// click on a tab opens "Page Edit Options".
class CGraphFrame : public QWidget, public Pelix::ICommandTarget
{
    Q_OBJECT

public:
    CGraphFrame(CKervDoc& doc, bool kdCurves, QWidget* parent = nullptr);
    // The graph pane beside the point table, made by the program's graphics
    // views when they are registered (none: the table alone).
    using GraphFactory = QWidget* (*)(CGraphFrame& frame);
    static void SetGraphFactory(GraphFactory factory);
    ~CGraphFrame() override;

    CurveEditor& Editor() { return m_editor; }
    InputTableView& TableView() { return *m_tableView; }
    QTabBar& Tabs() { return *m_tabs; }
    // The edit commands go to the point table.
    Pelix::CommandMap& Commands() override;
    // Acts on a "Page Edit Options" result (rename with the title for Accepted and Apply).
    void ApplyPageEdit(int result, const QString& title);
    // The graph pane; null without a graph factory.
    QWidget* Graph() const { return m_plot; }

signals:
    // The edited curve changed (its points, or another curve chosen).
    void CurveChanged();

private:
    void FillCurveTabs();
    void OnTabClicked(int index);
    void OnTabMenu(const QPoint& position);
    void ShowCurrentCurve();

    CurveEditor m_editor;
    QTabBar* m_tabs;
    InputTableView* m_tableView;
    CGraphDataTable* m_table;
    QWidget* m_plot = nullptr;
};
