#pragma once

#include "platform/gui/VutViewGrid.h"

class CKervDoc;

// The "Grid Output" view of a document: the grid form of its Output report.
class CVutViewGridVek : public Pelix::CVutViewGrid
{
    Q_OBJECT
public:
    explicit CVutViewGridVek(CKervDoc& doc, QWidget* parent = nullptr);

    CKervDoc& Document() const { return m_doc; }

private:
    CKervDoc& m_doc;
};
