/*
 * Carries one module to or from a data file and leaves its contents to virtual calls.
 * StartElementRecord chooses the shape in both directions: a single record, or one record per
 * item. ReadData frames the single record itself, while a list goes through ReadDataElement to
 * ReadRecords, which opens and closes each record. Results are 1 or 0, and the message of a
 * failure stays in the CDataFile.
 */
#include "platform/fileio/DataItemHelper.h"

namespace Pelix::FileIO {

int DataItemHelper::WriteData(CDataFile& file)
{
    if (!CanWrite())
        return 1;
    // Without this, an error from an earlier write would fail the next one too.
    m_writeError.clear();
    file.WriteModuleStart({GetDataKey(), GetDataBinary(), 0, GetDataDescription()});
    int ok = 1;
    if (StartElementRecord() != 0) {
        file.WriteRecordStart();
        ok = WriteDataElement(file);
    } else {
        const int items = GetNumDataItems();
        for (int i = 0; i < items && ok; ++i) {
            file.WriteRecordStart();
            ok = WriteDataElementRecord(file, i);
        }
    }
    file.WriteModuleEnd();
    // Reported after the module is closed; if the file had already failed, its earlier message
    // stays.
    if (!m_writeError.isEmpty())
        file.Fail(QStringLiteral("error writing %1").arg(m_writeError));
    return ok && !file.Failed() ? 1 : 0;
}

int DataItemHelper::ReadData(CDataFile& file, int count, int version)
{
    // A list module is read through ReadDataElement in either form: its
    // version rules for older records hold for binary and JSON alike.
    if (StartElementRecord() == 0)
        return ReadDataElement(file, count, version);
    if (count < 1)
        return 1;
    // A second record would go unread without a word.
    if (count > 1) {
        file.Fail(QStringLiteral("the module holds %1 records; a \"%2\" module holds one")
                      .arg(count)
                      .arg(GetDataDescription()));
        return 0;
    }
    if (!file.ReadRecordStart())
        return 0;
    const int result = file.IsJson() ? ReadJsonDataElement(file, version) : ReadDataElement(file, count, version);
    file.ReadRecordEnd();
    return result;
}

int DataItemHelper::ReadDataElement(CDataFile& file, int count, int version)
{
    return StartElementRecord() != 0 ? ReadDataElements(file, count, version) : ReadRecords(file, count, version);
}

int DataItemHelper::ReadRecords(CDataFile& file, int count, int version)
{
    int result = 1;
    for (int i = 0; i < count && !file.ModuleSkipped() && !file.Failed(); ++i) {
        if (!file.ReadRecordStart())
            return 0;
        const int r = file.IsJson() ? ReadJsonDataElementRecord(file, i, version)
                                    : ReadDataElementRecord(file, i, version);
        file.ReadRecordEnd();
        // A record reader that returns 0 does not end the loop: if the second of three records
        // does so, the third is still read and the result is 0.
        if (!r)
            result = 0;
    }
    return file.Failed() ? 0 : result;
}

void DataItemHelper::WriteError(const QString& what)
{
    if (m_writeError.isEmpty())
        m_writeError = what;
}

} // namespace Pelix::FileIO
