#pragma once

#include <QString>

class CKervDoc;

// The values that the print-selection dialog exchanges; all 0 and an empty
// stage list before it runs.
struct PrintSelectionValues
{
    int m_nGeometry = 0;
    int m_nNotes = 0;
    int m_nFullResults = 0;
    int m_nSoilProperties = 0;
    int m_nStruts = 0;
    int m_nSurcharges = 0;
    int m_nWallLoads = 0;
    int m_nStageChanges = 0;
    int m_nOutputType = 0;          // 0 tabular, 1 graphical
    QString m_sStageList;
    int m_nStabilityResults = 0;
    bool m_bFullGraphics = false;   // the document's full graphical output flag, a copy
};

// What the output, node and analysis commands ask of the main frame beyond
// the document's UI services (which open, close and find views by title).
// The main frame implements it; tests script it.
class IMainFrameServices
{
public:
    virtual ~IMainFrameServices() = default;

    // The "Node levels" command: the node table and the data entry view.
    virtual void LevelsAtNodes(CKervDoc& doc) = 0;
    // Opens the node table and, beside it, the data entry view.
    virtual void OpenNodeInputViews(CKervDoc& doc) = 0;
    // Runs the print-selection dialog on the values; false on Cancel.
    virtual bool RunPrintSelectionDialog(CKervDoc& doc, PrintSelectionValues& values) = 0;
    // Rebuilds an open report view of the document; false when none is open.
    virtual bool RecreateReport(CKervDoc& doc, const QString& title) = 0;
    // The file-history dialog of the document, modal.
    virtual void ShowHistory(CKervDoc& doc) = 0;
};
