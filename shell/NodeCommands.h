#pragma once

class CKervDoc;
class IMainFrameServices;

// The main frame's node commands: generating the wall's nodes from the
// toe level (or one model file per toe level of a range), and deleting them.
class NodeCommands
{
public:
    NodeCommands(CKervDoc& doc, IMainFrameServices& frame) : m_doc(doc), m_frame(frame) {}

    // True when nodes were generated (or the toe-level files written).
    bool OnGenerateNodes();
    void OnDeleteNodes();

    static bool CanGenerateNodes(const CKervDoc* doc);
    static bool CanDeleteNodes(const CKervDoc* doc);

private:
    bool ConfirmResultsDeletion();
    bool WallProfilesDecrease();
    bool ToeLevelKnown();

    CKervDoc& m_doc;
    IMainFrameServices& m_frame;
};
