/*
 * Shows the wait cursor for the guard's lifetime; Qt stacks override cursors, so nested guards
 * unwind in order.
 */
#include "shell/BusyGuard.h"

#include <QCursor>
#include <QGuiApplication>

BusyGuard::BusyGuard()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyGuard::~BusyGuard()
{
    QGuiApplication::restoreOverrideCursor();
}

bool BusyGuard::IsBusy() { return Pelix::BusyGuard::IsBusy(); }
