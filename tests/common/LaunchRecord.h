#pragma once
// No test starts a program outside itself: in every test program that
// includes this header, what the program would start (mail client, file
// manager, a second Kerv) is recorded here instead, and reported started.
#include "shell/DesktopLauncher.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

struct Launch
{
    QString m_sProgram; // empty: a local path handed to the desktop
    QStringList m_arguments;
};

inline QList<Launch>& Launches()
{
    static QList<Launch> launches;
    return launches;
}

class RecordLaunches : public ::testing::Environment
{
public:
    void SetUp() override
    {
        DesktopLauncher::Replace([](const QString& program, const QStringList& arguments) {
            Launches().append({program, arguments});
            return true;
        });
    }
};

inline ::testing::Environment* const g_recordLaunches = ::testing::AddGlobalTestEnvironment(new RecordLaunches);
