#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class CKervDoc;
namespace Pelix::Data {
class VekKervMaterial;
}

// The basic page's values: levels in the display unit of length, held as
// single-precision numbers.
struct WizardBasicValues
{
    float m_fTopLevel = 0.0f;
    float m_fRigidBoundaryLevel = 0.0f;
    int m_nGeneration = 0;    // 0 automatic, 1 manual
    int m_nToeChoice = 0;     // 0 obtained from the stability check, 1 entered
    float m_fToeLevel = 0.0f;
    int m_nProblemType = 1;   // 0 stability check only, 1 staged construction
};

struct WizardBasicEnables
{
    bool m_bGeneration = false;      // "Automatic" and "Manual"
    bool m_bFromStability = false;   // "Obtain from stability check"
    bool m_bEnterManually = false;
    bool m_bToeLevel = false;
    bool m_bDeleteMaterial = false;
};

// The logic of the wizard's basic page: problem type, node generation, toe
// and levels, and the model's materials (added and deleted at once).
class WizardBasicForm
{
public:
    explicit WizardBasicForm(CKervDoc& doc);

    // The levels and choices from the model (levels converted to display units).
    void Load();
    const WizardBasicValues& Values() const { return m_values; }
    // A choice or value changed; manual generation forces an entered toe.
    void Edit(const WizardBasicValues& values);
    WizardBasicEnables Enables() const;
    // Why the page cannot be left with its values (empty when it can): the
    // rigid boundary must lie below the top node, and a model needs a material.
    QString Refusal() const;
    // "Level of top node [m]" and the like for the three level labels.
    QString LevelLabel(const QString& text) const;
    // With "Stability check only" the stage-defaults page is skipped.
    bool SkipsStageDefaults() const { return m_values.m_nProblemType == 0; }

    QStringList MaterialNames() const;
    void AddMaterial(const Pelix::Data::VekKervMaterial& material);
    // The material at position (from 0), to edit it; null for no such position.
    const Pelix::Data::VekKervMaterial* MaterialAt(int position) const;
    // The edited material in place of the one at position.
    void ReplaceMaterial(int position, const Pelix::Data::VekKervMaterial& material);
    // Removes the materials at the selected positions (from 0); false after
    // the message when nothing was selected. Layers of stage 0 that refer to a
    // removed material lose it, later ones are renumbered.
    bool DeleteMaterials(std::vector<int> selected);

private:
    void RenumberInitialLayers(int removed);

    CKervDoc& m_doc;
    WizardBasicValues m_values;
};
