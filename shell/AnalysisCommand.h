#pragma once

class CKervDoc;
class IMainFrameServices;

// The "Analyse" and "Delete Results" commands on one document.
class AnalysisCommand
{
public:
    AnalysisCommand(CKervDoc& doc, IMainFrameServices& frame) : m_doc(doc), m_frame(frame) {}

    // Prepares the model (coefficients, results cleared, nodes generated when
    // automatic) and opens the "Solution Progress" view, which runs it. A
    // model with a range of toe levels is not analysed: its generation writes
    // one model per toe level, and the user is told which to analyse next.
    void OnAnalyse();
    // Deletes every result once the user said yes.
    void OnDeleteResults();

    static bool CanAnalyse(const CKervDoc* doc);
    static bool CanDeleteResults(const CKervDoc* doc);

private:
    void CloseResultViews();

    CKervDoc& m_doc;
    IMainFrameServices& m_frame;
};
