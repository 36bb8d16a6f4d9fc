/*
 * Moves the output-selection flags between the document and a value that can be kept and compared.
 */
#include "reports/core/OutputSelection.h"

#include "app/KervDoc.h"

namespace {

// Copies every flag between the selection and the document, either way.
template <class From, class To> void CopyFlags(const From& from, To& to)
{
    // One template serves both directions, so each flag needs the same name on both sides. A flag
    // added to the struct but not here would be lost in Of and StoreIn.
    to.m_bSelNotes = from.m_bSelNotes;
    to.m_bSelGeometry = from.m_bSelGeometry;
    to.m_bSelSoilProperties = from.m_bSelSoilProperties;
    to.m_bSelSurcharges = from.m_bSelSurcharges;
    to.m_bSelWallLoads = from.m_bSelWallLoads;
    to.m_bSelStruts = from.m_bSelStruts;
    to.m_bSelStageChanges = from.m_bSelStageChanges;
    to.m_bSelFullResults = from.m_bSelFullResults;
    to.m_bSelMaterialLayers = from.m_bSelMaterialLayers;
    to.m_bSelWallEIProfile = from.m_bSelWallEIProfile;
}

} // namespace

OutputSelection OutputSelection::Of(const CKervDoc& doc)
{
    OutputSelection s;
    CopyFlags(doc, s);
    return s;
}

void OutputSelection::StoreIn(CKervDoc& doc) const
{
    CopyFlags(*this, doc);
}

bool OutputSelection::AnyInitialData() const
{
    // Geometry, stage changes and full results do not count: selected alone, they give false.
    return m_bSelNotes || m_bSelSoilProperties || m_bSelSurcharges || m_bSelWallLoads || m_bSelStruts;
}
