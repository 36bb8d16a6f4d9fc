#pragma once

#include "platform/gui/VutView.h"
#include "reports/core/SummaryReport.h"

class CKervDoc;

namespace Pelix::Data {
class CPrefData;
}

// The "Summary Output" report view of a document; opens in the smaller
// text size.
class SummaryResView : public Pelix::CVutView
{
    Q_OBJECT
public:
    SummaryResView(CKervDoc& doc, const Pelix::Data::CPrefData& prefs, QWidget* parent = nullptr);

    QString GetTitle() const override { return QStringLiteral("Summary Output"); }
    void WriteOutput(Pelix::ReportDocument& buf) override;
    void OnUpdate(QObject* sender, long hint, QObject* object);

private:
    CKervDoc& m_doc;
    SummaryReport m_report;
};
