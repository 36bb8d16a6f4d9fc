#include "stability/gui/StabilityViews.h"

#include "app/KervDoc.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/BusyGuard.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"
#include "stability/gui/CTolvanResFrame.h"
#include "stability/gui/StabilityCheckDialog.h"
#include "stability/gui/TolvanGraphicsView.h"
#include "stability/gui/TolvanResultsView.h"
#include "stability/gui/core/StabilityCheckCommand.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

#include <memory>

namespace {

// The command's questions in the program's window.
class WindowStabilityPrompter : public IStabilityCheckPrompter
{
public:
    // quiet: under automation or with prompts off nothing is shown.
    explicit WindowStabilityPrompter(bool quiet) : m_bQuiet(quiet) {}

    bool RunDialog(CKervDoc&, StabilityCheckChoices& choices) override
    {
        // Under automation the settings are taken as offered.
        if (m_bQuiet)
            return true;
        StabilityCheckDialog dialog(choices, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }

    // The "Specification" form's Apply button is enabled while it holds unsaved data.
    bool NodeGenerationDataUnsaved(CKervDoc& doc) override
    {
        const QWidget* view = Pelix::GetPelixView(doc, QStringLiteral("Node generation data"));
        if (!view)
            return false;
        const QList<QPushButton*> buttons = view->findChildren<QPushButton*>();
        return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) {
            return b->isEnabled() && QString(b->text()).remove(QLatin1Char('&')) == QLatin1String("Apply");
        });
    }

    void GenerateNodes(CKervDoc&) override
    {
        Pelix::CommandRegistry* registry = Pelix::CommandRegistry::Instance();
        if (const Pelix::CommandMap::Entry* entry = registry ? registry->FrameCommands().Find(ID_GENERATE_NODES) : nullptr)
            entry->m_handler(ID_GENERATE_NODES);
    }

    // A modal progress dialog with a Cancel button, shown once the runs
    // have taken half a second; closed when they are over.
    bool Progress(int done, int total, const QString& what) override
    {
        if (m_bQuiet)
            return true;
        if (done >= total) {
            m_pProgress.reset();
            return true;
        }
        if (!m_pProgress) {
            m_pProgress = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0, total,
                                                            QApplication::activeWindow());
            m_pProgress->setWindowTitle(QStringLiteral("Stability check"));
            m_pProgress->setWindowModality(Qt::ApplicationModal);
            m_pProgress->setMinimumDuration(500);
            m_pProgress->setAutoReset(false);
        }
        m_pProgress->setLabelText(what);
        m_pProgress->setValue(done);
        QCoreApplication::processEvents();
        return !m_pProgress->wasCanceled();
    }

private:
    bool m_bQuiet;
    std::unique_ptr<QProgressDialog> m_pProgress;
};

CKervDoc* ActiveDoc()
{
    Pelix::ViewRegistry* views = Pelix::ViewRegistry::Instance();
    return views ? dynamic_cast<CKervDoc*>(views->ActiveDocument()) : nullptr;
}

template <class View> Pelix::ViewFactory FrameOf()
{
    return [](Pelix::CVuDoc& doc) -> QWidget* {
        auto* kerv = dynamic_cast<CKervDoc*>(&doc);
        if (!kerv)
            return nullptr;
        auto* view = new View(*kerv);
        auto* frame = new CTolvanResFrame(*kerv, view);
        view->SetFrame(frame);
        if constexpr (std::is_same_v<View, TolvanGraphicsView>)
            view->OnInitialUpdate();
        else
            view->CreateOutputView();
        return frame;
    };
}

} // namespace

void RegisterStabilityViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry& commands)
{
    views.Register({StabilityCheckCommand::c_reportTitle, 0, FrameOf<TolvanResultsView>(), {}});
    views.Register({QStringLiteral("Stability Graphical Output"), IDS_STABILITY_GRAPHICAL_OUTPUT,
                    FrameOf<TolvanGraphicsView>(), {}});
    commands.FrameCommands().On(
        ID_ANALYSIS_STABILITYCHECK,
        [] {
            CKervDoc* doc = ActiveDoc();
            if (!doc)
                return;
            const Pelix::BusyGuard busy;
            WindowStabilityPrompter prompter(doc->AutomationMode() || Pelix::Prompter::IsQuiet());
            StabilityCheckCommand(*doc, prompter).Execute();
        },
        [](Pelix::CCmdUI& ui) { ui.Enable(StabilityCheckCommand::CanExecute(ActiveDoc())); });
}
