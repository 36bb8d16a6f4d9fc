#pragma once

#include "app/BackupLock.h"
#include "app/KervDataCheck.h"
#include "app/KervDocNotifier.h"
#include "app/KervDocUIServices.h"
#include "app/StageDataKind.h"
#include "app/UpdateHint.h"
#include "calc/IAnalysisCallback.h"
#include "calc/KervData.h"
#include "platform/data/VekKervTemplate.h"
#include "platform/fileio/VuDoc.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The process-wide run mode: the batch test sets TestProcedure.
enum class AnalysisRunMode : int { Normal = 1, TestProcedure = 3 };
AnalysisRunMode GetAnalysisRunMode();
void SetAnalysisRunMode(AnalysisRunMode mode);

// The document: one model, opened from and saved to a data file. Headless:
// everything it asks of the user goes through IKervDocUIServices.
class KervModelSnapshot;

class CKervDoc : public Pelix::CVuDoc
{
public:
    enum class GraphicalInputMode : int { NodeLevels = 0, WallEI = 1, SoilZones = 2, Water = 3, None = 4 };

    // ui: the program's services; null gives the document silent ones of its own.
    explicit CKervDoc(IKervDocUIServices* ui = nullptr);
    ~CKervDoc() override;
    CKervDoc(const CKervDoc&) = delete;
    CKervDoc& operator=(const CKervDoc&) = delete;

    KervData& ModelData() { return m_model; }
    const KervData& ModelData() const { return m_model; }
    IKervDocUIServices& UI() { return *m_pUI; }

    // The application runs as an automation server: no prompts.
    void SetAutomationMode(bool on) { m_bAutomationMode = on; }
    bool AutomationMode() const { return m_bAutomationMode; }

    const QString& GetPathName() const { return m_sPathName; }
    void SetPathName(const QString& path) { m_sPathName = path; }
    QString FileFolder() const override;
    const QString& GetTitle() const { return m_sTitle; }
    void SetTitle(const QString& title) { m_sTitle = title; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // A message's text as its first line, then the file's path (unless the
    // reason names it) and the reason, when there is one.
    static QString DetailedMessage(const QString& text, const QString& path, const QString& reason);
    // Models with their results run to some megabytes: a file of a gigabyte holds none.
    static constexpr qint64 kLargestModelBytes = qint64{1} << 30;
    // Why path cannot hold a model to open (a folder, a device or pipe, a file
    // larger than any model); empty when it may.
    static QString NotAModelFile(const QString& path);

    bool OnNewDocument();
    // Opens a binary or JSON data file; false, after a message, when the
    // file cannot be read whole (the model is then left empty).
    bool OnOpenDocument(const QString& path);
    // Why the last open failed, as its message said it; empty when it opened.
    const QString& OpenFailure() const { return m_sOpenFailure; }
    // Writes the model to path through a temporary file renamed over it;
    // false, after a message, when anything fails (the file at path is then
    // unchanged).
    bool OnSaveDocument(const QString& path, QString* reason = nullptr);
    int ReadData(Pelix::FileIO::CDataFile& file) override;
    virtual bool WriteData(Pelix::FileIO::CDataFile& file);

    // A copy beside the document: its name without the last extension, the
    // suffix, then the document's extension ("bak" gives the backup copy).
    // False when it was not written (never saved, or the save failed).
    bool SaveCopyWithSuffix(const QString& suffix);
    // Writes the model to path without renaming the document or changing
    // its modified flag; a backup copy says where it went on standard output
    // ("Written backup file to ..."). False when it was not written, with
    // the file layer's reason in reason when given.
    bool SaveCopyTo(const QString& path, bool backup = false, QString* reason = nullptr);
    // The backup copy (the timed autosave, and before a stability check) is
    // the program's own file in its data folder, never one beside the model,
    // where a file of that name may be the user's: named from the model's
    // name and folder (an untitled model's from its title) and the process,
    // so two programs never share one.
    QString BackupPath() const;
    // False when the copy was not written.
    bool SaveBackup();
    // The copy is not needed once the model is saved to its own file,
    // analysed or closed. Only the copy this document wrote is deleted: one
    // left by a run that ended (a crash) may be the only record of its work.
    void DeleteBackupFile();
    QString CopyPathWithSuffix(const QString& suffix) const;
    // Save As: true when the file was written (the document is then called by it).
    bool OnFileSaveAs();
    // Save in old format: a copy for older programs; true, with its path in
    // written, when the file was written.
    bool OnFileSaveOldFormat(QString* written = nullptr);

    // Pre-analysis data check: status is a CheckDataStatus, report the
    // findings, one CR LF ended line each. May set a bottom node's EI to 0
    // (the document is then marked modified).
    void CheckData(int& status, QString& report);
    // One analysis per factor set that runs (the unfactored sets when
    // included, then the selected sets of the current code), each into the
    // result set of its place in that order; then the two thermal stages
    // after an integral-bridge stage. Without reuse the results there are go
    // first. callback may be null.
    void RunAnalysis(IAnalysisCallback* callback, bool reuse);
    // Moves every result set's stage results to its previous results, then re-analyses.
    void KeepResultsAndReanalyse();
    // Clears the results (keeping the result sets in test-procedure mode)
    // and analyses again, reporting to callback when given.
    void Reanalyse(IAnalysisCallback* callback = nullptr);
    // The Analyse command without a window (automation, the headless
    // runner): the window's steps before its check (coefficients from phi,
    // results cleared with the stages and struts their analysis added, nodes
    // generated when automatic), the data check, and, unless it found an
    // error, the analysis. Returns the check's CheckDataStatus; report holds
    // its findings (and why nodes could not be generated). A model with a
    // range of toe levels is not analysed: its copies, one per toe level, are
    // written instead (see GenerateNodes), report names them and the status
    // is CheckDataErrors.
    // The data check refusing the run leaves the model as it was (what
    // toe-level copies written in its place change stays).
    int AnalyseChecked(IAnalysisCallback* callback, QString& report);
    // The window's Analyse: the model as the command found it is held until
    // the data check of its progress view has run. A check that refuses the
    // run puts it back (the views are told); one that passes lets it go.
    void HoldModelBeforeAnalyse();
    void EndAnalyseCheck(bool refused);
    // AnalyseChecked without the analysis: the steps before it and the data
    // check, with the same status and report (the model is changed as
    // AnalyseChecked changes it; a model of one stage is only checked).
    int PrepareAndCheck(QString& report);
    // Whether Analyse writes one model per toe level in place of analysing
    // the model: its nodes are generated over a range of toe levels.
    bool AnalysesToeLevelCopiesInstead() const;
    // What Analyse did in place of the analysis of a model with a range of
    // toe levels: the copies the last generation wrote, each to be opened
    // and analysed, or that none could be written. CR LF ended lines.
    QString ToeLevelCopiesWritten() const;

    // A new, empty working-copy file (mode 0600) in the process's private
    // folder (WorkingCopies), created exclusively, named from the title with
    // "_M<n>.kvd"; empty on failure, with the reason when asked.
    static QString MakeWorkingPath(const QString& title, QString* reason = nullptr);
    const QString& WorkingPath() const { return m_sWorkingPath; }

    // --- Update hints and results invalidation ---------------------------------
    // Views connect to the notifier's signal; UpdateAllViews emits it.
    KervDocNotifier& Notifier() { return m_notifier; }
    void UpdateAllViews(QObject* sender, long hint, QObject* object = nullptr);
    // Update of all views, then the explorer pane, with one UpdateHint.
    void UpdateViewsAndGateway(QObject* sender, long hint, QObject* object = nullptr);
    bool ResultsExist() const;
    // Asks (when ask) before deleting all results; false only when the user cancelled.
    bool ConfirmAndDeleteResults(bool ask, bool rebuildZones, bool deleteNodes, bool includeStability);
    // Empties one result set and undoes what its analysis added to the model.
    void ClearResultSet(int set, bool includeStability);
    // ClearResultSet of every result set; the sets themselves stay.
    void ClearAllResultSets(bool includeStability);
    // Deletes the stability check's results of every set and what the check
    // wrote into the model, closes the views that show them and tells the
    // views: an analysis does so before it runs.
    void DeleteStabilityResults();
    // Deletes the generated nodes of every stage, after the results when deleteResults is set (so that the stage
    // an integral-bridge analysis replaced comes back before its nodes go); false when nothing was done.
    bool DeleteNodes(bool ask, bool deleteResults);

    // --- Node, soil-zone and strut consistency (neither ask nor broadcast) ------
    // fromLevels: each strut's node from its level; else its level from its node.
    void SyncStrutNodes(bool fromLevels);
    // The generated node levels into every stage, with EI, zones and strut nodes.
    void ApplyGeneratedNodes(int toeStep);
    // Moves node (0-based) of every stage to level. Per-node data follows its
    // level: in each stage but ownStage (-1: none) the node takes the wall EI,
    // soil zones and spring lengths that stage's nodes gave that level.
    void MoveNode(int node, double level, int ownStage);
    // Every stage's soil layers and wall EI profile from its nodes.
    void RebuildSoilZones();
    // Struts and point wall loads keep their nodes when the nodes are
    // renumbered: newNumber[n - 1] is the new number of node n (0: gone).
    void RenumberNodeReferences(const std::vector<int>& newNumber);
    // Puts every stage's nodes in descending order of the current stage's
    // levels (equal levels keep their order), struts and wall loads following
    // their nodes; false when the nodes were in order already.
    bool OrderNodesByLevel();
    // Removes layers of one side that repeat the material above; the layer count - 1.
    int MergeRepeatedSoilZones(int stage, bool left);
    // Whether the last stage has the node its seismic water strut needs (or needs none).
    bool CheckSeismicFinalStage() const;
    // Whether the current stage has nodes at the levels of its seismic struts.
    bool CheckSeismicStrutNodes() const;

    // --- Node generation -------------------------------------------------------
    // Generates the nodes of every stage, or with a varying toe level writes
    // one "_Toe<n>" copy per toe step; false after a refusal or a failure.
    // A range is written whole or not at all: every toe of it is meshed and
    // checked before any copy is written, and a copy that cannot be written
    // takes the ones written before it away again. Anything already at a
    // copy's path (a link too) is replaced only when the user says so.
    bool GenerateNodes();
    // The maximum element length, m, that the last generation took for a
    // model that sets none because the default needed more nodes than the
    // model's limit; 0 when it took the model's own or the default.
    double LengthenedMaxElement() const { return m_dLengthenedMaxElement; }
    // The copies the last generation wrote, one per toe level in toe order
    // (none when it generated nodes for one toe).
    const QStringList& ToeLevelCopies() const { return m_toeLevelCopies; }
    // Why the last generation wrote no copy of a toe range: its code is not
    // one of VaryingToeLevel's, a toe level of the range is refused, or under
    // automation a file was already at a copy's path, the nodes of a toe
    // level cannot be generated or rest its toe on the rigid boundary, or a
    // copy could not be written. Empty otherwise.
    const QString& ToeLevelCopiesRefusal() const { return m_sToeLevelCopiesRefusal; }
    // Why the last generation stopped, as its message said (without the
    // "Node generation error: " heading); empty when it did not stop, or
    // stopped only for a toe-level copy (ToeLevelCopiesRefusal).
    const QString& NodeGenerationRefusal() const { return m_sNodeGenerationRefusal; }
    // Why the last generation made no nodes: "The nodes could not be
    // generated", with the refusal when there is one; or the toe-level copies'.
    QString NodesNotGeneratedReason() const;

    // Stage data by StageDataKind. These neither ask nor broadcast.
    // Whether the stage's data of the kind differs from the stage before.
    bool StageDataChanged(int stage, int kind) const;
    // The stage's change marks from its data: each kind that Open marks is
    // marked where the stage differs from the one before (wall data from
    // stage 1 on). Open and every save keep them so, so that the file holds
    // what opening it works out again.
    void MarkStageChanges(int stage);
    // The first stage after the current one whose data of the kind differs
    // from its predecessor; the stage count when there is none.
    int NextStageWithChange(int kind) const;
    // The same after the given stage.
    int NextStageWithChangeAfter(int kind, int stage) const;
    // Copies the kind's data of stage from into stages from + 1 to limit - 1.
    void PropagateStageData(int kind, int from, int limit);
    // Recomputes the node EI of the stages that relax the wall.
    void ApplyWallRelaxation();
    // Whether one side's water profile of the stage differs from the stage before.
    bool GroundWaterChanged(int stage, bool left) const;

    // Post-load upgrade: brings a model read from a file up to this
    // program's rules (the version gates compare with the file's versions).
    void UpgradeAfterLoad();
    // Recomputes the calculated earth-pressure coefficients of the materials;
    // when a value the file gave changed, says so and deletes all results
    // (values the file left out are filled in without a word).
    void CheckEarthPressureCoefficients();
    // Maps the single factor-of-safety record of an old file onto the
    // design code and the factor sets.
    void MapOldPartialFactors();
    // Clears the use-in-analysis flag of the first factor set of that name
    // (case-sensitive); false when there is none.
    bool DeselectFactorSet(const QString& name);

    // --- The shown stage --------------------------------------------------------
    // Before the stage list is edited: asks whether records typed into the
    // tables but not stored may be given up; false when the user keeps them.
    bool ConfirmDiscardTypedRecords();
    // Shows another stage (m_nCurrentStage), once ConfirmDiscardTypedRecords
    // allows it; false, with the stage kept, when the user keeps the records.
    bool SetCurrentStage(int stage);

    // Fields (the model's display and output state).
    int m_nExternalDataKind = 0;
    int m_nCurrentStage = 0;
    GraphicalInputMode m_graphicalInputMode = GraphicalInputMode::SoilZones;
    float m_fProblemBottom = -15.0f;
    float m_fProblemTop = 0.0f;
    int m_nCurrentResultSet = 0;
    int m_nComparisonResultSet = 0;
    bool m_bComparisonOn = false;
    bool m_bOldResults = false;
    // Which results the graphical output shows: true a full analysis's, false the stability check's.
    bool m_bAnalysedKind = false;
    int m_factorViewCode = 1;
    int m_bSelNotes = 0, m_bSelGeometry = 0, m_bSelSoilProperties = 0, m_bSelSurcharges = 0, m_bSelWallLoads = 0,
        m_bSelStruts = 0, m_bSelStageChanges = 0, m_bSelFullResults = 0, m_bSelMaterialLayers = 0,
        m_bSelWallEIProfile = 0;
    int m_bSelStabilityResults = 0;   // chosen in the print selection; no report reads it
    int m_bPlotDisplacement = 0, m_bPlotPressures = 0, m_bPlotBending = 0, m_bPlotShear = 0, m_bPlotEnvelope = 0;
    bool m_bFullGraphicalOutput = false;
    // An "Analyse" whose data check let it run waits to run (at "Proceed" or
    // for its start): the stability check's results it deletes are not offered.
    bool m_bAnalysisWaits = false;
    bool m_bWriteOldFormat = false;
    bool m_bSavingCopy = false;
    QString m_sBackupWritten; // the backup copy this document wrote, until deleted
    BackupLock m_backupLock;  // held on that copy while this program keeps it
    int m_nUpdateTitlesAfterSave = 1;
    int m_bPrintSelectionPending = 0;
    QString m_sTemplateFilePath;
    QString m_sExportPath;
    std::vector<Pelix::Data::VekKervTemplate> m_vTemplates;
    // Chooses the old-version warning: below 4 for files whose surcharges
    // predate their own factors (Loads records before version 2).
    int m_nFileGeneration = 4;

protected:
    std::unique_ptr<Pelix::CVuDocArgs> CreateDocArgs() override;
    int ReadModule(Pelix::FileIO::CDataFile& file, const Pelix::FileIO::ModuleHeader& header,
                   Pelix::CVuDocArgs& args) override;
    QString ModuleDescription(int key) const override;

    int StartTimer(int&) { return 0; }
    void StopTimer(int&) {}
    // The working copy of source; empty with the reason when it cannot be made.
    QString MakeWorkingCopy(const QString& source, QString& reason);
    bool ReadHeader(Pelix::FileIO::CDataFile& file);
    // Tells why the file does not open and keeps it for OpenFailure.
    void TellOpenFailure(const QString& text, IKervDocUIServices::Icon icon);
    int CheckFileVersion(bool& ok, const Pelix::Data::CProgTitles& running);
    void WarnOldVersion(int comparison, const Pelix::FileIO::CDataFile& file);
    void AfterRead(int comparison, const Pelix::Data::CProgTitles& running);
    // The batch test re-analyses an opened model that has results.
    void AfterOpen();
    // Generates the nodes of a model read without them (a file written by
    // hand) when its nodes are generated automatically at a toe the user
    // gave (no toe range): the only case the parameters ask for it after loading.
    void GenerateNodesAfterLoad();

private:
    // A fresh model with one stage, "Initial condition".
    void ResetModel();
    // Clears every result set (undoing what its analysis added to the model)
    // and empties its stability and integral-bridge results.
    void ClearResultsOfOtherVersion();
    void RemoveWorkingCopy();
    // Results invalidation helpers.
    bool AskToDeleteResults(bool rebuildZones, bool deleteNodes);
    bool IsReplacedIntegralBridgeStage(int set, int stage) const;
    bool RestoreIntegralBridgeStage(int set, int stage);
    // Why a result set's copies of the stage and deck strut from before its
    // integral-bridge analysis, which clearing it restores, are not the
    // model's own; empty when they are.
    QString StoredIntegralBridgeProblem() const;
    void ClampCurrentStage();
    void CloseResultViews(bool includeStability);
    void CloseStabilityViews();
    void ShowToeNotCalculated();
    void ForgetStabilityResults();
    void RelayoutNodeInputViews();
    // Node generation helpers.
    bool CheckToeForNodeGeneration();
    bool CheckFirstToe();
    bool RefuseToeRange(const QString& problem);
    // Keeps message as the reason generation stopped and tells it; false.
    bool RefuseNodeGeneration(const QString& message);
    // quiet: the generator's messages and questions go there, not to the user.
    bool GenerateNodesForToe(int toeStep, IKervDocUIServices* quiet = nullptr);
    bool GenerateToeLevelFiles();
    // Meshes every toe of the range as one toe is meshed and checked; false
    // after naming the first that fails. The model's nodes are kept.
    bool CheckEveryToeOfRange();
    // Writes one copy per toe; false after taking back what it wrote.
    bool WriteToeLevelCopies();
    QString ToeLevelCopyPath(int toeStep) const;
    bool MayReplaceToeLevelCopies();
    bool SaveToeLevelCopy(int toeStep, QString& reason);
    IKervDocUIServices::Answer Tell(const QString& text, IKervDocUIServices::Buttons buttons = IKervDocUIServices::Buttons::Ok,
                                    IKervDocUIServices::Icon icon = IKervDocUIServices::Icon::Information,
                                    IKervDocUIServices::Answer silentAnswer = IKervDocUIServices::Answer::Ok);
    // An information message; true when it was shown and answered OK. Under
    // automation it goes to the log instead and gives false.
    bool TellUnlessAutomated(const QString& text);
    // The parts of a backup copy's name before the process and after "bak.".
    QString BackupStem() const;
    QString BackupExtension() const;
    // Says once, on open, where copies of the model left by runs that ended are; never deletes them.
    void TellBackupsOfOtherRuns();
    // Post-load upgrade helpers.
    void TakeProblemLevelsFromNodes();
    void UpgradeDrainage();

    KervData m_model;
    std::unique_ptr<SilentDocUIServices> m_ownUI;
    IKervDocUIServices* m_pUI;
    bool m_bAutomationMode = false;
    QString m_sOpenFailure;
    double m_dLengthenedMaxElement = 0.0;
    QStringList m_toeLevelCopies;
    std::unique_ptr<KervModelSnapshot> m_modelBeforeAnalyse;
    QString m_sToeLevelCopiesRefusal;
    QString m_sNodeGenerationRefusal;
    QString m_sPathName;
    QString m_sTitle;
    bool m_bModified = false;
    QString m_sWorkingPath;
    // The program and file versions of the file last read (this program's
    // until one is read); the post-load upgrade's version gates use them.
    Pelix::Data::CProgTitles m_fileTitles;
    KervDocNotifier m_notifier;
};
