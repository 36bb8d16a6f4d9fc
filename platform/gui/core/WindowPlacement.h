#pragma once

#include <QRect>

namespace Pelix {

// The main window's stored placement: its normal rectangle and show state
// (1 normal, 2 minimised, 3 maximised).
struct WindowPlacement
{
    QRect m_rcNormal;
    int m_nShowCmd = 1;
};

inline constexpr int kMinWindowWidth = 800;
inline constexpr int kMinWindowHeight = 500;

// Reads the stored placement; false when none is stored.
bool ReadPelixWindowPlacement(WindowPlacement& placement);
void WritePelixWindowPlacement(const WindowPlacement& placement);

// The placement a window opens with: at least 800 x 500 at the stored
// position, and never minimised.
WindowPlacement ClampPlacement(WindowPlacement placement);

} // namespace Pelix
