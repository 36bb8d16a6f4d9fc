#pragma once

#include <QString>

// The rule for every name the user gives a stage, a material or a wall load,
// typed in a table or dialog or passed through automation: a name is kept as
// given and reads back so after a save and reopen, or it is refused saying
// why. A name is one line (the report and the runner print it within a
// line), and it does not end in a blank (opening a file takes trailing
// blanks off stage and material names).
namespace NameRule {

// Empty when the name is accepted, else why not, quoting it
// ("\"Sand \" ends in a blank: a name may not end in one").
QString Refusal(const QString& name);

// The first half of the rule alone: empty unless the name has a line break.
// Names read from a file are held to it by the data check.
QString LineBreakRefusal(const QString& name);

} // namespace NameRule
