/*
 * Keeps the values of the print boxes consistent with the layout and with what the model offers.
 * Availability is read once from the document, and every change of a value passes through Set,
 * which asks IsEnabled and so turns an unavailable box off whatever was requested. StoreIn finally
 * copies the values into the document's flags, where the layout decides what they mean.
 */
#include "reports/core/PrintSelection.h"

#include "app/KervDoc.h"

PrintSelection::Availability PrintSelection::Availability::Of(const CKervDoc& doc)
{
    const KervData& model = doc.ModelData();
    Availability a;
    a.notes = !model.Titles().Notes().isEmpty();
    const int stage = doc.m_nCurrentStage;
    // The range tests come first so that the stage list is never indexed outside its bounds: with
    // three stages, 3 or -1 gives false.
    a.geometry = stage >= 0 && stage < int(model.m_stages.size()) && !model.m_stages[std::size_t(stage)].m_vNodes.empty();
    a.materials = !model.m_materials.empty();
    a.surcharges = !model.m_surcharges.empty();
    a.struts = !model.m_struts.empty();
    a.wallLoads = !model.m_wallLoads.empty();
    a.results = !model.m_setResults.empty();
    a.stability = model.m_nodeGenParams.m_bStabilityCheckOnly != 0 || model.TolvanAnalysisDone(false);
    a.fullGraphics = a.results && doc.m_bFullGraphicalOutput;
    return a;
}

PrintSelection::PrintSelection(const Availability& available) : m_available(available)
{
    SetType(Tabular);
}

bool PrintSelection::IsVisible(Box box) const
{
    // These four have no graphical quantity; hidden boxes also count as disabled, so they are
    // stored as 0.
    if (m_type == Graphical)
        return box != StageChanges && box != StabilityResults && box != FullResults && box != WallLoads;
    return true;
}

bool PrintSelection::IsEnabled(Box box) const
{
    if (!IsVisible(box))
        return false;
    if (m_type == Graphical) {
        if (box == Notes || box == Struts) // Displacement and Envelope need the full analysis's results
            return m_available.results && m_available.fullGraphics;
        // Geometry, SoilProperties and Surcharges stand for plotted quantities here, so the
        // model's own nodes, materials and surcharges are not asked for.
        return true;
    }
    switch (box) {
    case Notes: return m_available.notes;
    case Geometry: return m_available.geometry;
    case SoilProperties: return m_available.materials;
    case Surcharges: return m_available.surcharges;
    case Struts: return m_available.struts;
    case WallLoads: return m_available.wallLoads;
    case FullResults: return m_available.results;
    case StabilityResults: return m_available.stability;
    case StageChanges: return true;
    case BoxCount: break;
    }
    return false;
}

QString PrintSelection::Text(Box box) const
{
    // Both tables are indexed by Box, so their order must follow the enum, and BoxCount itself is
    // no valid argument.
    static const char* const tabular[BoxCount] = {"Notes", "Geometry", "Soil Properties", "Surcharges", "Struts",
                                                  "Wall loads", "Stage changes", "Full results",
                                                  "Stability check results"};
    static const char* const graphical[BoxCount] = {"Displacement", "Earth Pressures", "Bending Moment", "Shear Force",
                                                    "Envelope", "Wall loads", "Stage changes", "Full results",
                                                    "Stability check results"};
    return QString::fromLatin1((m_type == Graphical ? graphical : tabular)[box]);
}

QString PrintSelection::Note() const
{
    if (m_type != Graphical || m_available.fullGraphics)
        return {};
    return QStringLiteral("The stability check graphics are printed (Home > Report > Stability check graphical "
                          "output): they show no displacement or envelope. Home > Report > Full graphical output "
                          "prints the analysis's plots.");
}

void PrintSelection::SetType(int type)
{
    // The type is set before the values because IsEnabled depends on it. Any number other than
    // Graphical, such as 7, becomes Tabular.
    m_type = type == Graphical ? Graphical : Tabular;
    // Tabular turns on every available box. Graphical turns on boxes 0 to 3, Notes to Surcharges,
    // and leaves the Envelope off.
    for (int b = 0; b < BoxCount; ++b)
        Set(Box(b), m_type == Tabular || (b != Struts && b <= Surcharges));
}

void PrintSelection::Click(Box box, bool checked)
{
    if (m_type == Graphical && box == Struts) {
        Set(Struts, checked);
        // The others follow the value Struts really took, not the click: if the Envelope is
        // unavailable it stays off, and the four quantities are turned on as far as they are
        // enabled.
        for (Box quantity : {Notes, Geometry, SoilProperties, Surcharges})
            Set(quantity, !Value(Struts));
        return;
    }
    Set(box, checked);
}

void PrintSelection::SelectAll()
{
    // The Envelope is left out in the graphical layout because it excludes the other quantities.
    for (int b = 0; b < BoxCount; ++b)
        Set(Box(b), !(m_type == Graphical && b == Struts));
}

void PrintSelection::Invert()
{
    // An unavailable box is off, would flip to on, and is held off by Set.
    for (int b = 0; b < BoxCount; ++b)
        Set(Box(b), !m_values[std::size_t(b)]);
}

void PrintSelection::StoreIn(CKervDoc& doc) const
{
    doc.m_bSelNotes = Value(Notes);
    doc.m_bSelGeometry = Value(Geometry);
    doc.m_bSelSoilProperties = Value(SoilProperties);
    doc.m_bSelSurcharges = Value(Surcharges);
    doc.m_bSelStruts = Value(Struts);
    doc.m_bSelWallLoads = Value(WallLoads);
    doc.m_bSelStageChanges = Value(StageChanges);
    doc.m_bSelFullResults = Value(FullResults);
    doc.m_bPrintSelectionPending = 1;
}
