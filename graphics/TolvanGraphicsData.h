#pragma once

#include "graphics/core/TolvanGraphicsDataPlot.h"
#include "graphics/core/TolvanInputEditor.h"
#include "platform/gui/CPlot.h"
#include "platform/gui/core/CommandMap.h"

#include <memory>

class CKervDoc;
class IInputDialogs;

// The "Graphical input" view: the TolvanGraphicsDataPlot of a document on
// screen, edited with the mouse through its TolvanInputEditor by the edit
// mode that its commands toggle. Its dialogs run through IInputDialogs (the
// program's own unless others are given).
class TolvanGraphicsData : public Pelix::CPlot, public Pelix::ICommandTarget
{
    Q_OBJECT
public:
    explicit TolvanGraphicsData(CKervDoc& doc, IInputDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TolvanGraphicsData() override;

    TolvanGraphicsDataPlot& Plot() { return m_plot; }
    TolvanInputEditor& Editor() { return *m_pEditor; }
    Pelix::CommandMap& Commands() override { return m_commands; }
    Pelix::Data::CTitles JobTitles() const override;

    int EditMode() const { return static_cast<int>(m_pEditor->m_nEditMode); }
    // The main frame sets the mode after opening the view.
    void SetEditMode(int mode);
    void OnActivateView(bool active);
    void OnUpdate(QObject* sender, long hint);

signals:
    // The pane's read-out (level, picked level) changed.
    void PaneChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The window's activation reaches the view as its children get it.
    bool event(QEvent* event) override;

private:
    void DefineCommands();
    void ToggleMode(int id, TolvanInputEditMode mode);
    // The world point of a device point and whether it lies in the plot area.
    QPointF World(QPointF device) const;
    bool InPlot(QPointF device) const;
    // After an edit event: cursor, pane, redraw.
    void AfterMouseEvent();

    CKervDoc& m_doc;
    TolvanGraphicsDataPlot m_plot;
    std::unique_ptr<IInputDialogs> m_ownDialogs;
    std::unique_ptr<TolvanInputEditor> m_pEditor;
    Pelix::CommandMap m_commands;
};
