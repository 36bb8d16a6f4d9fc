/*
 * Collects the folder and the three options of a batch test, and starts nothing itself. OK and
 * Cancel only close the dialog; the caller then reads the choices through the getters, which look
 * straight at the widgets.
 */
#include "shell/VekTestDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VekTestDlg::VekTestDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Batch testing"));
    m_folder = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &VekTestDlg::Browse);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);

    m_compare = new QCheckBox(QStringLiteral("Compare with the stored results"), this);
    // Comparison is the only option ticked at the start, so accepting the dialog unchanged asks
    // for no model to be saved.
    m_compare->setChecked(true);
    m_update = new QCheckBox(QStringLiteral("Update the stored results"), this);
    m_sensitivity = new QCheckBox(QStringLiteral("Write the sensitivity table"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Folder of models:"), folderRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_compare);
    layout->addWidget(m_update);
    layout->addWidget(m_sensitivity);
    layout->addWidget(buttons);
}

void VekTestDlg::Browse()
{
    // Starts from the folder now in the field. An empty answer means the user cancelled, and the
    // field then keeps its text.
    const QString folder = QFileDialog::getExistingDirectory(this, windowTitle(), m_folder->text());
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

// Returns the text as typed, without checking that the folder exists.
QString VekTestDlg::Folder() const { return m_folder->text(); }
void VekTestDlg::SetFolder(const QString& folder) { m_folder->setText(folder); }
bool VekTestDlg::Compare() const { return m_compare->isChecked(); }
bool VekTestDlg::UpdateStored() const { return m_update->isChecked(); }
bool VekTestDlg::Sensitivity() const { return m_sensitivity->isChecked(); }
