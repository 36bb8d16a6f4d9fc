#pragma once

#include "input/core/WizardBasicForm.h"
#include "input/core/WizardStageForm.h"
#include "platform/data/CTitles.h"

class CKervDoc;

// The new-model wizard without its pages: the titles and unit set, the
// basic and stage-defaults pages' logic, the page order and what Finish
// writes into the model. Materials and initial layers reach the model while
// the wizard runs; everything else only on Finish.
class NewModelWizardForm
{
public:
    enum Page : int { TitlesPage = 0, BasicPage, StagePage, LevelsPage };
    enum UnitSystem : int { OtherUnits = -1, MetricUnits = 0, USCustomaryUnits = 1 };

    explicit NewModelWizardForm(CKervDoc& doc);

    CKervDoc& Document() { return m_doc; }
    Pelix::Data::CTitles& Titles() { return m_titles; }
    // The model's unit set as a system, OtherUnits when it is neither.
    UnitSystem Units() const;
    // Chooses the model's unit set at once (the pages show their values in it).
    void SetUnits(UnitSystem system);

    WizardBasicForm& Basic() { return m_basic; }
    WizardStageForm& Stage() { return m_stage; }
    // The page after page: the stage defaults are skipped for a stability check only.
    int NextPage(int page) const;
    // The levels page's limits in display units: the rigid boundary and the top node.
    float LowestLevel() const { return m_basic.Values().m_fRigidBoundaryLevel; }
    float HighestLevel() const { return m_basic.Values().m_fTopLevel; }

    // Finish: titles, problem, node generation, toe and levels, the stage
    // defaults and stage 0 (with manual generation also its nodes).
    void Finish();

private:
    void StoreProblem();
    void AddManualNodes();

    CKervDoc& m_doc;
    Pelix::Data::CTitles m_titles;
    WizardBasicForm m_basic;
    WizardStageForm m_stage;
};
