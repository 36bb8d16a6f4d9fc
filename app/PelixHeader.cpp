/*
 * Moves a model's program titles and job titles to and from a data file's header. The job titles
 * travel as a plain list of texts, so writing and reading agree only by position.
 */
#include "app/PelixHeader.h"

namespace Pelix {

namespace {

// The job titles in the header, in this order.
QStringList TitleTexts(const Data::CTitles& t)
{
    return {t.m_sJobTitle, t.m_sSubTitle, t.m_sCalcHeading, t.m_sJobNumber, t.m_sInitials, t.m_sNotes, t.m_sDateSaved};
}

Data::CTitles TitlesFrom(const QStringList& texts)
{
    Data::CTitles t;
    // Must keep the order of TitleTexts: the third text, for example, is the calculation heading
    // in both.
    QString* fields[] = {&t.m_sJobTitle, &t.m_sSubTitle, &t.m_sCalcHeading, &t.m_sJobNumber,
                         &t.m_sInitials, &t.m_sNotes,    &t.m_sDateSaved};
    // A shorter list leaves the remaining titles as constructed, and texts beyond the seventh are
    // ignored.
    for (qsizetype i = 0; i < std::min<qsizetype>(texts.size(), std::size(fields)); ++i)
        *fields[i] = texts[i];
    return t;
}

} // namespace

void WritePelixHeader(FileIO::CDataFile& file, const CModelData& model, int formatVersion)
{
    const Data::CProgTitles& prog = model.ProgTitles();
    file.WriteHeader({prog.m_sProgramName, prog.m_sProgramVersion, prog.m_sFileVersion, TitleTexts(model.Titles()),
                      formatVersion});
}

bool ReadPelixHeader(FileIO::CDataFile& file, CModelData& model)
{
    FileIO::FileHeader header;
    if (!file.ReadHeader(header))
        return false;
    // Checked before the model is touched, so a refused file leaves its titles as they were.
    if (header.program != QLatin1String(Data::CProgTitles::c_szProgramName)) {
        file.Fail(QStringLiteral("written by %1, not by Kerv").arg(header.program));
        return false;
    }
    Data::CProgTitles prog;
    prog.SetProgramVersion(header.programVersion);
    prog.SetFileVersion(header.fileVersion);
    model.SetProgTitle(prog);
    model.SetTitle(TitlesFrom(header.titles));
    return true;
}

} // namespace Pelix
