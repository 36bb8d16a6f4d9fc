#pragma once

#include "platform/fileio/DataFile.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Pelix {

// The state one read or write of a document shares between its modules.
class CVuDocArgs
{
public:
    virtual ~CVuDocArgs() = default;
};

// Document base that walks a data file module by module. A module that a
// subclass reports as not read is skipped with a note; damaged data fails
// the whole read with a message naming the file and the module.
class CVuDoc
{
public:
    virtual ~CVuDoc() = default;

    // Reads every module after the header; 0 on failure (see ReadError).
    virtual int ReadData(FileIO::CDataFile& file);

    // Why the last read failed: the file, the module and record, and the fault.
    const QString& ReadError() const { return m_readError; }
    // Modules of the last read that were skipped as not readable.
    const QStringList& SkippedModules() const { return m_skippedModules; }

    // The folder of the document's own file, where its save dialogs open;
    // empty for a document never saved.
    virtual QString FileFolder() const { return {}; }

protected:
    virtual std::unique_ptr<CVuDocArgs> CreateDocArgs() = 0;
    virtual int ReadModule(FileIO::CDataFile& file, const FileIO::ModuleHeader& header, CVuDocArgs& args) = 0;
    // The name of a module in messages.
    virtual QString ModuleDescription(int key) const { return QString::number(key); }

    // Refuses a read whose modules were each read: the file and the reason
    // become the read error. Returns 0, the failed read's result.
    int RefuseRead(const FileIO::CDataFile& file, const QString& why);

    // The argument block of the read in progress (or the last one).
    CVuDocArgs* CurrentArgs() const { return m_args.get(); }

private:
    std::unique_ptr<CVuDocArgs> m_args;
    QString m_readError;
    QStringList m_skippedModules;
};

} // namespace Pelix
