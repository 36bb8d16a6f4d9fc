#pragma once

#include "platform/gui/VutView.h"
#include "reports/core/SummaryReport.h"

class CKervDoc;

// The "Summary Output" report view of a document; opens in the smaller
// text size. It writes the report when it is made.
class SummaryResView : public Pelix::CVutView
{
    Q_OBJECT
public:
    explicit SummaryResView(CKervDoc& doc, QWidget* parent = nullptr);

    QString GetTitle() const override { return QStringLiteral("Summary Output"); }
    Pelix::Data::CTitles PageTitles() const override;
    void WriteOutput(Pelix::ReportDocument& buf) override;
    void OnUpdate(QObject* sender, long hint, QObject* object);

private:
    CKervDoc& m_doc;
    SummaryReport m_report;
};
