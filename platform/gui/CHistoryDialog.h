#pragma once

#include <QDialog>

namespace Pelix::Data {
class CHistory;
}

namespace Pelix {

// The file history of a model, one row per session, shown modally.
class CHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CHistoryDialog(const Data::CHistory& history, QWidget* parent = nullptr);
};

} // namespace Pelix
