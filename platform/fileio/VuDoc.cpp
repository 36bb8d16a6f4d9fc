#include "platform/fileio/VuDoc.h"

namespace Pelix {

int CVuDoc::ReadData(FileIO::CDataFile& file)
{
    m_readError.clear();
    m_skippedModules.clear();
    m_args = CreateDocArgs();
    QString module;
    for (;;) {
        FileIO::ModuleHeader header;
        const bool more = file.ReadModuleStart(header);
        module = !header.description.isEmpty() ? header.description
                 : header.key != 0              ? ModuleDescription(header.key)
                                                : QString();
        if (!more)
            break;
        const int result = ReadModule(file, header, *m_args);
        if (file.Failed())
            break;
        if (!result)
            m_skippedModules << module;
        file.ReadModuleEnd();
        module.clear();
    }
    if (!file.Failed())
        return 1;
    const QString where = module.isEmpty()              ? QString()
                          : file.RecordNumber() > 0 ? QStringLiteral("module \"%1\", record %2: ").arg(module, QString::number(file.RecordNumber()))
                                                    : QStringLiteral("module \"%1\": ").arg(module);
    m_readError = QStringLiteral("%1: %2%3").arg(file.RealFilePath(), where, file.Error());
    return 0;
}

int CVuDoc::RefuseRead(const FileIO::CDataFile& file, const QString& why)
{
    m_readError = QStringLiteral("%1: %2").arg(file.RealFilePath(), why);
    return 0;
}

} // namespace Pelix
