/*
 * Connects the automation service to the running program. An adapter passes requests for documents
 * and the main window on to CKervApp, and the service, a child of the application, owns that
 * adapter. Once the service reports itself unused, the program quits unless its main window is
 * visible.
 */
#include "shell/automation/KervAutomationStartup.h"

#include "app/KervDoc.h"
#include "shell/KervApp.h"
#include "shell/MainFrame.h"
#include "shell/automation/KervAutomationService.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// The program's documents and main window for the automation objects.
class AppAutomationHost : public IKervAutomationHost
{
public:
    explicit AppAutomationHost(CKervApp& app) : m_app(app) {}

    CKervDoc* OpenDocument(const QString& path, QString& why) override
    {
        return m_app.OpenAutomationDocument(path, &why);
    }

    void CloseDocument(CKervDoc& doc) override
    {
        // A document without views has no last view whose closing would delete it, so the
        // application closes it directly.
        Pelix::ViewRegistry& views = m_app.MainFrame()->Views();
        if (views.Views(doc).isEmpty())
            m_app.CloseDocument(&doc);
        else
            views.CloseAllViews(doc);  // the last view's closing deletes the document
    }

    void ShowMainWindow() override { m_app.MainFrame()->ShowWithPlacement(); }
    bool IsAutomationMode() const override { return m_app.m_bAutomationMode; }

private:
    CKervApp& m_app;
};

} // namespace

bool StartAutomationService(CKervApp& app)
{
    auto* service =
        new KervAutomationService(std::make_unique<AppAutomationHost>(app), QDBusConnection::sessionBus(), &app);
    if (!service->Register()) {
        QTextStream(stderr) << "kerv --automation: " << service->ErrorText() << '\n';
        // Without this the failed service would stay a child of app; deleting it frees the adapter
        // too.
        delete service;
        return false;
    }
    QObject::connect(service, &KervAutomationService::Unused, &app, [&app] {
        if (!app.MainFrame()->isVisible())
            QCoreApplication::quit();
    });
    return true;
}
