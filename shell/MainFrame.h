#pragma once

#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandRegistry.h"
#include "shell/DocUIServices.h"

#include <QMainWindow>
#include <QMap>
#include <QTimer>

#include <memory>

class CKervApp;
class CKervDoc;
class QLabel;
class QMdiArea;

// The program's one top-level window: tabbed views of the open documents,
// the ribbon, the status bar, the explorer and property panes, the autosave
// timer, and the commands of the command table.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit CMainFrame(CKervApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    Pelix::ViewRegistry& Views() { return *m_pViews; }
    Pelix::CommandRegistry& Commands() { return m_commands; }
    IKervDocUIServices& DocUI() { return m_docUI; }
    CKervApp& App() { return m_app; }

    // The document of the active view, stored in m_pActiveDoc (null: none).
    CKervDoc* ActiveDoc();
    CKervDoc* m_pActiveDoc = nullptr;

    // Shows a document that was just opened or made: its first view.
    void ShowDocument(CKervDoc& doc);
    // Shows the window with the stored placement (at least 800 x 500).
    void ShowWithPlacement();

    // The status bar: "Stage %d" for a stage, the selection hint for a negative one.
    void SetStatusStage(int stage);
    QString StatusPaneText(int id) const;
    void RefreshExplorer(long hint);

    // The new-model wizard, and whether the last File New finished it.
    bool RunNewModelWizard(CKervDoc& doc);
    bool WizardNewModel() const { return m_bWizardNewModel; }
    void ResetWizardFlag() { m_bWizardNewModel = false; }

    // Autosave: the active document's "bak" copy every interval while no
    // long work holds the busy guard.
    void StartAutosave(int intervalMs);
    bool IsAutosaveRunning() const { return m_autosave.isActive(); }
    void OnAutosave();

    void OnStageSoilZones();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateStatusBar();
    void UpdateCaption();
    void RegisterFileCommands();
    bool SaveDocument(CKervDoc& doc, bool askPath);
    // Asks whether to save a modified document; false when cancelled.
    bool SaveModified(CKervDoc& doc);

    CKervApp& m_app;
    Pelix::CommandRegistry m_commands;
    QMdiArea* m_pArea;
    std::unique_ptr<Pelix::ViewRegistry> m_pViews;
    CQtDocUIServices m_docUI;
    QMap<int, QLabel*> m_statusPanes;
    QTimer m_autosave;
    bool m_bWizardNewModel = false;
};
