#pragma once

#include "input/FormFields.h"
#include "input/core/IntBridgeMaterialParams.h"
#include "input/core/IntegralBridgeForm.h"

#include <QDialog>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Pelix {
class RecordTableView;
}

// "Integral Bridge Analysis: Advanced Options": the less used settings.
class CIBA_AdvancedOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    CIBA_AdvancedOptionsDlg(const IntegralBridgeValues& values, CKervDoc& doc, QWidget* parent = nullptr);
    // The form's values with this dialog's six settings.
    const IntegralBridgeValues& Values() const { return m_values; }
    void accept() override;

private:
    CKervDoc& m_doc;
    IntegralBridgeValues m_values;
    QCheckBox* m_ocr;
    QCheckBox* m_atRest;
    QLineEdit* m_intersection;
    QLineEdit* m_threshold;
    QCheckBox* m_nodalStrain;
    QCheckBox* m_thresholdForH;
};

// "Integral bridge analysis data": binds the controls to IntegralBridgeForm
// and shows the material grid over the form's copy of the materials.
class CIntegralBridgeData : public QWidget
{
    Q_OBJECT

public:
    explicit CIntegralBridgeData(CKervDoc& doc, QWidget* parent = nullptr);
    ~CIntegralBridgeData() override;

    void Apply();
    void Undo();
    void OnAdvancedOptions();
    Pelix::RecordTableView& Grid() { return *m_grid; }

private:
    QLineEdit* AddEdit(QGridLayout* grid, int row, const QString& label, QLabel** unit = nullptr);
    void ShowValues();
    // The controls' values; the reader names the first field that is not a number.
    FormFields::NumberReader ReadValues(IntegralBridgeValues& values) const;
    void OnControlChanged();
    void OnGridChanged();
    void UpdateControls();
    void OnViewsUpdated(QObject* sender, long hint);

    CKervDoc& m_doc;
    IntegralBridgeForm m_form;
    std::unique_ptr<CIntBridgeMaterialParams> m_table;
    Pelix::RecordTableView* m_grid;
    bool m_bLoading = false;
    QButtonGroup* m_analysisType;
    QButtonGroup* m_location;
    QButtonGroup* m_method;
    QCheckBox* m_retain;
    QLineEdit* m_hLeft;
    QLineEdit* m_dLeft;
    QLineEdit* m_hRight;
    QLineEdit* m_dRight;
    QLabel* m_hLeftUnit;
    QLabel* m_dLeftUnit;
    QLabel* m_hRightUnit;
    QLabel* m_dRightUnit;
    QLineEdit* m_tolerance;
    QLineEdit* m_iterations;
    QLineEdit* m_deckStrut;
    QPushButton* m_apply;
    QPushButton* m_undo;
};
