#pragma once

#include <QWidget>

class QLabel;
class QFormLayout;
namespace Pelix {
class CVuDoc;
}
class CKervDoc;

// The document's titles view: the job titles of the model. It keeps a
// document open when its other views close.
class CTitlesView : public QWidget
{
    Q_OBJECT

public:
    explicit CTitlesView(Pelix::CVuDoc& doc, QWidget* parent = nullptr);

private:
    void Refresh();

    CKervDoc* m_pDoc;
    QFormLayout* m_pForm;
};
