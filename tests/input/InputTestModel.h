#pragma once

#include "app/KervDoc.h"
#include "input/core/MaterialWizardForm.h"
#include "input/core/NewModelWizardForm.h"

#include <memory>
#include <vector>

// A document with a small manual-node model: five materials "M1".."M5"
// (calculated coefficients), three stages of four nodes at 10, 8, 5 and 0 m
// whose nodes and layers refer to materials 1 to 5, MEFP on in stage 1 only.
struct InputTestModel
{
    InputTestModel();
    KervData& Model() { return doc.ModelData(); }
    // Makes results exist (the tables then refuse edits).
    void AddResults();
    void UseUSCustomaryUnits();
    // The model's one strut (node 2) or wall load, each from stage 1 on, for
    // the test to fill in further; any others go.
    Pelix::Data::VekKervStrut& OneStrut();
    Pelix::Data::VekKervWallLoad& OneWallLoad();

    SilentDocUIServices ui;
    CKervDoc doc{&ui};
};

// The levels of a stage's nodes, top first.
std::vector<double> Levels(const Pelix::Data::VekKervStage& stage);

// A table of the document, defined and loaded.
template <class Table> std::unique_ptr<Table> OpenTable(CKervDoc& doc)
{
    auto table = std::make_unique<Table>(doc);
    table->Rebuild();
    return table;
}

// Finishes the new-model wizard as a user does for one soil on both sides
// from the ground at 0: the material added through its dialog's logic, the
// stage defaults taken from stage, the initial layers typed in.
void FinishOneLayerWizard(NewModelWizardForm& form, IKervDocUIServices& ui, const MaterialWizardValues& soil,
                          const WizardStageValues& stage);
