#pragma once

class QWidget;

// The batch-test command: its options dialog, the run, and the "Test
// Results" window. Reached by Alt+B with no document open, in the in-house
// build only (CMake option KERV_INHOUSE_BUILD).
namespace BatchTestCommand {

bool IsInHouseBuild();
// Runs the dialog and then the batch; parent owns the results window.
void OnBatchTest(QWidget* parent);

} // namespace BatchTestCommand
