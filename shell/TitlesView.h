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
// The help topic of the titles, in their view and in their pane.
inline constexpr int kTitlesHelpTopic = 204;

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
