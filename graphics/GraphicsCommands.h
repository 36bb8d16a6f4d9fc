#pragma once

// Command ids of the results plot beyond the program's shared list.
namespace GraphicsCommand {
inline constexpr int ExternalDataDisplacement = 42059;
inline constexpr int ExternalDataBM = 42060;
inline constexpr int ExternalDataPressure = 42061;
inline constexpr int PreviousTemplate = 42070;
inline constexpr int NextTemplate = 42071;
inline constexpr int LoadTemplate = 42072;
inline constexpr int ResetDefaults = 42051;
inline constexpr int AutoScale = 49701;
inline constexpr int TextLarger = 49709;
inline constexpr int TextSmaller = 49710;
} // namespace GraphicsCommand
