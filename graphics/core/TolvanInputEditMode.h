#pragma once

// The mouse edit mode of the "Graphical input" view.
enum class TolvanInputEditMode : int {
    None = 0,
    SoilZones = 1,
    Water = 2,
    Surcharges = 3,
    Struts = 4,
    DigFill = 5,
};
