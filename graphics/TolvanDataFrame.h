#pragma once

#include "platform/gui/core/CommandMap.h"

#include <QWidget>

class CKervDoc;
class QLabel;
class TolvanGraphicsData;

// The frame of the "Graphical input" view: a one-line pane with the level
// under the mouse, the picked level and the view's edit-mode commands,
// above the TolvanGraphicsData. m_nEditMode is the view's edit mode (the
// main frame sets it after opening the view).
class TolvanDataFrame : public QWidget, public Pelix::ICommandTarget
{
    Q_OBJECT
    Q_PROPERTY(int m_nEditMode READ EditMode WRITE SetEditMode)
public:
    explicit TolvanDataFrame(CKervDoc& doc, QWidget* parent = nullptr);

    TolvanGraphicsData& View() { return *m_pView; }
    Pelix::CommandMap& Commands() override;
    int EditMode() const;
    void SetEditMode(int mode);

    QLabel& LevelBox() { return *m_pLevelBox; }
    QLabel& SelectionFromBox() { return *m_pSelectionFromBox; }
    QLabel& SelectionToBox() { return *m_pSelectionToBox; }

private:
    void ShowPane();

    QLabel* m_pLevelBox;
    QLabel* m_pSelectionFromBox;
    QLabel* m_pSelectionToBox;
    TolvanGraphicsData* m_pView;
};
