// Fuzz target of the document's reading of data files: every input is read
// as a binary file and as a JSON file, whatever it starts with. Replayed by
// KervDocFuzzCorpusTest in every build; a libFuzzer binary of it is built in
// clang builds with KERV_FUZZ.
#include "app/KervDoc.h"
#include "app/PelixHeader.h"

#include <cstdint>

namespace {

void ReadAs(const QByteArray& bytes, Pelix::FileIO::FileType type)
{
    Pelix::FileIO::CDataFile file(bytes, type);
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    if (Pelix::ReadPelixHeader(file, doc.ModelData()))
        doc.ReadData(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ReadAs(bytes, Pelix::FileIO::FileType::Binary);
    ReadAs(bytes, Pelix::FileIO::FileType::Json);
    return 0;
}
