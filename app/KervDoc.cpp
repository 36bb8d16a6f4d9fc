/*
 * Keeps one Kerv model and carries it between memory and disk: new, open, save, copies in other
 * formats, and backups. Opening goes through a private working copy, then the header, a version
 * check, the modules and the follow-up work on an older or later file; a failure on that path ends
 * with a reset model. The ordinary save and the copies share OnSaveDocument, which is steered by
 * member flags that the callers set around the call. Messages pass through Tell, so an automated
 * run logs them in place of showing them. Backups carry the process number and a lock, by which
 * other runs recognise them.
 */
#include "app/KervDoc.h"

#include "app/KervDataHelpers.h"
#include "app/KervModelSnapshot.h"
#include "app/PelixHeader.h"
#include "app/WorkingCopies.h"
#include "platform/data/VekUnitProfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <exception>

using Pelix::FileIO::CDataFile;
using Pelix::FileIO::ModuleHeader;
using UI = IKervDocUIServices;

namespace {

// One mode for the whole process, not one per document. In the test procedure mode a file of
// another version keeps its stored results and program titles, and no old-version warning is
// shown.
AnalysisRunMode g_runMode = AnalysisRunMode::Normal;

bool TestProcedureMode() { return g_runMode == AnalysisRunMode::TestProcedure; }

// The text after the last "." of path (the whole path without one), in lower case.
QString LowerExtension(const QString& path)
{
    // Without a dot lastIndexOf gives -1, so mid starts at 0 and takes the whole text. "Wall.KVD"
    // gives "kvd".
    return path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

} // namespace

QString CKervDoc::DetailedMessage(const QString& text, const QString& path, const QString& reason)
{
    // The path gets its own line only if the reason does not already name it. An empty path counts
    // as contained in any reason, so it adds no blank line; an empty reason adds none either.
    QStringList lines{text};
    if (!reason.contains(path))
        lines << path;
    if (!reason.isEmpty())
        lines << reason;
    return lines.join(QLatin1Char('\n'));
}

AnalysisRunMode GetAnalysisRunMode() { return g_runMode; }
void SetAnalysisRunMode(AnalysisRunMode mode) { g_runMode = mode; }

CKervDoc::CKervDoc(IKervDocUIServices* ui)
{
    // Without services the document makes and owns silent ones, so m_pUI can be used without a
    // null test. Services passed in are held by a bare pointer and stay the caller's: they must
    // live as long as the document uses them.
    if (!ui) {
        m_ownUI = std::make_unique<SilentDocUIServices>();
        ui = m_ownUI.get();
    }
    m_pUI = ui;
    ResetModel();
}

CKervDoc::~CKervDoc()
{
    if (m_modelBeforeAnalyse)
        m_modelBeforeAnalyse->Keep();
    // The working copy belongs to the document and goes with it; one document has at most one.
    RemoveWorkingCopy();
}

void CKervDoc::ResetModel()
{
    m_model = KervData();
    // A model has at least one stage from here on: the next line and OnNewDocument call front()
    // without a test. The path, the document title and the modified flag are not touched by the
    // reset.
    m_model.m_stages.resize(1);
    m_model.m_stages.front().SetName(QStringLiteral("Initial condition"));
    m_fileTitles = Pelix::Data::CProgTitles();
    m_dLengthenedMaxElement = 0.0;
}

UI::Answer CKervDoc::Tell(const QString& text, UI::Buttons buttons, UI::Icon icon, UI::Answer silentAnswer)
{
    // In automation mode nobody can answer, so the text is logged and silentAnswer is returned at
    // once. Callers must therefore pass the answer that lets an unattended run go on as intended.
    if (m_bAutomationMode) {
        LogUnshownMessage(text);
        return silentAnswer;
    }
    return m_pUI->MessageBox(text, buttons, icon, silentAnswer);
}

// ---------------------------------------------------------------- new

bool CKervDoc::OnNewDocument()
{
    ResetModel();
    m_model.m_stages.front().m_Converge.m_nMaxIterations = Pelix::Data::VekKervConverge::NewModelIterations;
    // A new model takes the units of the unit profile (the default set when none is stored).
    Pelix::Data::CUnit units;
    // A return of 0 means that no profile was stored, so the defaults fill the units instead.
    if (Pelix::VekGlobal::GetVekUnitProfile(units) == 0)
        Pelix::VekGlobal::SetVekUnitDefaults(units);
    m_model.SetUnits(units);
    Pelix::Data::CHistory history;
    history.OpenSession();
    history.SetRecord(0, history.UpdateSession(1, QStringLiteral("New")));
    m_model.SetHistory(history);
    m_model.m_nodeGenParams.m_nNodeGeneration = 1;
    Pelix::Data::CTitles titles;
    // The C locale keeps the month names in English whatever the user's language, so the saved
    // text does not vary between machines.
    titles.m_sDateSaved = QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy"));
    m_model.SetTitle(titles);
    // The result of the wizard chooses the logged event and nothing else: a wizard that is not
    // finished still leaves a valid new document, and the method returns true.
    const bool finished = m_pUI->RunNewModelWizard(*this);
    m_pUI->LogEvent(finished ? QStringLiteral("file::new::wizard") : QStringLiteral("file::new"));
    return true;
}

// ---------------------------------------------------------------- open

QString CKervDoc::NotAModelFile(const QString& path)
{
    // An empty result means that reading may go on. A path that does not exist also passes,
    // because its size is 0 and the second test asks for existence; MakeWorkingCopy then fails to
    // open it and gives the system's reason.
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("a folder, not a file");
    // A device or a pipe may never end (/dev/zero): only a file of known size is read.
    if (info.exists() && !info.isFile())
        return QStringLiteral("not a regular file (a device, pipe or socket)");
    // The limit itself is still accepted; one byte more is refused before anything is read into
    // memory.
    if (info.size() > kLargestModelBytes)
        return QStringLiteral("%1 bytes, larger than any model (at most %2 bytes)").arg(info.size()).arg(kLargestModelBytes);
    return {};
}

bool CKervDoc::OnOpenDocument(const QString& path)
{
    const QString extension = LowerExtension(path);
    // The title must be set before the working copy is made, since MakeWorkingCopy names the copy
    // after it. "wall.v2.kvd" gives the title "wall.v2".
    SetTitle(QFileInfo(path).completeBaseName());
    int timer = 0;
    StartTimer(timer);
    ResetModel();
    m_sOpenFailure.clear();

    QString reason = NotAModelFile(path);
    // The copy is attempted only when the path passed the first check. Either step leaves its
    // explanation in reason, so the one failure branch below serves both.
    const QString working = reason.isEmpty() ? MakeWorkingCopy(path, reason) : QString();
    if (working.isEmpty()) {
        TellOpenFailure(DetailedMessage(QStringLiteral("Cannot open file"), path, reason), UI::Icon::Information);
        StopTimer(timer);
        return false;
    }
    // A JSON file is parsed from its own path; a binary one from its working copy.
    CDataFile file = CDataFile::ReadFile(extension == QLatin1String("json") ? path : working);
    // The bytes may come from the working copy, but messages must name the file that the user
    // chose.
    file.SetRealFilePath(path);

    bool ok = ReadHeader(file);
    // Taken before AfterRead can replace the model's program titles with those of the running
    // version, so the version that wrote the file stays known.
    m_fileTitles = m_model.ProgTitles();
    const Pelix::Data::CProgTitles running;
    int comparison = 0;
    if (ok)
        comparison = CheckFileVersion(ok, running);
    // ReadData runs only if the header was read and the user did not decline a later version. Its
    // failure is told here, once, with a heading that depends on whether the bytes or a rule
    // failed.
    if (ok && !ReadData(file)) {
        // The program writes a binary file whole: one whose bytes fail inside
        // a module is damaged or cut short. A whole file that a rule refuses
        // says only why.
        TellOpenFailure(file.Damaged() ? DetailedMessage(QStringLiteral("The file is damaged or cut short: it cannot be "
                                                                        "opened."),
                                                         path, ReadError())
                                       : ReadError(),
                        UI::Icon::Error);
        ok = false;
    }
    if (ok && !file.Warnings().isEmpty())
        TellUnlessAutomated(DetailedMessage(QStringLiteral("Fields that this version of Kerv does not know were ignored."),
                                            path, file.Warnings().join(QLatin1Char('\n'))));
    if (ok) {
        // The order matters. The warning uses the comparison and the file generation found by
        // ReadData, and AfterRead clears outdated results before the upgrade. The path must be set
        // before TellBackupsOfOtherRuns, because the backup names it searches for are built from
        // the path.
        WarnOldVersion(comparison, file);
        AfterRead(comparison, running);
        UpgradeAfterLoad();
        m_pUI->LogEvent(QStringLiteral("file::open::kvd"));
        SetPathName(path);
        TellBackupsOfOtherRuns();
        AfterOpen();
        GenerateNodesAfterLoad();
    } else {
        // A refused or half-read file must not leave parts of itself behind, so the document
        // returns to the single initial stage.
        ResetModel();
    }
    StopTimer(timer);
    return ok;
}

bool CKervDoc::ReadHeader(CDataFile& file)
{
    if (Pelix::ReadPelixHeader(file, m_model))
        return true;
    // Only a file of another kind is called so; a damaged one says what is wrong.
    const bool otherKind = file.Error().startsWith(QLatin1String("not a Kerv data file"));
    // The heading depends on how the reader's error text begins. If that text is reworded, the
    // comparison must follow, or a file of another kind is announced as "Cannot read file".
    TellOpenFailure(DetailedMessage(otherKind ? QStringLiteral("Not a Pelix file") : QStringLiteral("Cannot read file"),
                                    file.RealFilePath(), file.Error()),
                    UI::Icon::Error);
    return false;
}

void CKervDoc::TellOpenFailure(const QString& text, UI::Icon icon)
{
    // Stored before Tell, so the cause can still be had from the document in automation mode,
    // where no message box appears.
    m_sOpenFailure = text;
    Tell(text, UI::Buttons::Ok, icon);
}

int CKervDoc::CheckFileVersion(bool& ok, const Pelix::Data::CProgTitles& running)
{
    ok = true;
    // Negative means that the file is later than this program, zero the same version, positive an
    // older file. The callers below rely on this sign.
    const int comparison = m_model.ProgTitles().CompareVersion(running.m_sProgramVersion, false);
    // Only a later file raises the question, and only "No" clears ok. An automated run skips it
    // and goes on, but the comparison is still returned, so AfterRead removes the results there
    // too.
    if (comparison < 0 && !m_bAutomationMode) {
        const QString text = QStringLiteral("This file was written by version %1 of Kerv which is later than this one.\n"
                                            "Reading it may lead to unpredictable errors and any results will be removed.\n\n"
                                            "Do you want to continue?")
                                 .arg(m_model.ProgTitles().ProgramVersion(false, false, false));
        if (Tell(text, UI::Buttons::YesNo, UI::Icon::Error, UI::Answer::Yes) == UI::Answer::No)
            ok = false;
    }
    return comparison;
}

void CKervDoc::WarnOldVersion(int comparison, const CDataFile& file)
{
    // Files of the same or a later version need no such warning; the later ones were dealt with in
    // CheckFileVersion.
    if (comparison <= 0 || TestProcedureMode() || m_bAutomationMode || file.IsJson())
        return;
    // The generation comes from the version of the loads record. Record version 1 gives generation
    // 3 and the longer text about surcharge factors; version 2 gives 4 and the shorter one.
    Tell(m_nFileGeneration < 4
             ? QStringLiteral("This file was written by a previous version of Kerv and the data must be reanalysed.\n\n"
                              "Please also check and reset any factors on surcharges as the partial factor format has "
                              "changed in this version.")
             : QStringLiteral("This file was written by a previous version\nof Kerv and the data must be reanalysed."));
}

void CKervDoc::AfterRead(int comparison, const Pelix::Data::CProgTitles& running)
{
    // Any difference counts, older or later: results of another version are dropped and the model
    // takes the running program's titles. It is then marked as modified, because it no longer
    // matches the file on disk.
    if (comparison == 0 || TestProcedureMode())
        return;
    ClearResultsOfOtherVersion();
    m_model.SetProgTitle(running);
    SetModifiedFlag();
}

void CKervDoc::ClearResultsOfOtherVersion()
{
    // Clearing a set also undoes what its analysis added to the model (the
    // integral-bridge stages and struts); a set with stability results only
    // is emptied too.
    ClearAllResultSets(true);
    // The loop empties the contents and keeps the set objects, so code that goes through the sets
    // still finds them.
    for (Pelix::Data::VekKervSetResult& set : m_model.m_setResults) {
        set.m_vResults.clear();
        set.m_vStabResults.clear();
        set.m_vStabResults2.clear();
        set.m_IBResults = Pelix::Data::VekKervIntegralBridgeResults();
    }
}

// ---------------------------------------------------------------- reading modules

int CKervDoc::ReadData(CDataFile& file)
{
    // The base class does the reading and calls back into CreateDocArgs and ReadModule. The checks
    // after it concern the model as a whole, so they have to wait until the modules are in. Zero
    // means failure, 1 success.
    if (!CVuDoc::ReadData(file))
        return 0;
    // The cast holds because CreateDocArgs makes a CKervDocArgs; a change there must keep that
    // type.
    const auto& args = static_cast<const CKervDocArgs&>(*CurrentArgs());
    const auto read = [&args](int key) { return args.m_modulesRead.contains(key); };
    // A model needs its stages; one written by hand (JSON) needs its
    // materials and node-generation values too: without one it would open as
    // something else.
    const std::vector<int> needed = file.IsJson() ? std::vector<int>{KervModuleKey::Materials, KervModuleKey::Stages,
                                                                      KervModuleKey::NodeGeneration}
                                                  : std::vector<int>{KervModuleKey::Stages};
    // The first missing key is the one reported. A binary file without materials passes this test,
    // while a JSON file without them is refused.
    for (const int key : needed)
        if (!read(key))
            return RefuseRead(file, QStringLiteral("the module \"%1\" is missing: a model needs it")
                                        .arg(KervModuleDescription(key)));
    // Re-analysing restores these copies: they are the model's own or the file is not.
    if (const QString problem = StoredIntegralBridgeProblem(); !problem.isEmpty())
        return RefuseRead(file, problem);
    if (args.m_oldPartialFactorsRead)
        MapOldPartialFactors();
    // A binary file without node-generation values predates the maximum
    // element length: its mesh is generated as it was, without one.
    if (!read(KervModuleKey::NodeGeneration) && !file.IsJson())
        m_model.m_nodeGenParams.m_dMaxElementLength = 0.0;
    if (args.m_loadsRecordVersion > 0)
        m_nFileGeneration = args.m_loadsRecordVersion < 2 ? 3 : 4;
    Pelix::Data::CHistory& history = m_model.History();
    // A file with a history gets a new record behind its last one: with 3 records, at indices 0 to
    // 2, the "Open" entry goes to index 3. Without a history, record 0 is started as for a new
    // model.
    history.OpenSession();
    if (args.m_historyRead)
        history.SetRecord(history.NumRecord(), history.UpdateSession(1, QStringLiteral("Open")));
    else
        history.SetRecord(0, history.UpdateSession(1, QStringLiteral("New")));
    return 1;
}

std::unique_ptr<Pelix::CVuDocArgs> CKervDoc::CreateDocArgs()
{
    // The arguments hold pointers to the document's own members, not copies, so they must not
    // outlive the document.
    return std::make_unique<CKervDocArgs>(&m_model, &m_bOldResults, &m_bWriteOldFormat, m_bAutomationMode, m_pUI);
}

int CKervDoc::ReadModule(CDataFile& file, const ModuleHeader& header, Pelix::CVuDocArgs& args)
{
    if (file.IsJson() && !JsonModuleKeyFitsName(file, header))
        return 1;
    const auto helper = MakeKervReadHelper(header.key, static_cast<CKervDocArgs&>(args));
    // A module that no helper knows is passed over and 1 is returned, so one unknown module does
    // not stop the rest from being read.
    if (!helper) {
        if (file.IsJson())
            WarnUnreadJsonModule(file, header);
        return 1;
    }
    // An empty curve module has no records for a helper, but the reader must still be moved to the
    // end of the module before the next one is read.
    if ((header.key == KervModuleKey::KDHCurves || header.key == KervModuleKey::RDHCurves) && header.count == 0) {
        file.ReadToEnd(Pelix::FileIO::Scope::Module);
        return 1;
    }
    // The frame is checked before the helper relies on the count and version in the header.
    if (!ModuleFrameReadable(file, header, static_cast<CKervDocArgs&>(args)))
        return 1;
    return helper->ReadData(file, header.count, header.version);
}

QString CKervDoc::ModuleDescription(int key) const { return KervModuleDescription(key); }

QString CKervDoc::FileFolder() const
{
    // Empty stands for a model without a file; OnFileSaveOldFormat then proposes a bare name
    // without a folder.
    return m_sPathName.isEmpty() ? QString() : QFileInfo(m_sPathName).absolutePath();
}

// ---------------------------------------------------------------- saving

bool CKervDoc::WriteData(CDataFile& file)
{
    CKervDocArgs args(&m_model, &m_bOldResults, &m_bWriteOldFormat, m_bAutomationMode, m_pUI);
    // The helpers write in the order of the list, and the first failure ends the writing.
    // OnSaveDocument then returns before it reaches SaveTo.
    for (const auto& helper : args.Helpers())
        if (!helper->WriteData(file))
            return false;
    return true;
}

bool CKervDoc::OnSaveDocument(const QString& path, QString* reason)
{
    CDataFile file(CDataFile::TypeOfPath(path));
    file.SetRealFilePath(path);
    // The file is stamped with the version of the running program, whichever version the model was
    // read from.
    m_model.SetProgTitle(Pelix::Data::CProgTitles());
    // Each stage's change marks as opening the file works them out, whatever
    // the edits since (stage inserts and deletions, the stage setters) left.
    for (int stage = 0; stage < static_cast<int>(m_model.m_stages.size()); ++stage)
        MarkStageChanges(stage);
    // A file for older programs keeps the first format (no checksums).
    Pelix::WritePelixHeader(file, m_model,
                            m_bWriteOldFormat ? Pelix::FileIO::kFirstFileFormatVersion : Pelix::FileIO::kFileFormatVersion);
    // Both tests are needed: a helper can report failure itself, or the failure can be recorded in
    // the file object while the helpers return true.
    if (!WriteData(file) || file.Failed()) {
        Tell(DetailedMessage(QStringLiteral("Error writing data"), path, file.Error()), UI::Buttons::Ok, UI::Icon::Error);
        if (reason)
            *reason = file.Error();
        return false;
    }
    if (!file.SaveTo(path)) {
        // The heading separates a target that could not be opened from one that opened and then
        // failed while being written.
        const QString heading = file.SaveOpened() ? QStringLiteral("Cannot write file") : QStringLiteral("Cannot open file");
        Tell(DetailedMessage(heading, path, file.Error()), UI::Buttons::Ok, UI::Icon::Error);
        if (reason)
            *reason = file.Error();
        return false;
    }
    if (!m_bSavingCopy)
        DeleteBackupFile(); // the file holds what the copy held
    // SaveCopyTo sets the counter to 0, so a copy does not rename the document or clear its
    // modified flag.
    if (m_nUpdateTitlesAfterSave && !m_bAutomationMode) {
        // The document is called by its new file from now on: tabs, caption, close prompt.
        SetTitle(QFileInfo(path).completeBaseName());
        m_pUI->UpdateViewTitles(*this, QFileInfo(path).fileName());
        SetModifiedFlag(false);
    }
    // A copy leaves the document tied to its former file; after an ordinary save the new path
    // becomes its own.
    if (!m_bSavingCopy)
        SetPathName(path);
    return true;
}

QString CKervDoc::CopyPathWithSuffix(const QString& suffix) const
{
    if (m_sPathName.isEmpty())
        return {};
    const QFileInfo info(m_sPathName);
    const QString extension = info.suffix().isEmpty() ? QStringLiteral("kvd") : info.suffix();
    // "wall.v2.kvd" with the suffix "_a" becomes "wall.v2_a.kvd" in the same folder. A file
    // without an extension gets "kvd".
    return info.dir().filePath(info.completeBaseName() + suffix + QLatin1Char('.') + extension);
}

bool CKervDoc::SaveCopyWithSuffix(const QString& suffix)
{
    const QString path = CopyPathWithSuffix(suffix);
    if (path.isEmpty())
        return false; // never saved: no folder to put the copy in
    return SaveCopyTo(path);
}

bool CKervDoc::SaveCopyTo(const QString& path, bool backup, QString* reason)
{
    // The flags make OnSaveDocument skip the new title, the new path and the removal of the
    // backup. The modified mark is put back afterwards, since saving a copy does not save the
    // document's own file.
    const bool modified = m_bModified;
    m_nUpdateTitlesAfterSave = 0;
    m_bSavingCopy = true;
    const bool saved = OnSaveDocument(path, reason);
    m_bSavingCopy = false;
    m_nUpdateTitlesAfterSave = 1;
    m_bModified = modified;
    if (saved && backup)
        QTextStream(stdout) << "Written backup file to " << QDir::toNativeSeparators(path) << Qt::endl;
    return saved;
}

namespace {

QDir BackupFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Backups"));
}

} // namespace

QString CKervDoc::BackupPath() const
{
    // The process number keeps two runs with the same model from writing over each other's copy.
    // For process 4711 a name looks like "wall_1a2b3c4d_4711bak.kvd".
    return BackupFolder().filePath(
        QStringLiteral("%1_%2bak.%3").arg(BackupStem(), QString::number(QCoreApplication::applicationPid()), BackupExtension()));
}

QString CKervDoc::BackupStem() const
{
    const QFileInfo info(m_sPathName);
    QString name = m_sPathName.isEmpty() ? m_sTitle : info.completeBaseName();
    // Each character outside this set becomes "_", so "Wall 3" gives "Wall_3". Two names may
    // become equal this way; the tag from the full path, 8 hex digits, still tells saved models
    // apart.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (m_sPathName.isEmpty())
        return name; // an untitled model's copy is told apart by the process alone
    // Models of one name in two folders keep a copy each.
    return name + QLatin1Char('_') +
           QString::fromLatin1(
               QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

QString CKervDoc::BackupExtension() const
{
    // The copy keeps the model's own extension, so it is saved as the same type of file.
    const QString extension = QFileInfo(m_sPathName).suffix();
    return extension.isEmpty() ? QStringLiteral("kvd") : extension;
}

bool CKervDoc::SaveBackup()
{
    const QString path = BackupPath();
    // A folder that cannot be made shows up as a failed save just below. That return leaves an
    // earlier backup and its lock in place.
    QDir().mkpath(QFileInfo(path).path());
    if (!SaveCopyTo(path, true))
        return false;
    // After Save As the backup name changes and the old copy must go. This has to happen before
    // m_sBackupWritten takes the new path, or DeleteBackupFile would remove the copy just written.
    if (path != m_sBackupWritten)
        DeleteBackupFile(); // the copy under the model's former name
    m_sBackupWritten = path;
    m_backupLock.Hold(path); // written afresh: another run tells by the lock that this one keeps it
    return true;
}

void CKervDoc::DeleteBackupFile()
{
    // The lock is let go first, then the file is removed. Clearing the stored path makes a second
    // call harmless, and a document that wrote no backup removes nothing.
    m_backupLock.Release();
    if (!m_sBackupWritten.isEmpty())
        QFile::remove(m_sBackupWritten);
    m_sBackupWritten.clear();
}

void CKervDoc::TellBackupsOfOtherRuns()
{
    const QString ours = QFileInfo(BackupPath()).fileName();
    const QStringList pattern{QStringLiteral("%1_*bak.%2").arg(BackupStem(), BackupExtension())};
    // The stem ends in the path's tag, so only a process number may stand between it and "bak".
    const QRegularExpression otherRun(QStringLiteral("^%1_[0-9]+bak\\.").arg(QRegularExpression::escape(BackupStem())));
    QStringList kept, left;
    for (const QFileInfo& copy : BackupFolder().entryInfoList(pattern, QDir::Files, QDir::Name)) {
        // The wildcard search can also find names with more text before "bak"; the expression lets
        // only digits through. "wall_1a2b3c4d_4711bak.kvd" matches, "wall_1a2b3c4d_x_4711bak.kvd"
        // does not. This run's own copy is skipped.
        if (copy.fileName() == ours || !otherRun.match(copy.fileName()).hasMatch())
            continue;
        // The lock decides the group: a held one means that its run is still working, a free one
        // that the run has ended and left the copy behind.
        const QString path = copy.absoluteFilePath();
        (BackupLock::IsHeld(path) ? kept : left) << QDir::toNativeSeparators(path);
    }
    QStringList told;
    if (!kept.isEmpty())
        told << QStringLiteral("This model is open in another run of Kerv that is still running. That run keeps a "
                               "backup copy of its changes not yet saved, and deletes it when it saves or closes the "
                               "model; whichever run saves the model last replaces what the other saved.\n\n%1")
                    .arg(kept.join(QLatin1Char('\n')));
    if (!left.isEmpty())
        told << QStringLiteral("A backup copy of this model was left by a run of Kerv that has ended; it may hold "
                               "unsaved work. It is kept: open it and Save As to keep that work, or delete it.\n\n%1")
                    .arg(left.join(QLatin1Char('\n')));
    if (!told.isEmpty())
        TellUnlessAutomated(told.join(QStringLiteral("\n\n")));
}

bool CKervDoc::OnFileSaveAs()
{
    // Proposed: the document's own file (its folder, name and type); a model
    // never saved proposes its title.
    const QString proposed = GetPathName().isEmpty() ? GetTitle() : GetPathName();
    const QString extension = QFileInfo(proposed).suffix();
    // Each filter ends with "|", so the two can be joined in either order. The document's present
    // type is put first.
    const QString kvd = QStringLiteral("Kerv Data File (*.kvd)|*.kvd|");
    const QString json = QStringLiteral("Json Data File (*.json)|*.json|");
    const bool jsonFirst = extension.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    const QString path = m_pUI->AskSavePath(QStringLiteral("Save As"), proposed, extension, jsonFirst ? json + kvd : kvd + json);
    // An empty path means that the dialog was cancelled, which is not an error and gets no
    // message.
    if (path.isEmpty())
        return false;
    try {
        // A save that returns false has already told its reason in OnSaveDocument; the handler
        // below serves writers that throw instead.
        return OnSaveDocument(path);
    } catch (const std::exception&) {
        Tell(QStringLiteral("Json file Save Error!"), UI::Buttons::Ok, UI::Icon::Error);
    }
    return false;
}

bool CKervDoc::OnFileSaveOldFormat(QString* written)
{
    // The mark goes before the extension: "wall.kvd" becomes "wall_182.kvd", and a title without a
    // dot, "wall", becomes "wall_182".
    QString proposed = GetTitle();
    if (proposed.contains(QLatin1Char('.')))
        proposed.replace(QLatin1Char('.'), QStringLiteral("_182."));
    else
        proposed += QStringLiteral("_182");
    if (!FileFolder().isEmpty())
        proposed = QDir(FileFolder()).filePath(proposed);
    const QString path = m_pUI->AskSavePath(QStringLiteral("Save in old format"), proposed, QStringLiteral("kvd"),
                                            QStringLiteral("Kerv data files (*.kvd)|*.kvd|All files (*.*)|*.*||"));
    if (path.isEmpty())
        return false;
    // A copy for older programs: the document stays with its own file, so
    // its next Save never writes over the old-format copy.
    m_bWriteOldFormat = true;
    const bool saved = SaveCopyTo(path);
    // Turned off whether or not the copy was saved, because the next ordinary save reads the same
    // flag for its header and its modules.
    m_bWriteOldFormat = false;
    if (saved && written)
        *written = path;
    return saved;
}

// ---------------------------------------------------------------- working copy

QString CKervDoc::MakeWorkingPath(const QString& title, QString* reason)
{
    // The extension is added so that completeBaseName removes just that. The title "wall.v2"
    // becomes "wall.v2.kvd" and then the stem "wall.v2"; without this step ".v2" would be lost.
    QString name = title;
    if (QFileInfo(name).suffix().toLower() != QLatin1String("kvd"))
        name += QStringLiteral(".kvd");
    const QString stem = QFileInfo(name).completeBaseName();
    const QString folder = WorkingCopies::ProcessFolder(reason);
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    for (int n = 0; n < 10000; ++n) {
        QFile file(dir.filePath(QStringLiteral("%1_M%2.kvd").arg(stem, QString::number(n))));
        // NewOnly fails if the file exists, so finding a free name and claiming it are one step.
        // The file is left empty, open to its owner alone. If "wall_M0.kvd" is taken,
        // "wall_M1.kvd" is tried next.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return file.fileName();
        if (!file.exists())
            break; // the folder refuses new files
        if (reason)
            *reason = file.errorString();
    }
    if (reason)
        *reason = QStringLiteral("cannot make a working copy in %1").arg(folder);
    return {};
}

QString CKervDoc::MakeWorkingCopy(const QString& source, QString& reason)
{
    // The copy of the previously opened file goes first, since m_sWorkingPath can remember only
    // one.
    RemoveWorkingCopy();
    QFile in(source);
    if (QFileInfo(source).isDir()) {
        reason = QStringLiteral("it is a folder, not a file");
        return {};
    }
    if (!in.open(QIODevice::ReadOnly)) {
        reason = in.errorString();
        return {};
    }
    m_sWorkingPath = MakeWorkingPath(GetTitle(), &reason);
    if (m_sWorkingPath.isEmpty())
        return {};
    // Tracked as soon as the file exists, so the failure branches below can undo both the file and
    // the tracking through RemoveWorkingCopy.
    WorkingCopies::Track(m_sWorkingPath);
    QFile out(m_sWorkingPath);
    const QByteArray bytes = in.readAll();
    // readAll returns what it got even after a read error, so the error state must be asked for;
    // otherwise a partial copy would pass as the whole file.
    if (in.error() != QFileDevice::NoError) {
        reason = in.errorString();
        RemoveWorkingCopy();
        return {};
    }
    // A short write counts as failure too: fewer bytes written than read, as on a full disk,
    // removes the copy.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        reason = out.errorString();
        RemoveWorkingCopy();
        return {};
    }
    return m_sWorkingPath;
}

void CKervDoc::RemoveWorkingCopy()
{
    // With no working copy this does nothing, so the destructor and the failure branches can call
    // it without a test.
    if (!m_sWorkingPath.isEmpty()) {
        QFile::remove(m_sWorkingPath);
        WorkingCopies::Untrack(m_sWorkingPath);
    }
    m_sWorkingPath.clear();
}
