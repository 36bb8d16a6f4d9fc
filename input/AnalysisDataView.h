#pragma once

#include "input/FormFields.h"
#include "input/core/AnalysisDataForm.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Analysis data" form of the current stage: binds the controls to
// AnalysisDataForm and reloads on the document's update hints.
class AnalysisDataView : public QWidget
{
    Q_OBJECT

public:
    explicit AnalysisDataView(CKervDoc& doc, QWidget* parent = nullptr);

    void Apply();
    void Undo();

private:
    QLineEdit* AddEdit();
    void ShowValues();
    // The controls' values; the reader names the first field that is not a number.
    FormFields::NumberReader ReadValues(AnalysisDataValues& values) const;
    void OnEdited();
    void UpdateControls();
    void OnViewsUpdated(QObject* sender, long hint);

    CKervDoc& m_doc;
    AnalysisDataForm m_form;
    bool m_bLoading = false;
    QButtonGroup* m_soilModel;
    QButtonGroup* m_interface;
    QButtonGroup* m_young;
    QButtonGroup* m_peak;
    QLabel* m_springReason;
    QGroupBox* m_boundaryBox;
    QLabel* m_boundaryNote;
    QLineEdit* m_boundaryLeft;
    QLineEdit* m_boundaryRight;
    QLineEdit* m_eLeft;
    QLineEdit* m_eRight;
    QLineEdit* m_gradientLeft;
    QLineEdit* m_gradientRight;
    QLineEdit* m_relaxation;
    QLineEdit* m_poisson;
    QLabel* m_planLengthLabel;
    QLabel* m_eValueLabel;
    QLabel* m_eGradientLabel;
    QLineEdit* m_planLength;
    QCheckBox* m_redistribute;
    QCheckBox* m_integralBridge;
    QCheckBox* m_mefp;
    QCheckBox* m_seismic;
    QLabel* m_depthLabel;
    QLineEdit* m_depthLeft;
    QLineEdit* m_depthRight;
    QLineEdit* m_retentionLeft;
    QLineEdit* m_retentionRight;
    QLabel* m_levelLeft;
    QLabel* m_levelRight;
    QLabel* m_nodesLeft;
    QLabel* m_nodesRight;
    QLabel* m_warning;
    QPushButton* m_apply;
    QPushButton* m_undo;
};
