/*
 * Shows the input plot of a document and turns mouse events into calls on an editor, which holds
 * the edit mode and does the changes. Positions are converted from device to world coordinates
 * before the editor sees them, together with whether they lie in the plot area. After an event the
 * view sets the cursor from the editor's capture flag, signals the pane and redraws. Presses the
 * editor does not take go to the CPlot base.
 */
#include "graphics/TolvanGraphicsData.h"

#include "app/KervDoc.h"
#include "graphics/GraphicsCommands.h"
#include "input/InputDialogs.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/PlotMapping.h"

#include <QKeyEvent>
#include <QMouseEvent>

using namespace Pelix;

TolvanGraphicsData::TolvanGraphicsData(CKervDoc& doc, IInputDialogs* dialogs, QWidget* parent)
    : CPlot(parent), m_doc(doc), m_plot(doc)
{
    // The editor keeps working with the dialogs it is given, so the fallback must exist before the
    // editor is built. It is declared before the editor in the class and is therefore destroyed
    // after it.
    if (!dialogs) {
        m_ownDialogs = std::make_unique<QtInputDialogs>(this);
        dialogs = m_ownDialogs.get();
    }
    m_pEditor = std::make_unique<TolvanInputEditor>(doc, m_plot, *dialogs, this);
    SetPlot(&m_plot);
    setFocusPolicy(Qt::StrongFocus);
    DefineCommands();
    // With this view as context object, Qt drops the connection when the view is destroyed, so the
    // lambda cannot run on a dead view.
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this,
            [this](QObject* sender, long hint, QObject*) { OnUpdate(sender, hint); });
}

TolvanGraphicsData::~TolvanGraphicsData() = default;

Data::CTitles TolvanGraphicsData::JobTitles() const { return m_doc.ModelData().Titles(); }

// Water pressures are drawn in Water mode only, so a mode change must pass through here and not
// just set the editor's field.
void TolvanGraphicsData::SetEditMode(int mode)
{
    m_pEditor->m_nEditMode = static_cast<TolvanInputEditMode>(mode);
    m_plot.m_bShowWaterPressures = m_pEditor->m_nEditMode == TolvanInputEditMode::Water;
    update();
}

void TolvanGraphicsData::OnActivateView(bool active)
{
    m_pEditor->OnActivateView(active);
    unsetCursor();
}

// An update this view sent itself is skipped; its mouse handlers and commands request their own
// redraw.
void TolvanGraphicsData::OnUpdate(QObject* sender, long)
{
    if (sender != this)
        update();
}

void TolvanGraphicsData::ToggleMode(int id, TolvanInputEditMode mode)
{
    m_commands.On(id, [this, mode] {
        m_pEditor->ToggleMode(mode);
        // The editor decides which mode results from the toggle. Passing that mode through
        // SetEditMode brings the water pressure flag into line and redraws.
        SetEditMode(EditMode());
    }, [this, mode](CCmdUI& ui) {
        // Dig/fill is offered only after stage 0 where both sides have ground.
        if (mode == TolvanInputEditMode::DigFill) {
            ui.Enable(m_pEditor->CanDigFill());
            // In stage 0 the check mark stays off whatever mode the editor holds.
            if (m_doc.m_nCurrentStage == 0) {
                ui.SetCheck(false);
                return;
            }
        }
        ui.SetCheck(m_pEditor->m_nEditMode == mode);
    });
}

void TolvanGraphicsData::DefineCommands()
{
    ToggleMode(ID_GRAPHICAL_SOIL_ZONES, TolvanInputEditMode::SoilZones);
    ToggleMode(ID_GRAPHICAL_WATER, TolvanInputEditMode::Water);
    ToggleMode(ID_GRAPHICAL_STRUTS, TolvanInputEditMode::Struts);
    ToggleMode(ID_GRAPHICAL_SURCHARGES, TolvanInputEditMode::Surcharges);
    ToggleMode(ID_DIG_FILL, TolvanInputEditMode::DigFill);
    m_commands.On(ID_PROBLEM_RANGE, [this] {
        m_pEditor->OnProblemRange();
        update();
    });
    AddPlotBaseCommands(m_commands, *this);
}

QPointF TolvanGraphicsData::World(QPointF device) const { return m_plot.PointtoXY(device); }

bool TolvanGraphicsData::InPlot(QPointF device) const { return PlotHit::InPlotArea(m_plot.Mapping(), device); }

void TolvanGraphicsData::AfterMouseEvent()
{
    if (m_pEditor->m_bCaptured)
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
    emit PaneChanged();
    update();
}

void TolvanGraphicsData::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // Left presses reach the editor only while an edit mode is on; right presses reach it in every
    // mode.
    if (event->button() == Qt::LeftButton && m_pEditor->m_nEditMode != TolvanInputEditMode::None) {
        m_pEditor->OnLButtonDown(World(at), InPlot(at), event->modifiers().testFlag(Qt::ShiftModifier));
        AfterMouseEvent();
    } else if (event->button() == Qt::RightButton) {
        m_pEditor->OnRButtonDown(World(at), InPlot(at));
        AfterMouseEvent();
        setFocus();
    } else {
        CPlot::mousePressEvent(event);
        update();
    }
}

void TolvanGraphicsData::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // Read before the editor handles the move: if the editor ends its capture during this call,
    // the last drag step is still redrawn.
    const bool dragging = m_pEditor->m_bCaptured && (event->buttons() & Qt::LeftButton);
    m_pEditor->OnMouseMove(World(at), InPlot(at), event->buttons().testFlag(Qt::LeftButton),
                           event->modifiers().testFlag(Qt::ShiftModifier));
    CPlot::mouseMoveEvent(event);
    if (dragging || m_plot.m_rubber)
        update();
    if (m_pEditor->m_bCaptured)
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
    emit PaneChanged();
}

void TolvanGraphicsData::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CPlot::mouseReleaseEvent(event);
        return;
    }
    const QPointF at = event->position();
    m_pEditor->OnLButtonUp(World(at), InPlot(at));
    AfterMouseEvent();
    setFocus();
}

// Accepting the event keeps key presses from travelling on to the parent widget.
void TolvanGraphicsData::keyPressEvent(QKeyEvent* event) { event->accept(); }

bool TolvanGraphicsData::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        OnActivateView(event->type() == QEvent::WindowActivate);
    return CPlot::event(event);
}
