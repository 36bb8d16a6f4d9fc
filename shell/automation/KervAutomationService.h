#pragma once

#include "shell/automation/KervComAuto.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>

#include <memory>

class QDBusServiceWatcher;
class QTimer;
class KervAutomationObject;

// The automation service org.pelix.Kerv on a bus: the factory object
// /org/pelix/Kerv (interface org.pelix.Kerv.Factory) makes one automation
// object per call for the calling client and frees the client's objects
// (closing their documents unsaved) when it disconnects; while an analysis
// runs, that waits until it has ended. Unused tells when no object is left:
// when the last client with objects has gone, or when a grace period after
// the start (or after the last object went) passed without a new object.
class KervAutomationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pelix.Kerv.Factory")

public:
    static constexpr const char* c_serviceName = "org.pelix.Kerv";
    static constexpr const char* c_factoryPath = "/org/pelix/Kerv";

    static constexpr int c_defaultGraceMs = 5000;

    KervAutomationService(std::unique_ptr<IKervAutomationHost> host, const QDBusConnection& bus,
                          QObject* parent = nullptr, int graceMs = c_defaultGraceMs);
    ~KervAutomationService() override;
    KervAutomationService(const KervAutomationService&) = delete;
    KervAutomationService& operator=(const KervAutomationService&) = delete;

    // Registers the factory and takes the service name; false, with the
    // reason in ErrorText, when the bus or the name is not available.
    bool Register();
    QString ErrorText() const { return m_sError; }
    int ObjectCount() const;

public slots:
    // A new automation object for the caller; its path.
    QDBusObjectPath CreateObject();

signals:
    // No automation object is left (see above).
    void Unused();

private:
    void ClientGone(const QString& client);
    void GraceEnded();
    static QString ObjectPath(const QObject& object);

    std::unique_ptr<IKervAutomationHost> m_host;
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher;
    QTimer* m_grace;
    QMultiMap<QString, KervAutomationObject*> m_objects;  // by the client's unique bus name
    int m_nNextId = 1;
    QString m_sError;
};
