// Values of a JSON data file named by JsonNameID.
#include "platform/fileio/DataFile.h"

namespace Pelix::FileIO {

// Tells the form of the file, not its state: a JSON writer that has already failed still gets
// true.
bool CDataFile::JsonOnly()
{
    if (!IsJson())
        Fail(QStringLiteral("a JSON result value was written to a binary data file"));
    return IsJson();
}

void CDataFile::WriteObjectStart(JsonNameID id, Dimension::Id)
{
    if (JsonOnly())
        WriteObjectStart(JsonName(id));
}

void CDataFile::WriteObjectEnd(Dimension::Id)
{
    // Needs no check of its own: objects write nothing in the binary form, where the matching
    // start has already failed the file.
    WriteObjectEnd();
}

void CDataFile::WriteArrayStart(JsonNameID id, Dimension::Id)
{
    // The length can be given as 0 because only the binary form stores a count.
    if (JsonOnly())
        WriteArrayStart(JsonName(id), 0);
}

void CDataFile::WriteArrayEnd(Dimension::Id)
{
    WriteArrayEnd();
}

void CDataFile::WriteInt(JsonNameID id, int v)
{
    if (JsonOnly())
        WriteInt(JsonName(id), v);
}

void CDataFile::WriteInt(int v)
{
    if (JsonOnly())
        WriteInt(nullptr, v);
}

void CDataFile::WriteDouble(const StorageName& name, double v, Dimension::Id)
{
    if (JsonOnly())
        WriteDouble(JsonName(name.id), v);
}

void CDataFile::WriteString(JsonNameID id, const QString& v)
{
    if (JsonOnly())
        WriteString(JsonName(id), v);
}

void CDataFile::WriteBool(JsonNameID id, bool v, const QString& yes, const QString& no)
{
    WriteString(id, v ? yes : no);
}

bool CDataFile::HasMember(const char* name) const
{
    // The order of the tests matters: m_jsonIn is dereferenced only once the file is known to be a
    // JSON reader.
    return IsJson() && m_reading && m_jsonIn->Has(name);
}

void CDataFile::SkipMember(const char* name)
{
    if (IsJson() && m_reading)
        m_jsonIn->Take(name);
}

} // namespace Pelix::FileIO
