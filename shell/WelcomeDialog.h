#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QListWidget;

// The start-up dialog: a new model, a model to open, or one of the recent
// files; and whether it shows when the program starts.
class CWelcomeDialog : public QDialog
{
    Q_OBJECT

public:
    enum Choice { NewModel = 0, OpenModel = 1, RecentFile = 2 };

    CWelcomeDialog(const QStringList& recentFiles, bool showAtStartup, QWidget* parent = nullptr);

    Choice GetChoice() const { return m_choice; }
    // The recent file chosen (empty unless the choice is a recent file).
    QString ChosenPath() const { return m_path; }
    bool ShowAtStartup() const;

    // Ends the dialog with a choice, as its buttons do.
    void Choose(Choice choice, const QString& path = QString());

private:
    QListWidget* m_recent;
    QCheckBox* m_showAtStartup;
    Choice m_choice = NewModel;
    QString m_path;
};
