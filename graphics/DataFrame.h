#pragma once

#include "graphics/core/ProblemRange.h"
#include "platform/gui/core/CommandMap.h"

#include <QWidget>

class CKervDoc;
class DataStatusPane;
class GraphicsData;
class IInputDialogs;

// The frame of the "Data Entry View": the status pane above the
// GraphicsData, the input-mode commands (node levels, wall, soil zones),
// the problem range and snap interval, and the strata switch.
class DataFrame : public QWidget, public Pelix::ICommandTarget
{
    Q_OBJECT
    // F1 asks the view for its help topic (see Pelix::Help).
    Q_PROPERTY(int helpTopic READ HelpTopic)
public:
    explicit DataFrame(CKervDoc& doc, QWidget* parent = nullptr);

    GraphicsData& View() { return *m_pView; }
    DataStatusPane& Pane() { return *m_pPane; }
    Pelix::CommandMap& Commands() override { return m_commands; }
    ProblemRange& Range() { return m_range; }

    void OnNodeLevelsMode();
    void OnWallMode();
    void OnSoilZonesMode();
    // "Problem range & snap interval" with the view's levels; dialogs null: the real dialog.
    void OnProblemRange(IInputDialogs* dialogs = nullptr);
    void OnToggleStrata();
    // The help topic of the document's graphical input mode.
    int HelpTopic() const;

private:
    void SetMode(int mode);
    // A mode command: the mode, then the main frame's handler of the command.
    void RunModeCommand(int id, int mode);

    CKervDoc& m_doc;
    ProblemRange m_range;
    DataStatusPane* m_pPane;
    GraphicsData* m_pView;
    Pelix::CommandMap m_commands;
};
