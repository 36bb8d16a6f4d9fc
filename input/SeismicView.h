#pragma once

#include "input/FormFields.h"
#include "input/core/SeismicForm.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Seismic analysis options" form of the stage it loaded.
class SeismicView : public QWidget
{
    Q_OBJECT

public:
    explicit SeismicView(CKervDoc& doc, QWidget* parent = nullptr);

    void Apply();
    void Undo();

private:
    QLineEdit* AddEdit();
    // The controls' values; the reader names the first field that is not a number.
    FormFields::NumberReader ReadValues(SeismicValues& values) const;
    void OnEdited();
    void UpdateControls();

    CKervDoc& m_doc;
    SeismicForm m_form;
    bool m_bLoading = false;
    QButtonGroup* m_method;
    QButtonGroup* m_soilLoad;
    QButtonGroup* m_waterLoad;
    QCheckBox* m_moPassive;
    QLabel* m_agLabel;
    QLabel* m_gLabel;
    QLineEdit* m_ag;
    QLineEdit* m_g;
    QLineEdit* m_kvKh;
    QLineEdit* m_soilS;
    QLineEdit* m_basePercent;
    QLabel* m_topPercent;
    QLineEdit* m_soilFraction;
    QLineEdit* m_waterFraction;
    QComboBox* m_loadType;
    QPushButton* m_apply;
    QPushButton* m_undo;
};
