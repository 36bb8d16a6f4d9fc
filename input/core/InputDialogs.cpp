/*
 * Supplies captions and a valid list position for the dialog values, and the scripted soil dialog
 * with its run counter.
 */
#include "input/core/InputDialogs.h"

#include <algorithm>

QString LevelValues::Caption() const
{
    return m_nDigFill == 1 ? QStringLiteral("Dig/Fill level") : QStringLiteral("Node level");
}

int SoilValues::ClampedIndex() const
{
    // Checked first because std::clamp needs an upper bound not below 0. With three entries, 5
    // becomes 2 and -1 becomes 0.
    if (m_entries.isEmpty())
        return 0;
    return std::clamp(m_nIndex, 0, static_cast<int>(m_entries.size()) - 1);
}

QString PiezoValues::Caption() const
{
    return m_nAdd != 0 ? QStringLiteral("Add water table data") : QStringLiteral("Edit water table data");
}

bool ScriptedInputDialogs::RunSoilDlg(SoilValues& values)
{
    // The dialog opens on an entry of its list, as the real one does.
    SoilValues shown = values;
    shown.m_nIndex = values.ClampedIndex();
    if (!m_soil.Run(shown))
        return false;
    // Reached on OK only; after Cancel the caller keeps its unclamped index.
    values = shown;
    return true;
}

int ScriptedInputDialogs::RunCount() const
{
    // Cancelled runs count too.
    return static_cast<int>(m_level.m_shown.size() + m_ei.m_shown.size() + m_soil.m_shown.size() +
                            m_params.m_shown.size() + m_piezo.m_shown.size() + m_strut.m_shown.size() +
                            m_load.m_shown.size());
}
