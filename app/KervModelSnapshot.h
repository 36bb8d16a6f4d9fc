#pragma once

#include "calc/KervData.h"

class CKervDoc;

// A document's model (its results included), modified flag and shown stage as they were when the snapshot
// was taken: put back when the snapshot goes, unless it was told to keep what the document has then.
class KervModelSnapshot
{
public:
    explicit KervModelSnapshot(CKervDoc& doc);
    ~KervModelSnapshot();
    KervModelSnapshot(const KervModelSnapshot&) = delete;
    KervModelSnapshot& operator=(const KervModelSnapshot&) = delete;

    // The document keeps its model as it is now.
    void Keep() { m_bKept = true; }
    // The model as it was.
    const KervData& Model() const { return m_model; }

private:
    CKervDoc& m_doc;
    KervData m_model;
    bool m_bModified;
    int m_nCurrentStage;
    bool m_bKept = false;
};
