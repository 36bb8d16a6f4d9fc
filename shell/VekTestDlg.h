#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The options of a batch test: the folder of models and what to do with them.
class VekTestDlg : public QDialog
{
    Q_OBJECT
public:
    explicit VekTestDlg(QWidget* parent = nullptr);

    QString Folder() const;
    void SetFolder(const QString& folder);
    // First option: compare the stored results with new ones.
    bool Compare() const;
    // Second option: analyse every model and save it with its new results.
    bool UpdateStored() const;
    // Third option: write the sensitivity table of the analysed models.
    bool Sensitivity() const;

private:
    void Browse();

    QLineEdit* m_folder = nullptr;
    QCheckBox* m_compare = nullptr;
    QCheckBox* m_update = nullptr;
    QCheckBox* m_sensitivity = nullptr;
};
