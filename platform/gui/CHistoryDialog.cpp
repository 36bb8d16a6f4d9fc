#include "platform/gui/CHistoryDialog.h"

#include "platform/data/CHistory.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Pelix {

CHistoryDialog::CHistoryDialog(const Data::CHistory& history, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("File history"));
    auto* table = new QTableWidget(history.NumRecord(), 4, this);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("User"), QStringLiteral("Action"), QStringLiteral("Version")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int row = 0; row < history.NumRecord(); ++row) {
        const Data::CHistory::Record& record = history.GetRecord(row);
        const QString cells[] = {QLocale().toString(record.m_time, QLocale::ShortFormat), record.m_sUser,
                                 record.m_sAction, record.m_sVersion};
        for (int column = 0; column < 4; ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buttons);
    resize(560, 300);
}

} // namespace Pelix
