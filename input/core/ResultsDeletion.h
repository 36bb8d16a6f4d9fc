#pragma once

#include <QString>

class CKervDoc;
class KervData;

// The question to ask before an input change deletes the model's results
// (a full analysis or a stability check); empty when there are none.
QString ResultsDeletionQuestion(const KervData& model);
// Clears every result set and empties the list, deletes the generated seismic
// loads and broadcasts the results' invalidation.
void DeleteAllResults(CKervDoc& doc);
// The first steps of a form's Apply: asks ResultsDeletionQuestion when there
// are results and, when confirmed (or there are none), deletes them all.
// False, with nothing deleted, when the user cancelled.
bool ConfirmAndDeleteAllResults(CKervDoc& doc);
