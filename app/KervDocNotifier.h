#pragma once

#include <QObject>

// The document's broadcast of an update hint to its views (the document
// itself is no QObject). sender is the view that made the change (it may
// skip its own hint), null for the document; object narrows the change.
class KervDocNotifier : public QObject
{
    Q_OBJECT

signals:
    void ViewsUpdated(QObject* sender, long hint, QObject* object);
};
