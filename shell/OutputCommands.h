#pragma once

#include <QString>

class CKervDoc;
class IMainFrameServices;
struct PrintSelectionValues;

// The state an update handler gives its command.
struct CommandState
{
    bool m_bEnabled = false;
    bool m_bChecked = false;
};

// The main frame's commands that open the result views, select what is
// printed and open the global views, on one document.
class OutputCommands
{
public:
    OutputCommands(CKervDoc& doc, IMainFrameServices& frame) : m_doc(doc), m_frame(frame) {}

    void OnReport();
    void OnResultsSummary();
    void OnPrintSelection();
    void OnGraphicalOutput();
    void OnFullGraphicalOutput();
    void OnStabilityGraphicalOutput();
    void OnSpecification();
    void OnPartialFactors();
    void OnHistory();
    void OnViewTemplates();

    // Copies the dialog's values into the document and fills every result
    // set's plot list from the stage list; false when the list did not parse
    // (the user has been told; the stages read before the fault are used).
    bool ApplyPrintSelection(const PrintSelectionValues& values);

    // Update handlers; doc may be null. Both may change the document's full
    // graphical output flag when their command is disabled.
    static CommandState UpdateFullGraphicalOutput(CKervDoc* doc);
    static CommandState UpdateStabilityGraphicalOutput(CKervDoc* doc);
    static bool CanShowGraphicalOutput(const CKervDoc* doc);
    static bool CanShowResultsSummary(const CKervDoc* doc);
    // The title of the factor view of a design-code family.
    static QString PartialFactorsTitle(int codeFamily);

private:
    bool StabilityReportShown() const;
    bool HasStageResults(int resultSet) const;
    void OpenOrRefresh(const QString& title, long hint);
    void PrintTabular();
    void PrintGraphical();

    CKervDoc& m_doc;
    IMainFrameServices& m_frame;
};
