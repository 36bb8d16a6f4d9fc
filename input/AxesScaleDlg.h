#pragma once

#include "input/InputDialogs.h"

class QCheckBox;
class QLineEdit;

// "Maximum plot values": the four axis maxima of the results plot and
// "No automatic axis adjustment".
class AxesScaleDlg : public SmallInputDialog
{
    Q_OBJECT
public:
    explicit AxesScaleDlg(QWidget* parent = nullptr);

    // Values in; after OK, Read gives them back (false for a field that is not a number).
    void Set(float pressure, float displacement, float moment, float shear, bool noAdjustment);
    bool Read(float& pressure, float& displacement, float& moment, float& shear, bool& noAdjustment) const;

private:
    QLineEdit* m_pDisplacement;
    QLineEdit* m_pMoment;
    QLineEdit* m_pPressure;
    QLineEdit* m_pShear;
    QCheckBox* m_pNoAdjustment;
};
