#include "shell/BusyGuard.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int g_busyDepth = 0;
}

BusyGuard::BusyGuard()
{
    ++g_busyDepth;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyGuard::~BusyGuard()
{
    QGuiApplication::restoreOverrideCursor();
    --g_busyDepth;
}

bool BusyGuard::IsBusy() { return g_busyDepth > 0; }
