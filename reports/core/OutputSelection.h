#pragma once

class CKervDoc;

// The document's output-selection flags (1 selected, 0 not): which
// sections the Output report writes and, for graphical printing, which
// quantities the plots print (the second meaning in the comments).
struct OutputSelection
{
    int m_bSelNotes = 0;            // Notes; graphical: Displacement
    int m_bSelGeometry = 0;         // not read by the report; graphical: Earth Pressures
    int m_bSelSoilProperties = 0;   // soil section; graphical: Bending Moment
    int m_bSelSurcharges = 0;       // surcharges; graphical: Shear Force
    int m_bSelWallLoads = 0;
    int m_bSelStruts = 0;           // struts; graphical: Envelope
    int m_bSelStageChanges = 0;
    int m_bSelFullResults = 0;
    int m_bSelMaterialLayers = 0;
    int m_bSelWallEIProfile = 0;

    static OutputSelection Of(const CKervDoc& doc);
    void StoreIn(CKervDoc& doc) const;
    // Any of the sections that bring the "INITIAL DATA" heading.
    bool AnyInitialData() const;
    bool operator==(const OutputSelection&) const = default;
};
