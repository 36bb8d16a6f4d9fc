#include "shell/automation/KervAutomationService.h"

#include "shell/automation/KervAutomationObject.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

KervAutomationService::KervAutomationService(std::unique_ptr<IKervAutomationHost> host, const QDBusConnection& bus,
                                             QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_bus(bus),
      m_watcher(new QDBusServiceWatcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &KervAutomationService::ClientGone);
}

KervAutomationService::~KervAutomationService()
{
    for (KervAutomationObject* object : std::as_const(m_objects))
        delete object;
}

bool KervAutomationService::Register()
{
    if (!m_bus.isConnected()) {
        m_sError = QStringLiteral("No D-Bus session bus: %1").arg(m_bus.lastError().message());
        return false;
    }
    if (!m_bus.registerObject(QString::fromLatin1(c_factoryPath), this, QDBusConnection::ExportAllSlots)) {
        m_sError = QStringLiteral("The object %1 is already registered").arg(QString::fromLatin1(c_factoryPath));
        return false;
    }
    if (!m_bus.registerService(QString::fromLatin1(c_serviceName))) {
        m_sError = QStringLiteral("The name %1 is taken: %2")
                       .arg(QString::fromLatin1(c_serviceName), m_bus.lastError().message());
        m_bus.unregisterObject(QString::fromLatin1(c_factoryPath));
        return false;
    }
    return true;
}

QString KervAutomationService::ObjectPath(const QObject& object)
{
    return QString::fromLatin1(c_factoryPath) + QLatin1Char('/') + object.objectName();
}

int KervAutomationService::ObjectCount() const { return static_cast<int>(m_objects.size()); }

QDBusObjectPath KervAutomationService::CreateObject()
{
    const QString client = calledFromDBus() ? message().service() : QString();
    auto* object = new KervAutomationObject(*m_host, this);
    object->setObjectName(QStringLiteral("Object%1").arg(m_nNextId++));
    const QString path = ObjectPath(*object);
    if (!m_bus.registerObject(path, object, QDBusConnection::ExportAllSlots)) {
        delete object;
        sendErrorReply(QString::fromLatin1(KervAutomationObject::c_errorName),
                       QStringLiteral("The object %1 could not be registered").arg(path));
        return {};
    }
    if (!m_objects.contains(client))
        m_watcher->addWatchedService(client);
    m_objects.insert(client, object);
    return QDBusObjectPath(path);
}

void KervAutomationService::ClientGone(const QString& client)
{
    const QList<KervAutomationObject*> objects = m_objects.values(client);
    if (objects.isEmpty())
        return;
    m_objects.remove(client);
    m_watcher->removeWatchedService(client);
    for (KervAutomationObject* object : objects) {
        m_bus.unregisterObject(ObjectPath(*object));
        delete object;
    }
    if (m_objects.isEmpty())
        emit LastClientGone();
}
