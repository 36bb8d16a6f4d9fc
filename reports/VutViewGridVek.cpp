#include "reports/VutViewGridVek.h"

#include "app/KervDoc.h"
#include "platform/gui/ViewRegistry.h"
#include "reports/ResultsView.h"

#include <QTimer>

CVutViewGridVek::CVutViewGridVek(CKervDoc& doc, QWidget* parent) : CVutViewGrid(parent), m_doc(doc)
{
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, &CVutViewGridVek::OnUpdate);
}

void CVutViewGridVek::OnUpdate(QObject*, long hint, QObject*)
{
    if (ResultsView::IsStageNavigationHint(hint))
        return;
    // After the broadcast has reached the views: the Output view it reads
    // may be the one the same command opened.
    if (m_bPending)
        return;
    m_bPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bPending = false;
        if (QWidget* output = Pelix::GetPelixView(m_doc, QStringLiteral("Output")))
            if (auto* view = output->findChild<ResultsView*>())
                SetSource(view);
        RecreateOutputView();
    });
}
