#pragma once

#include "platform/gui/core/CommandMap.h"

#include <QWidget>

class CKervDoc;
class DataStatusPane;
class IInputDialogs;
class TolvanGraphicsData;

// The frame of the "Graphical input" view: the status pane (level under
// the mouse, picked level) with the view's edit-mode commands beside it,
// above the TolvanGraphicsData. m_nEditMode is the view's edit mode (the
// main frame sets it after opening the view).
class TolvanDataFrame : public QWidget, public Pelix::ICommandTarget
{
    Q_OBJECT
    Q_PROPERTY(int m_nEditMode READ EditMode WRITE SetEditMode)
public:
    // dialogs: the view's dialogs (the program's own when null).
    explicit TolvanDataFrame(CKervDoc& doc, IInputDialogs* dialogs = nullptr, QWidget* parent = nullptr);

    TolvanGraphicsData& View() { return *m_pView; }
    DataStatusPane& Pane() { return *m_pPane; }
    Pelix::CommandMap& Commands() override;
    int EditMode() const;
    void SetEditMode(int mode);
    QSize sizeHint() const override { return {720, 820}; }

private:
    void ShowPane();

    DataStatusPane* m_pPane;
    TolvanGraphicsData* m_pView;
};
