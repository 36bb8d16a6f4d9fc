#pragma once

#include "platform/fileio/DataFile.h"

#include <QString>

namespace Pelix::FileIO {

// Writes and reads one module of a data file. The framing (module frame,
// record frames, record count) is done here; a subclass answers the module's
// key, description, record version and items, and supplies the element or
// record functions.
class DataItemHelper
{
public:
    virtual ~DataItemHelper() = default;

    // Writes the whole module (nothing when CanWrite is false); 0 on failure.
    virtual int WriteData(CDataFile& file);
    // Reads the body of a module whose frame gave count and version; a
    // module of one element that holds more than one record fails the read.
    virtual int ReadData(CDataFile& file, int count, int version);

    virtual const QString& GetDataDescription() const = 0;
    virtual const int& GetDataKey() const = 0;
    virtual bool CanWrite() const { return true; }
    virtual int GetNumDataItems() const = 0;
    virtual int GetNumDataItemsToWrite() const { return GetNumDataItems(); }
    // The record version written.
    virtual int GetDataBinary() const = 0;
    // Non-zero: the module is one element; 0: a list of records.
    virtual int StartElementRecord() { return 1; }

    virtual int WriteDataElement(CDataFile&) { return 1; }
    virtual int WriteDataElementRecord(CDataFile&, int) { return 1; }

    // Module body: the records one by one (a list module, binary or JSON;
    // an override applies the module's rules for older record versions), or
    // ReadDataElements (a binary element module).
    virtual int ReadDataElement(CDataFile& file, int count, int version);
    virtual int ReadDataElements(CDataFile&, int, int) { return 1; }
    virtual int ReadDataElementRecord(CDataFile&, int, int) { return 1; }
    virtual int ReadJsonDataElement(CDataFile& file, int version) { return ReadDataElements(file, 1, version); }
    virtual int ReadJsonDataElementRecord(CDataFile&, int, int) { return 1; }

    // Reports a value that could not be written; the module write then fails.
    void WriteError(const QString& what);

protected:
    // Runs the binary or JSON record reader for each record until the
    // module is skipped to its end or the file fails.
    int ReadRecords(CDataFile& file, int count, int version);

private:
    QString m_writeError;
};

} // namespace Pelix::FileIO
