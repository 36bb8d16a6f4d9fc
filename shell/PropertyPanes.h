#pragma once

#include <QWidget>

class CKervApp;
class CKervDoc;
class CMainFrame;
namespace Pelix {
class PropertyGrid;
}

// A docking property pane: a property grid on the active document (or the
// application) that broadcasts its update hint after a change.
class CKervPaneModifyProperties : public QWidget
{
    Q_OBJECT

public:
    CKervPaneModifyProperties(CMainFrame& frame, long hint, QWidget* parent = nullptr);

    // Fills the grid from the document (or the application) in use.
    void Refresh();
    // Makes the grid read-only or editable as CanModify now says (results
    // made or deleted, long work started or ended).
    void FollowLock();
    Pelix::PropertyGrid& Grid() { return *m_pGrid; }
    long UpdateHint() const { return m_nHint; }
    // Whether the grid may be edited now. A model's titles and units are
    // locked while it has results or long work changes it.
    virtual bool CanModify() const = 0;

protected:
    virtual void SetValues() = 0;                // fills the grid
    virtual void GetValues(int propertyId) = 0;  // stores one changed property
    // Whether a change may go ahead now (the user may keep what the change
    // would give up); the change is refused and the grid reloaded if not.
    virtual bool ConfirmChange() { return true; }
    void OnPropertyChanged(int propertyId);
    CKervDoc* ModelDoc() const;
    // The model document's panes are locked (results exist or long work runs).
    static bool IsLocked(const CKervDoc& doc);

    CMainFrame& m_frame;
    Pelix::PropertyGrid* m_pGrid;
    long m_nHint;
};

class CTitlesPaneModifyProperties : public CKervPaneModifyProperties
{
public:
    CTitlesPaneModifyProperties(CMainFrame& frame, QWidget* parent = nullptr);
    bool CanModify() const override;

protected:
    void SetValues() override;
    void GetValues(int propertyId) override;
};

class CUnitsPaneModifyProperties : public CKervPaneModifyProperties
{
public:
    CUnitsPaneModifyProperties(CMainFrame& frame, QWidget* parent = nullptr);
    // True without a model document; else false while results exist.
    bool CanModify() const override;

protected:
    void SetValues() override;
    void GetValues(int propertyId) override;
    // A unit change reloads every table: a record typed but not stored is
    // given up only once the user agrees.
    bool ConfirmChange() override;
};

class CPreferencesPaneModifyProperties : public CKervPaneModifyProperties
{
public:
    static constexpr int kIncludeNodeDataId = 17;

    CPreferencesPaneModifyProperties(CMainFrame& frame, QWidget* parent = nullptr);
    bool CanModify() const override { return true; }

protected:
    void SetValues() override;
    void GetValues(int propertyId) override;
};
