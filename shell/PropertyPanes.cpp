/*
 * Shows and edits the titles, units and preferences in property grids. The shared base pane clears
 * the grid, has the derived pane fill it through SetValues and then sets its read-only state. An
 * edit comes back as a property id: it is checked against the lock and ConfirmChange, stored by
 * GetValues, and then announced to the document's views with the pane's own hint. The active
 * document is looked up on each use, and may be null; units then fall back to the application's,
 * while preferences always belong to the application.
 */
#include "shell/PropertyPanes.h"

#include "app/KervDoc.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/PropertyGrid.h"
#include "platform/gui/core/BusyGuard.h"
#include "platform/util/Dimension.h"
#include "shell/KervApp.h"
#include "shell/MainFrame.h"
#include "shell/TitlesView.h"

#include <QTimer>
#include <QVBoxLayout>

// The grid starts empty. It can't be filled here, since SetValues belongs to the derived pane,
// which is not yet constructed; Refresh must be called afterwards. The grid is a child of the
// pane, so Qt deletes it with the pane.
CKervPaneModifyProperties::CKervPaneModifyProperties(CMainFrame& frame, long hint, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_pGrid(new Pelix::PropertyGrid(this)), m_nHint(hint)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pGrid);
    connect(m_pGrid, &Pelix::PropertyGrid::PropertyChanged, this, &CKervPaneModifyProperties::OnPropertyChanged);
}

CKervDoc* CKervPaneModifyProperties::ModelDoc() const { return m_frame.ActiveDoc(); }

void CKervPaneModifyProperties::Refresh()
{
    // The SetValues methods only add rows, so without this a second refresh would show each row
    // twice.
    m_pGrid->Clear();
    SetValues();
    FollowLock();
}

void CKervPaneModifyProperties::FollowLock() { m_pGrid->SetReadOnly(!CanModify()); }

bool CKervPaneModifyProperties::IsLocked(const CKervDoc& doc)
{
    // Existing results lock the model's data, as an edit would leave them describing other input;
    // a running task locks it as well.
    return doc.ResultsExist() || Pelix::BusyGuard::IsBusy();
}

void CKervPaneModifyProperties::OnPropertyChanged(int propertyId)
{
    // The lock is tested again here because it may have changed since the grid was last made
    // read-only or editable. It goes first, so a locked pane asks the user nothing.
    if (!CanModify() || !ConfirmChange()) {
        // Refused: the grid shows the stored values again once the edit has ended.
        QTimer::singleShot(0, this, &CKervPaneModifyProperties::Refresh);
        return;
    }
    // Stored before the update goes out, so that views redrawn by the hint read the new value.
    // Without a document there is nobody to notify, but GetValues may still have stored something.
    GetValues(propertyId);
    if (CKervDoc* doc = ModelDoc())
        doc->UpdateViewsAndGateway(nullptr, m_nHint);
}

// ----------------------------------------------------------------- titles

namespace {
// These ids are also indices into the fields array in GetValues, so both must keep the same order,
// starting at 1.
enum TitleId { JobTitle = 1, SubTitle, CalcHeading, JobNumber, Initials, Notes };
} // namespace

CTitlesPaneModifyProperties::CTitlesPaneModifyProperties(CMainFrame& frame, QWidget* parent)
    : CKervPaneModifyProperties(frame, UpdateHint::TitlesChanged, parent)
{
    Pelix::Help::SetTopic(*this, kTitlesHelpTopic);
}

bool CTitlesPaneModifyProperties::CanModify() const
{
    const CKervDoc* doc = ModelDoc();
    // Titles exist only in a document, so without one the pane is read-only. The units pane does
    // the opposite.
    return doc && !IsLocked(*doc);
}

void CTitlesPaneModifyProperties::SetValues()
{
    const CKervDoc* doc = ModelDoc();
    const Pelix::Data::CTitles titles = doc ? doc->ModelData().Titles() : Pelix::Data::CTitles();
    m_pGrid->AddGroup(QStringLiteral("Titles"));
    m_pGrid->AddText(JobTitle, QStringLiteral("Job title"), titles.m_sJobTitle);
    m_pGrid->AddText(SubTitle, QStringLiteral("Sub title"), titles.m_sSubTitle);
    m_pGrid->AddText(CalcHeading, QStringLiteral("Calculation heading"), titles.m_sCalcHeading);
    m_pGrid->AddText(JobNumber, QStringLiteral("Job number"), titles.m_sJobNumber);
    m_pGrid->AddText(Initials, QStringLiteral("Initials"), titles.m_sInitials);
    m_pGrid->AddText(Notes, QStringLiteral("Notes"), titles.m_sNotes);
}

void CTitlesPaneModifyProperties::GetValues(int propertyId)
{
    CKervDoc* doc = ModelDoc();
    if (!doc)
        return;
    // Works on a copy of all the titles, changes one field and writes the whole set back.
    Pelix::Data::CTitles titles = doc->ModelData().Titles();
    // The null entry fills index 0, which no id uses: JobTitle is 1 and Notes is 6, so fields[6]
    // is the notes text.
    QString* fields[] = {nullptr,
                         &titles.m_sJobTitle,
                         &titles.m_sSubTitle,
                         &titles.m_sCalcHeading,
                         &titles.m_sJobNumber,
                         &titles.m_sInitials,
                         &titles.m_sNotes};
    // Must come before the indexing below; an unknown id changes nothing and leaves the document
    // unmodified.
    if (propertyId < JobTitle || propertyId > Notes)
        return;
    *fields[propertyId] = m_pGrid->Value(propertyId).toString();
    doc->ModelData().SetTitle(titles);
    doc->SetModifiedFlag();
}

// ------------------------------------------------------------------ units

namespace {

const std::pair<int, const char*> kDimensionNames[] = {
    {Pelix::Dimension::Force, "Force"},
    {Pelix::Dimension::Length, "Length"},
    {Pelix::Dimension::Angle, "Angle"},
    {Pelix::Dimension::Acceleration, "Acceleration"},
    {Pelix::Dimension::Displacement, "Displacement"},
    {Pelix::Dimension::Modulus, "Modulus"},
    {Pelix::Dimension::Rotation, "Rotation"},
    {Pelix::Dimension::NodeEI, "Wall EI"},
    {Pelix::Dimension::Stress, "Stress"},
    {Pelix::Dimension::ForcePerRun, "Force per run"},
    {Pelix::Dimension::MomentPerRun, "Moment per run"},
    {Pelix::Dimension::ProfileEI, "Profile EI"},
    {Pelix::Dimension::PerRun, "Per run"},
    {Pelix::Dimension::UnitWeight, "Unit weight"},
};

QString DimensionName(int dimension)
{
    for (const auto& [id, name] : kDimensionNames)
        if (id == dimension)
            return QString::fromLatin1(name);
    // A dimension without a name in the table still gets a row, labelled with its number.
    return QString::number(dimension);
}

} // namespace

CUnitsPaneModifyProperties::CUnitsPaneModifyProperties(CMainFrame& frame, QWidget* parent)
    : CKervPaneModifyProperties(frame, UpdateHint::UnitsChanged, parent)
{
    Pelix::Help::SetTopic(*this, kTitlesHelpTopic); // titles, units and preferences share one page
}

bool CUnitsPaneModifyProperties::CanModify() const
{
    const CKervDoc* doc = ModelDoc();
    // Without a document the pane edits the application's units, which no results can lock.
    return !doc || !IsLocked(*doc);
}

void CUnitsPaneModifyProperties::SetValues()
{
    const CKervDoc* doc = ModelDoc();
    const Pelix::Data::CUnit& units = doc ? doc->ModelData().Units() : m_frame.App().m_Units;
    m_pGrid->AddGroup(QStringLiteral("Units"));
    for (int dimension : units.Dimensions()) {
        QStringList labels;
        for (const auto& choice : units.Choices(dimension))
            labels << choice.m_sLabel;
        // The dimension serves as the row's property id, and the labels keep the order of Choices.
        // GetValues relies on both: it passes the id and the chosen index straight to SetCurSel.
        m_pGrid->AddChoice(dimension, DimensionName(dimension), labels, units.GetCurSel(dimension));
    }
}

void CUnitsPaneModifyProperties::GetValues(int propertyId)
{
    CKervDoc* doc = ModelDoc();
    // A reference, so SetCurSel changes the document's or the application's units in place.
    Pelix::Data::CUnit& units = doc ? doc->ModelData().Units() : m_frame.App().m_Units;
    units.SetCurSel(propertyId, m_pGrid->Value(propertyId).toInt());
    if (doc) {
        m_frame.App().m_Units = units; // the units in use become the application's
        doc->SetModifiedFlag();
    }
}

bool CUnitsPaneModifyProperties::ConfirmChange()
{
    CKervDoc* doc = ModelDoc();
    // Called before GetValues stores the new unit, so a refusal leaves the old unit in force.
    return !doc || doc->ConfirmDiscardTypedRecords();
}

// ------------------------------------------------------------ preferences

namespace {
// The values run from 1 to 6; kIncludeNodeDataId shares the same grid and switch, so it must stay
// outside that range.
enum PreferenceId { Welcome = 1, TimedSave, SaveMinutes, SaveAfterAnalysis, OpenNewInstance, JsonLossless };
// The interval shown, and taken when backups are switched on, while none is stored.
constexpr int kDefaultBackupMinutes = 10;
} // namespace

CPreferencesPaneModifyProperties::CPreferencesPaneModifyProperties(CMainFrame& frame, QWidget* parent)
    : CKervPaneModifyProperties(frame, UpdateHint::PreferencesChanged, parent)
{
    Pelix::Help::SetTopic(*this, kTitlesHelpTopic);
}

void CPreferencesPaneModifyProperties::SetValues()
{
    const CKervPrefData* prefs = m_frame.App().GetPrefData();
    if (!prefs)
        return;
    m_pGrid->AddGroup(QStringLiteral("Preferences"));
    m_pGrid->AddBool(Welcome, QStringLiteral("Show welcome screen"), prefs->GetWelcome());
    // What is in force: a stored interval of 0 or less is no backup at all.
    m_pGrid->AddBool(TimedSave, QStringLiteral("Timed backup"), m_frame.App().m_bTimedBackup);
    // A stored 25 shows 25; a stored 0 or a negative value shows 10.
    m_pGrid->AddInt(SaveMinutes, QStringLiteral("Backup interval (minutes)"),
                    prefs->GetSaveValue() > 0 ? prefs->GetSaveValue() : kDefaultBackupMinutes, 1, 600);
    m_pGrid->AddBool(SaveAfterAnalysis, QStringLiteral("Save file after analysis"), prefs->GetSaveFileAfterAnalysis());
    m_pGrid->AddBool(OpenNewInstance, QStringLiteral("Open files in a new window"), prefs->GetOpenFileNewInstance());
    m_pGrid->AddBool(JsonLossless, QStringLiteral("Lossless JSON numbers"), prefs->GetJSONLossless());
    m_pGrid->AddBool(kIncludeNodeDataId, QStringLiteral("Nodes Included  in Results"),
                     prefs->GetIncludeNodeDataInResults(), QStringLiteral("Include node data in results json"));
}

void CPreferencesPaneModifyProperties::GetValues(int propertyId)
{
    CKervPrefData* prefs = m_frame.App().GetPrefData();
    if (!prefs)
        return;
    const QVariant value = m_pGrid->Value(propertyId);
    switch (propertyId) {
    case Welcome: prefs->SetWelcome(value.toBool()); break;
    case TimedSave:
        prefs->SetSave(value.toBool());
        // Switching backups on with a stored interval of 0 would still mean no backup, so the
        // interval on display is stored too, for example the default 10.
        if (value.toBool() && prefs->GetSaveValue() <= 0)
            prefs->SetSaveValue(m_pGrid->Value(SaveMinutes).toInt()); // the interval shown
        break;
    case SaveMinutes: prefs->SetSaveValue(value.toInt()); break;
    case SaveAfterAnalysis: prefs->SetSaveFileAfterAnalysis(value.toBool()); break;
    case OpenNewInstance: prefs->SetOpenFileNewInstance(value.toBool()); break;
    case JsonLossless: prefs->SetJSONLossless(value.toBool()); break;
    case kIncludeNodeDataId: prefs->SetIncludeNodeDataInResults(value.toBool()); break;
    // An unknown id returns before anything is saved.
    default: return;
    }
    prefs->SaveToRegistry();
    // Only these two settings affect the running backup, and it is applied after the new values
    // are stored.
    if (propertyId == TimedSave || propertyId == SaveMinutes)
        m_frame.App().ApplyTimedBackup();
}
