#pragma once

#include "platform/gui/VutView.h"
#include "stability/gui/core/TolvanReport.h"

class CKervDoc;
class CTolvanResFrame;

// The "Stability Check Results" report view of a document for its current
// result set. Every document broadcast but the stage-navigation hints
// rebuilds it and refreshes the frame's factor-set list.
class TolvanResultsView : public Pelix::CVutView
{
    Q_OBJECT
public:
    explicit TolvanResultsView(CKervDoc& doc, QWidget* parent = nullptr);

    QString GetTitle() const override { return QStringLiteral("Stability Check Results"); }
    void WriteOutput(Pelix::ReportDocument& buf) override;
    Pelix::Data::CTitles PageTitles() const override;
    void OnUpdate(QObject* sender, long hint, QObject* object);
    void SetFrame(CTolvanResFrame* frame) { m_pFrame = frame; }

private:
    CKervDoc& m_doc;
    TolvanReport m_report;
    CTolvanResFrame* m_pFrame = nullptr;
};
