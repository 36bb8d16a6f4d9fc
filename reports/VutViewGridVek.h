#pragma once

#include "platform/gui/VutViewGrid.h"

class CKervDoc;

// The "Grid Output" view of a document: the grid form of its Output report.
// It follows the document: every broadcast but the stage-navigation hints
// writes it anew, from the Output view open at the time (a new analysis
// replaces that view).
class CVutViewGridVek : public Pelix::CVutViewGrid
{
    Q_OBJECT
public:
    explicit CVutViewGridVek(CKervDoc& doc, QWidget* parent = nullptr);

    CKervDoc& Document() const { return m_doc; }
    void OnUpdate(QObject* sender, long hint, QObject* object);

private:
    CKervDoc& m_doc;
    bool m_bPending = false;
};
