#pragma once

#include <QString>

#include <array>

class CKervDoc;

// The choices of the "Print Selection" dialog and their rules, without a
// window: which boxes the layout (tabular or graphical) shows and enables,
// their labels and values, Select all, Invert selection and the Envelope
// rule of the graphical layout. A box that is not available is never on.
class PrintSelection
{
public:
    enum Box { Notes, Geometry, SoilProperties, Surcharges, Struts, WallLoads, StageChanges, FullResults,
               StabilityResults, BoxCount };
    enum OutputType { Tabular = 0, Graphical = 1 };

    // What the model offers; read from the document when the dialog opens.
    struct Availability
    {
        bool notes = false;          // the job notes are not empty
        bool geometry = false;       // the current stage has nodes
        bool materials = false;
        bool surcharges = false;
        bool struts = false;
        bool wallLoads = false;
        bool results = false;        // at least one result set
        bool stability = false;      // stability results, or a stability-only model
        bool fullGraphics = false;   // the full analysis's plots are the current graphical output
        static Availability Of(const CKervDoc& doc);
    };

    explicit PrintSelection(const Availability& available);

    int Type() const { return m_type; }
    // Switches the layout and resets every value to its defaults.
    void SetType(int type);
    bool IsVisible(Box box) const;
    bool IsEnabled(Box box) const;
    QString Text(Box box) const;
    // Why Displacement and Envelope are greyed in the graphical layout (the
    // stability check's graphics are the ones printed); empty otherwise.
    QString Note() const;
    bool Value(Box box) const { return m_values[box]; }
    // A click on a box; in the graphical layout Envelope (the struts box)
    // excludes the four other quantities.
    void Click(Box box, bool checked);
    void SelectAll();
    // Flips every available box.
    void Invert();

    QString m_sStageList = QStringLiteral("All");

    // The values into the document's output selection (tabular meanings or
    // graphical quantities) and its print-pending mark.
    void StoreIn(CKervDoc& doc) const;

private:
    void Set(Box box, bool on) { m_values[box] = on && IsEnabled(box); }

    Availability m_available;
    int m_type = Tabular;
    std::array<bool, BoxCount> m_values{};
};
