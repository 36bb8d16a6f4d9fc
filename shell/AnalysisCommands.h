#pragma once

class CMainFrame;

// Registers the "Solution Progress" view and the main frame's analysis,
// output, node and tool commands, and the batch test's key.
void RegisterAnalysisCommands(CMainFrame& frame);
