#include "reports/VutViewGridVek.h"

CVutViewGridVek::CVutViewGridVek(CKervDoc& doc, QWidget* parent) : CVutViewGrid(parent), m_doc(doc) {}
