/*
 * Guards a document by scope: the constructor copies its state by value, and the destructor
 * assigns it back unless kept.
 */
#include "app/KervModelSnapshot.h"

#include "app/KervDoc.h"

KervModelSnapshot::KervModelSnapshot(CKervDoc& doc)
    : m_doc(doc), m_model(doc.ModelData()), m_bModified(doc.IsModified()), m_nCurrentStage(doc.m_nCurrentStage)
{
}

KervModelSnapshot::~KervModelSnapshot()
{
    if (m_bKept)
        return;
    m_doc.ModelData() = m_model;
    m_doc.SetModifiedFlag(m_bModified);
    m_doc.m_nCurrentStage = m_nCurrentStage;
}
