#pragma once

#include "shell/automation/KervComAuto.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>

#include <memory>

class QDBusServiceWatcher;
class KervAutomationObject;

// The automation service org.pelix.Kerv on a bus: the factory object
// /org/pelix/Kerv (interface org.pelix.Kerv.Factory) makes one automation
// object per call for the calling client and frees the client's objects
// when it disconnects.
class KervAutomationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pelix.Kerv.Factory")

public:
    static constexpr const char* c_serviceName = "org.pelix.Kerv";
    static constexpr const char* c_factoryPath = "/org/pelix/Kerv";

    KervAutomationService(std::unique_ptr<IKervAutomationHost> host, const QDBusConnection& bus,
                          QObject* parent = nullptr);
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
    // The last client with objects has left the bus.
    void LastClientGone();

private:
    void ClientGone(const QString& client);
    static QString ObjectPath(const QObject& object);

    std::unique_ptr<IKervAutomationHost> m_host;
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher;
    QMultiMap<QString, KervAutomationObject*> m_objects;  // by the client's unique bus name
    int m_nNextId = 1;
    QString m_sError;
};
