/*
 * Shows the wait cursor while a guard lives; nested guards stack their cursors.
 */
#include "shell/LongWorkGuard.h"

#include <QCursor>
#include <QGuiApplication>

LongWorkGuard::LongWorkGuard() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

LongWorkGuard::~LongWorkGuard() { QGuiApplication::restoreOverrideCursor(); }
