/*
 * Hands out automation objects over D-Bus and ties each one to the bus name of the client that
 * asked for it. Register puts the factory on the bus and starts the grace timer, which
 * CreateObject stops. When the watcher reports that a client has left, ClientGone deletes that
 * client's objects, trying again later while the program is busy. The timer and ClientGone share
 * m_objects and emit Unused only when it is empty.
 */
#include "shell/automation/KervAutomationService.h"

#include "platform/gui/core/BusyGuard.h"
#include "shell/automation/KervAutomationObject.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QTimer>

namespace {
// How soon a client's leaving is looked at again while an analysis runs.
constexpr int c_busyRetryMs = 200;
} // namespace

KervAutomationService::KervAutomationService(std::unique_ptr<IKervAutomationHost> host, const QDBusConnection& bus,
                                             QObject* parent, int graceMs)
    : QObject(parent), m_host(std::move(host)), m_bus(bus),
      m_watcher(new QDBusServiceWatcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration, this)),
      m_grace(new QTimer(this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &KervAutomationService::ClientGone);
    m_grace->setSingleShot(true);
    m_grace->setInterval(graceMs);
    connect(m_grace, &QTimer::timeout, this, &KervAutomationService::GraceEnded);
}

KervAutomationService::~KervAutomationService()
{
    // The objects hold a reference to *m_host. As children they would otherwise be deleted in
    // ~QObject, after m_host is already destroyed.
    for (KervAutomationObject* object : std::as_const(m_objects))
        delete object;
}

bool KervAutomationService::Register()
{
    if (!m_bus.isConnected()) {
        m_sError = QStringLiteral("No D-Bus session bus: %1").arg(m_bus.lastError().message());
        return false;
    }
    // The path comes before the name, so a client that sees the name finds the factory behind it;
    // if the name is refused, the path is taken back.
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
    m_grace->start();
    return true;
}

void KervAutomationService::GraceEnded()
{
    if (m_objects.isEmpty())
        emit Unused();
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
    // The number is used up even when registration fails, so no path is given twice: the first
    // object is /org/pelix/Kerv/Object1.
    object->setObjectName(QStringLiteral("Object%1").arg(m_nNextId++));
    const QString path = ObjectPath(*object);
    if (!m_bus.registerObject(path, object, QDBusConnection::ExportAllSlots)) {
        delete object;
        sendErrorReply(QString::fromLatin1(KervAutomationObject::c_errorName),
                       QStringLiteral("The object %1 could not be registered").arg(path));
        return {};
    }
    // Must run before the insert, which would make the test always false; a client's second object
    // finds its name already watched.
    if (!m_objects.contains(client))
        m_watcher->addWatchedService(client);
    m_objects.insert(client, object);
    m_grace->stop();
    return QDBusObjectPath(path);
}

void KervAutomationService::ClientGone(const QString& client)
{
    const QList<KervAutomationObject*> objects = m_objects.values(client);
    if (objects.isEmpty())
        return;
    // An object may be analysing: the analysis stops at its next step, and the
    // document goes once it has.
    if (Pelix::BusyGuard::IsBusy()) {
        for (KervAutomationObject* object : objects)
            object->StopAnalysis();
        // This slot can run inside the analysis's own event processing, so deleting here would
        // take the document from under the engine. With this as context, the retry is dropped if
        // the service is destroyed first.
        QTimer::singleShot(c_busyRetryMs, this, [this, client] { ClientGone(client); });
        return;
    }
    m_objects.remove(client);
    m_watcher->removeWatchedService(client);
    for (KervAutomationObject* object : objects) {
        // ObjectPath reads the object's name, so the path is unregistered before the delete.
        m_bus.unregisterObject(ObjectPath(*object));
        delete object;
    }
    if (m_objects.isEmpty())
        emit Unused();
}
