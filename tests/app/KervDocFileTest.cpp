// The document's open and save: round trips, write order and conditions,
// failures that leave files intact, working, backup and toe copies.
#include "DataFileTestSupport.h"

#include "app/KervDataHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>
#include <map>

using namespace DataFileTest;
using Pelix::FileIO::FileType;

namespace {

// A document holding a model, with the services it told things to.
struct Doc
{
    // A model without stages is not copied in: a plain Doc keeps the data CKervDoc starts with, as
    // the documents that go on to open a file do.
    explicit Doc(const KervData& model = KervData())
    {
        if (!model.m_stages.empty())
            doc.ModelData() = model;
    }
    // Declared before doc, which takes its address: members are built in this order and destroyed
    // in reverse, so the services outlive the document.
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
};

// gtest builds a new fixture for each test, so files of one name in two tests never meet, and the
// folder is deleted with the fixture.
class KervDocFiles : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(KervDocFiles, BinaryAndJsonRoundTripsKeepEveryField)
{
    const KervData model = FullModel();
    // Upper-case extensions and a name outside ASCII must work as well. Where file names ignore
    // case, MODEL.KVD overwrites model.kvd, which does no harm because a name is saved and read
    // back within one pass.
    for (const char* name : {"model.kvd", "model ünï ✓.json", "MODEL.KVD", "Model.JSON"}) {
        Doc saved(model);
        ASSERT_TRUE(saved.doc.OnSaveDocument(Path(QString::fromUtf8(name)))) << name << saved.ui.m_messages.join('|').toStdString();
        Doc opened;
        ASSERT_TRUE(opened.doc.OnOpenDocument(Path(QString::fromUtf8(name)))) << name << opened.ui.m_messages.join('|').toStdString();
        EXPECT_TRUE(opened.ui.m_messages.isEmpty()) << name << ": " << opened.ui.m_messages.join(QLatin1Char('|')).toStdString();
        ExpectSameModelData(model, opened.doc.ModelData());
        // A few fields are also compared with constants, so the round trip does not rest on the
        // helper's comparison alone.
        EXPECT_EQ(opened.doc.ModelData().m_factorSets.at(1).m_bUseInAnalysis, false);
        EXPECT_EQ(opened.doc.ModelData().m_factorSets.back().Name(), QStringLiteral("My project set"));
        EXPECT_EQ(opened.doc.ModelData().m_materials.at(1).Name(), QStringLiteral("Terrace gravel"));
        EXPECT_EQ(opened.doc.GetPathName(), Path(QString::fromUtf8(name)));
        EXPECT_FALSE(opened.doc.IsModified());
    }
}

// Passes one model through binary, JSON and binary again, with a new document at every step, so a
// field that either format drops is missing at the end. Models are compared rather than bytes, as
// the history grows with the opens.
TEST_F(KervDocFiles, BinaryToJsonToBinaryGivesTheSameFile)
{
    Doc first(FullModel());
    ASSERT_TRUE(first.doc.OnSaveDocument(Path("a.kvd")));
    Doc second;
    ASSERT_TRUE(second.doc.OnOpenDocument(Path("a.kvd")));
    ASSERT_TRUE(second.doc.OnSaveDocument(Path("b.json")));
    Doc third;
    ASSERT_TRUE(third.doc.OnOpenDocument(Path("b.json")));
    ASSERT_TRUE(third.doc.OnSaveDocument(Path("c.kvd")));
    Doc last;
    ASSERT_TRUE(last.doc.OnOpenDocument(Path("c.kvd")));
    ExpectSameModelData(FullModel(), last.doc.ModelData());
    // The history: "New" at the first open, then one record per open.
    EXPECT_EQ(last.doc.ModelData().History().NumRecord(), 3);
}

TEST_F(KervDocFiles, ModulesAreWrittenInOrderAndOnlyWhenDue)
{
    struct Case
    {
        const char* what;
        // Edits the model in place before the document takes its copy.
        std::function<void(KervData&)> change;
        bool oldFormat;
        std::vector<int> keys;
    };
    // The 14 modules of the full model in file order. The cases below leave some out: without
    // struts 205030 goes, without results 205144. The old format drops 205144, 205136, 205138 and
    // 205150, and puts 205070 before 205147.
    const std::vector<int> all = {12, 10, 200001, 200020, 205020, 205030, 205040, 205045, 205050, 205144, 205147, 205136, 205138, 205150};
    const Case cases[] = {
        {"everything", [](KervData&) {}, false, all},
        {"no struts", [](KervData& m) { m.m_struts.clear(); }, false,
         {12, 10, 200001, 200020, 205020, 205040, 205045, 205050, 205144, 205147, 205136, 205138, 205150}},
        {"no results", [](KervData& m) { m.m_setResults.clear(); }, false,
         {12, 10, 200001, 200020, 205020, 205030, 205040, 205045, 205050, 205147, 205136, 205138, 205150}},
        {"only built-in sets, all used", [](KervData& m) { m = KervData(); m.m_stages.resize(1); }, false,
         {12, 10, 200001, 200020, 205020, 205040, 205045, 205050, 205136, 205138, 205150}},
        {"old format", [](KervData&) {}, true, {12, 10, 200001, 200020, 205020, 205030, 205040, 205045, 205050, 205070, 205147}},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so that what one case clears is not missing from the next.
        KervData model = FullModel();
        c.change(model);
        Doc d(model);
        d.doc.m_bWriteOldFormat = c.oldFormat;
        ASSERT_TRUE(d.doc.OnSaveDocument(Path("order.kvd"))) << c.what;
        // The keys are collected in file order, so the comparison catches a module that is
        // misplaced as well as one that is missing or extra.
        std::vector<int> keys;
        for (const auto& frame : ModuleFrames(ReadBytes(Path("order.kvd"))))
            keys.push_back(frame.key);
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

TEST_F(KervDocFiles, OldFormatWritesOldVersionsAndAPlotFlagPerStage)
{
    Doc d(FullModel());
    // The path the silent services give when the save dialog would ask for one.
    d.ui.m_nextSavePath = Path("old.kvd");
    d.doc.SetTitle(QStringLiteral("a.b"));
    d.doc.SetModifiedFlag();
    d.doc.OnFileSaveOldFormat();
    // The suffix goes before the last dot of the title: "a.b" is offered as "a_182.b".
    EXPECT_EQ(d.ui.m_savePathsProposed, QStringList{QStringLiteral("a_182.b")});
    // The flag holds for this one save; left set, the next ordinary save would write the old
    // format too.
    EXPECT_FALSE(d.doc.m_bWriteOldFormat);
    EXPECT_TRUE(d.doc.IsModified());
    EXPECT_TRUE(d.doc.GetPathName().isEmpty()) << "a copy: the document keeps its own file";
    EXPECT_EQ(d.doc.GetTitle(), QStringLiteral("a.b"));
    std::map<int, std::pair<int, int>> frames; // key -> version, count
    for (const auto& f : ModuleFrames(ReadBytes(Path("old.kvd"))))
        frames[f.key] = {f.version, f.count};
    // Indexing the map gives version 0 and count 0 for a key the file lacks, so a missing module
    // fails here as well.
    EXPECT_EQ(frames[205020].first, 4);
    EXPECT_EQ(frames[205030].first, 1);
    EXPECT_EQ(frames[205040].first, 1);
    EXPECT_EQ(frames[205050].first, 2);
    // Version 1 with two records, one plot flag for each stage.
    EXPECT_EQ(frames[205070], std::make_pair(1, 2));
    // The old file must still open in the present reader, with the nodes of its second stage in
    // place.
    Doc reread;
    ASSERT_TRUE(reread.doc.OnOpenDocument(Path("old.kvd")));
    EXPECT_EQ(reread.doc.ModelData().m_stages.at(1).m_vNodes.at(3).m_dLevel, 2.5);
}

TEST_F(KervDocFiles, SaveAsOffersJsonFirstForAJsonTitle)
{
    Doc d(FullModel());
    d.doc.SetTitle(QStringLiteral("quay.json"));
    d.ui.m_nextSavePath = Path("quay.json");
    d.doc.OnFileSaveAs();
    EXPECT_TRUE(QFileInfo::exists(Path("quay.json")));
    // The text starts with a brace, so the format followed the chosen path's extension and not the
    // binary default.
    EXPECT_TRUE(ReadBytes(Path("quay.json")).startsWith("{"));
    d.doc.OnFileSaveAs(); // cancelled: nothing asked of the file
    // The cancelled call had already proposed a name, hence two proposals for one saved file.
    EXPECT_EQ(d.ui.m_savePathsProposed.size(), 2);
}

// A document whose module writing fails part of the way through.
class FailingDoc : public CKervDoc
{
public:
    using CKervDoc::CKervDoc;
    bool WriteData(Pelix::FileIO::CDataFile& file) override
    {
        // The base writes its modules first, so the failure is reported when data has already been
        // handed to the file, the case in which a half-done save could damage the previous one.
        CKervDoc::WriteData(file);
        return false;
    }
};

TEST_F(KervDocFiles, AFailedSaveLeavesThePreviousFileAndReportsIt)
{
    Doc good(FullModel());
    ASSERT_TRUE(good.doc.OnSaveDocument(Path("keep.kvd")));
    const QByteArray before = ReadBytes(Path("keep.kvd"));
    SilentDocUIServices ui;
    // This document holds no copy of FullModel, so had its data reached keep.kvd, the bytes would
    // differ from those read before.
    FailingDoc failing(&ui);
    EXPECT_FALSE(failing.OnSaveDocument(Path("keep.kvd")));
    EXPECT_EQ(ui.m_messages, QStringList{QStringLiteral("Error writing data\n") + Path("keep.kvd")});
    EXPECT_EQ(ReadBytes(Path("keep.kvd")), before);
    // The folder lists the kept file alone: the failed save leaves no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.kvd")});

    Doc unwritable(FullModel());
    EXPECT_FALSE(unwritable.doc.OnSaveDocument(Path("no/such/folder/m.kvd")));
    ASSERT_EQ(unwritable.ui.m_messages.size(), 1);
    EXPECT_TRUE(unwritable.ui.m_messages[0].startsWith(QStringLiteral("Cannot open file\n")));
    EXPECT_TRUE(unwritable.ui.m_messages[0].contains(Path("no/such/folder/m.kvd"))) << qPrintable(unwritable.ui.m_messages[0]);
    // Under automation the save still returns false, but the services get no second message, so
    // the count stays at 1.
    unwritable.doc.SetAutomationMode(true);
    EXPECT_FALSE(unwritable.doc.OnSaveDocument(Path("no/such/folder/m.kvd")));
    EXPECT_EQ(unwritable.ui.m_messages.size(), 1);
}

TEST_F(KervDocFiles, BackupAndToeCopiesGoBesideTheFileWithItsOwnExtension)
{
    struct Case
    {
        QString path;
        QString suffix;
        QString copy;
    };
    const QString d = dir.path();
    // The suffix goes before the last dot of the file name: the ".kvd" inside the folder name
    // a.kvd.d is left alone, "wall.v2.kvd" keeps its ".v2", and the extension keeps its case. A
    // name without an extension gets ".kvd".
    const Case cases[] = {
        {d + "/a.kvd.d/m.kvd", "bak", d + "/a.kvd.d/mbak.kvd"},
        {d + "/M.KVD", "bak", d + "/Mbak.KVD"},
        {d + "/m.json", "bak", d + "/mbak.json"},
        {d + "/wall.v2.kvd", "_Toe3", d + "/wall.v2_Toe3.kvd"},
        {d + "/noext", "bak", d + "/noextbak.kvd"},
    };
    for (const Case& c : cases) {
        Doc doc;
        doc.doc.SetPathName(c.path);
        EXPECT_EQ(doc.doc.CopyPathWithSuffix(c.suffix), c.copy) << qPrintable(c.path);
    }
    // A document without a path has no place for a copy, so the result is empty.
    Doc never;
    EXPECT_TRUE(never.doc.CopyPathWithSuffix("bak").isEmpty());
}

// The backup copy is the program's own file in its data folder: files of
// the engineer's beside the model (one named as the copies once were among
// them) are never written or deleted by it. Deleting the copy, or saving
// the model to its file, removes it; models of one name in two folders, and
// an untitled model, have copies of their own.
TEST_F(KervDocFiles, BackupCopyIsTheProgramsOwnFileAndGoesWhenTheModelIsSaved)
{
    Doc d(FullModel());
    ASSERT_TRUE(d.doc.OnSaveDocument(Path("quay.KVD")));
    const QString backup = d.doc.BackupPath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(backup.startsWith(data + "/Backups/quay_")) << qPrintable(backup);
    EXPECT_TRUE(backup.endsWith("bak.KVD")) << qPrintable(backup);
    // quaybak.KVD is the name CopyPathWithSuffix gives for quay.KVD and "bak", so a backup written
    // beside the model would overwrite it.
    for (const char* mine : {"quaybak.KVD", "other.kvd"})
        WriteBytes(Path(mine), "the engineer's own file");
    // The two ways a backup goes away. An ASSERT inside a lambda returns from that lambda and not
    // from the test, so the checks after the call still run.
    const struct
    {
        const char* what;
        std::function<void()> removeCopy;
    } ends[] = {
        {"deleted", [&] { d.doc.DeleteBackupFile(); }},
        {"the model saved", [&] { ASSERT_TRUE(d.doc.OnSaveDocument(Path("quay.KVD"))); }},
    };
    for (const auto& end : ends) {
        // Set again in each round, as a save clears it; the check below then shows that writing a
        // backup does not count as saving the model.
        d.doc.SetModifiedFlag();
        ASSERT_TRUE(d.doc.SaveBackup()) << end.what;
        ASSERT_TRUE(QFileInfo::exists(backup)) << end.what;
        EXPECT_EQ(d.doc.GetPathName(), Path("quay.KVD"));
        EXPECT_TRUE(d.doc.IsModified());
        // The backup is a complete model that opens like any other file.
        Doc copy;
        ASSERT_TRUE(copy.doc.OnOpenDocument(backup));
        ExpectSameModelData(FullModel(), copy.doc.ModelData());
        end.removeCopy();
        EXPECT_FALSE(QFileInfo::exists(backup)) << end.what;
        EXPECT_TRUE(QFileInfo::exists(Path("quay.KVD")));
        for (const char* mine : {"quaybak.KVD", "other.kvd"})
            EXPECT_EQ(ReadBytes(Path(mine)), "the engineer's own file") << end.what << ", " << mine;
    }

    Doc elsewhere(FullModel());
    // The folder need not exist, as only the path is worked out. The file name is the same as
    // above, so the difference must come from the folder.
    elsewhere.doc.SetPathName(Path("sub/quay.KVD"));
    Doc untitled;
    untitled.doc.SetTitle("Kerv1");
    EXPECT_NE(elsewhere.doc.BackupPath(), backup);
    EXPECT_TRUE(untitled.doc.BackupPath().startsWith(data + "/Backups/Kerv1_")) << qPrintable(untitled.doc.BackupPath());
}

// A copy of the model written by another run (one that crashed, or a second
// program with the same model open) is that run's: opening the model says
// where it is, once, and nothing this document does deletes it.
TEST_F(KervDocFiles, BackupCopiesOfOtherRunsAreToldOfAndNeverDeleted)
{
    Doc d(FullModel());
    ASSERT_TRUE(d.doc.OnSaveDocument(Path("crash.json")));
    const QString pid = QStringLiteral("_%1bak.").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(d.doc.BackupPath().contains(pid)) << qPrintable(d.doc.BackupPath());
    // Makes the name another process would use: with process id 4321, "_4321bak." becomes
    // "_1bak.". The QString copy is there because replace edits in place.
    const QString other = QString(d.doc.BackupPath()).replace(pid, QStringLiteral("_1bak."));
    // No backup has been written yet in this test, so the folder may not exist.
    QDir().mkpath(QFileInfo(other).path());
    WriteBytes(other, "the other run's copy");

    Doc opened;
    ASSERT_TRUE(opened.doc.OnOpenDocument(Path("crash.json")));
    ASSERT_EQ(opened.ui.m_messages.size(), 1) << opened.ui.m_messages.join('|').toStdString();
    EXPECT_TRUE(opened.ui.m_messages.front().contains(QDir::toNativeSeparators(other)))
        << opened.ui.m_messages.front().toStdString();
    opened.doc.DeleteBackupFile(); // analysed or closed before this run wrote a copy
    opened.doc.SetModifiedFlag();
    ASSERT_TRUE(opened.doc.SaveBackup());
    EXPECT_TRUE(QFileInfo::exists(opened.doc.BackupPath()));
    ASSERT_TRUE(opened.doc.OnSaveDocument(Path("crash.json")));
    EXPECT_FALSE(QFileInfo::exists(opened.doc.BackupPath()));
    EXPECT_EQ(ReadBytes(other), "the other run's copy");
    // This file lies in the data folder, not in the temporary one, so nothing else here removes
    // it, and one left behind would stay after the test.
    QFile::remove(other);
}

TEST_F(KervDocFiles, WorkingCopiesAreExclusiveAndRemovedWithTheDocument)
{
    // The time in the title keeps files of earlier runs from taking _M0. The "%d" stays in the
    // title as it is and must come out unchanged in the path, as it would not if the title were
    // used as a format.
    const QString title = QStringLiteral("wc-%1 test %d").arg(QDateTime::currentMSecsSinceEpoch());
    const QString first = CKervDoc::MakeWorkingPath(title);
    // The same title again, with no document opened in between: the first call has already claimed
    // _M0, so this one must move on to _M1.
    const QString second = CKervDoc::MakeWorkingPath(title);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.endsWith(title + "_M0.kvd")) << qPrintable(first);
    EXPECT_TRUE(second.endsWith(title + "_M1.kvd")) << qPrintable(second);
    // No document owns these two paths, so the test removes them itself.
    QFile::remove(first);
    QFile::remove(second);

    Doc saved(FullModel());
    ASSERT_TRUE(saved.doc.OnSaveDocument(Path("work.kvd")));
    // Kept outside the block so that the path can still be checked once the document is destroyed.
    QString working;
    {
        Doc opened;
        ASSERT_TRUE(opened.doc.OnOpenDocument(Path("work.kvd")));
        working = opened.doc.WorkingPath();
        EXPECT_TRUE(QFileInfo::exists(working));
        EXPECT_EQ(ReadBytes(working), ReadBytes(Path("work.kvd")));
    }
    EXPECT_FALSE(QFileInfo::exists(working));
}

} // namespace
