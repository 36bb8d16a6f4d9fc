// Fuzz target of the data-file readers: every input is read as binary and as
// JSON, whatever it starts with. Every module is walked and each record is read through a
// probe layout with a nested list, so framing, counts and field types are
// all exercised.
#include "platform/fileio/VuDoc.h"

#include <cstdint>

namespace {

class ProbeDoc : public Pelix::CVuDoc
{
protected:
    std::unique_ptr<Pelix::CVuDocArgs> CreateDocArgs() override { return std::make_unique<Pelix::CVuDocArgs>(); }

    int ReadModule(Pelix::FileIO::CDataFile& file, const Pelix::FileIO::ModuleHeader& header,
                   Pelix::CVuDocArgs&) override
    {
        for (int i = 0; i < header.count && !file.Failed(); ++i) {
            if (!file.ReadRecordStart())
                return 0;
            file.ReadInt("Id");
            file.ReadString("Name");
            file.ReadFloatNowDouble("Level", header.version, 2);
            const int n = file.ReadArrayStart("Items", 5);
            for (int k = 0; k < n && !file.Failed(); ++k) {
                file.ReadElementStart();
                file.ReadFloat("Value");
                file.ReadBool("Flag");
                file.ReadElementEnd();
            }
            file.ReadArrayEnd();
            if (header.key == 2)
                file.ReadToEnd(Pelix::FileIO::Scope::Module);
            file.ReadEnd();
            file.ReadRecordEnd();
        }
        return 1;
    }
};

void ReadAs(const QByteArray& bytes, Pelix::FileIO::FileType type)
{
    Pelix::FileIO::CDataFile file(bytes, type);
    Pelix::FileIO::FileHeader header;
    if (file.ReadHeader(header)) {
        ProbeDoc doc;
        doc.ReadData(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ReadAs(bytes, Pelix::FileIO::FileType::Binary);
    ReadAs(bytes, Pelix::FileIO::FileType::Json);
    return 0;
}
