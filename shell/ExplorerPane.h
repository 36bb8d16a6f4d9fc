#pragma once

#include <QWidget>

class CMainFrame;
namespace Pelix {
class CTreeControlEx;
}
class QTreeWidgetItem;

// The explorer pane: the active model's modules in a tree; a double click
// runs the module's command. Items whose command is disabled are grey;
// modules that hold data are bold.
class CExplorerPane : public QWidget
{
    Q_OBJECT

public:
    explicit CExplorerPane(CMainFrame& frame, QWidget* parent = nullptr);

    void Refresh(long hint);
    Pelix::CTreeControlEx& Tree() { return *m_pTree; }

private:
    void OnDoubleClick(QTreeWidgetItem* item);

    CMainFrame& m_frame;
    Pelix::CTreeControlEx* m_pTree;
};
