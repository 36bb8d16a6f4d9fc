// The fuzz corpus of the document reader, replayed: every input is read
// without a crash (the sanitizer build checks the rest).
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include "KervTestPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(KervDocFuzzCorpus, EveryInputIsReadWithoutACrash)
{
    int inputs = 0;
    QDirIterator it(QStringLiteral(KERV_SOURCE_DIR "/tests/app/fuzz-corpus"), QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()));
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}
