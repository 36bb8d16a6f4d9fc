#pragma once

#include "input/core/StageOperations.h"

#include <QDialog>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "New Stage Title": the new stage's title and the stage it follows.
class StageView : public QDialog
{
    Q_OBJECT

public:
    StageView(int preceding, QWidget* parent = nullptr);

    QString Title() const;
    // The preceding stage entered (-1 when the field is empty).
    int Preceding() const;
    QLineEdit& TitleEdit() { return *m_pTitle; }
    QLineEdit& PrecedingEdit() { return *m_pPreceding; }

private:
    QLineEdit* m_pTitle;
    QLineEdit* m_pPreceding;
};

// The "Stage Operations" view: the stages with their kinds of data, marked
// where they changed against the previous stage; binds StageOperations.
class StageTreeDlg : public QWidget
{
    Q_OBJECT

public:
    explicit StageTreeDlg(CKervDoc& doc, QWidget* parent = nullptr);

    QTreeWidget& Tree() { return *m_pTree; }
    // The dialog that asks a new stage's title (tests replace it).
    void SetTitleAsker(StageOperations::TitleAsker asker) { m_askTitle = std::move(asker); }

    void OnNoChange();
    void OnChangeStage();
    void OnAddStage();
    void OnDeleteStage();

private:
    void FillTree();
    void OnUpdate(QObject* sender, long hint);
    void OnSelChanged();
    void OnTreeDblClk(QTreeWidgetItem* item);
    void OnItemChanged(QTreeWidgetItem* item);
    // The selected item's stage and item data (the stage's own index for a stage).
    bool Selection(int& stage, int& data) const;
    void OpenEditor(const StageEditor& editor);

    CKervDoc& m_doc;
    StageOperations m_operations;
    StageOperations::TitleAsker m_askTitle;
    QTreeWidget* m_pTree;
    QPushButton* m_pNoChange;
    QPushButton* m_pChangeStage;
    bool m_bFilling = false;
};
