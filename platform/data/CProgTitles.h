#pragma once

#include <QString>

namespace Pelix::Data {

// The program that wrote a model: name, program version and file version.
// A new object describes this program.
class CProgTitles
{
public:
    static constexpr const char* c_szProgramName = "Kerv";
    static constexpr const char* c_szProgramVersion = "20.0.1.0";
    // The program's build (file) version, which the files it writes carry;
    // older files are recognised by comparing with it.
    static constexpr const char* c_szFileVersion = "20.0.1.0";

    // The version text: "Kerv " first when withName; the four numbers when
    // allParts, else without trailing zero numbers after the second (a text
    // that still compares equal); with withFileVersion, " (file n.n)".
    QString ProgramVersion(bool withName, bool withFileVersion, bool allParts) const;
    const QString& FileVersion() const { return m_sFileVersion; }
    void SetProgramVersion(const QString& version) { m_sProgramVersion = version; }
    void SetFileVersion(const QString& version) { m_sFileVersion = version; }

    // Compares this program version (or, with fileVersion, the file version)
    // with the version in the text: below 0 when this one is later, above 0
    // when it is earlier, 0 when equal. Missing parts count as 0.
    int CompareVersion(const QString& version, bool fileVersion) const;

    bool operator==(const CProgTitles&) const = default;

    QString m_sProgramName = QString::fromLatin1(c_szProgramName);
    QString m_sProgramVersion = QString::fromLatin1(c_szProgramVersion);
    QString m_sFileVersion = QString::fromLatin1(c_szFileVersion);
};

} // namespace Pelix::Data
