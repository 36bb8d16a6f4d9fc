#pragma once

#include "app/KervDoc.h"
#include "common/LaunchRecord.h"
#include "common/Patience.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/util/Profile.h"
#include "shell/KervApp.h"
#include "shell/MainFrame.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include "KervTestPaths.h"

// The program started on a copy of the bundled example in a temporary
// folder, with the settings it reads cleared first.
struct ShellFixture
{
    QTemporaryDir dir;
    CKervApp app;
    QString model;

    explicit ShellFixture(bool openModel = true, bool clearSettings = true)
    {
        if (clearSettings)
            ClearSettings();
        model = dir.filePath("ProppedWall.kvd");
        QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"), model);
        CKervApp::CommandLine line;
        if (openModel)
            line.m_sFileName = model;
        app.InitInstance(line);
    }
    static void ClearSettings()
    {
        for (const char* group : {"Settings", "Preferences", "Recent File List"})
            Pelix::Util::OpenPelixProfile(QString::fromLatin1(group))->remove(QString());
        Pelix::Util::OpenPelixProfile(QString())->remove(QStringLiteral("ApplicationLook"));
    }
    ~ShellFixture()
    {
        if (app.MainFrame())
            app.ExitInstance();
    }

    CMainFrame& Frame() { return *app.MainFrame(); }
    // "Analyse" as the ribbon runs it; true once the results are there.
    bool Analyse()
    {
        return Frame().Commands().Execute(ID_ANALYSIS_ANALYSE) &&
               QTest::qWaitFor([this] { return Doc().ResultsExist(); }, kPatientWaitMs);
    }
    CKervDoc& Doc() { return *app.Documents().front(); }
};

// The same program with its message boxes kept quiet (the start turns the
// prompter back on, so quiet is set again once the program runs).
struct QuietShellFixture : ShellFixture
{
    explicit QuietShellFixture(bool openModel = true) : ShellFixture(openModel) { Pelix::Prompter::SetQuiet(true); }
};
