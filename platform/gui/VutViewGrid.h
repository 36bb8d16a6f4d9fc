#pragma once

#include "platform/gui/VutView.h"

#include <QPointer>
#include <QTableView>
#include <QWidget>

namespace Pelix {

class ReportGridModel;

// The grid form of a report view: the report's headings, notes and tables
// in a read-only grid, written anew from its source report on request.
class CVutViewGrid : public QTableView
{
    Q_OBJECT
public:
    explicit CVutViewGrid(QWidget* parent = nullptr);

    // The report the grid shows (not owned; may go away before the grid).
    void SetSource(CVutView* source) { m_pSource = source; }
    CVutView* Source() const { return m_pSource; }
    // Writes the source's report and shows it; empty without a source.
    void RecreateOutputView();
    const ReportGridModel& GridModel() const { return *m_pModel; }

    // Whether its frame is still an open view of the main window.
    bool IsOpen() const;

private:
    ReportGridModel* m_pModel;
    QPointer<CVutView> m_pSource;
};

// The frame of a grid view: the widget that the view's tab holds.
class CVutGridFrame : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of the view.
    explicit CVutGridFrame(CVutViewGrid* view, QWidget* parent = nullptr);

    CVutViewGrid* View() const { return m_pView; }

private:
    CVutViewGrid* m_pView;
};

} // namespace Pelix
