#include "SupportTestEnvironment.h"

#include "platform/data/CProgTitles.h"
#include "support/BrennInstallationIdentification.h"
#include "support/MiniDumper.h"
#include "support/VersionBlock.h"
#include "support/VersionBlockDynamic.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace SupportTest;

QByteArray versionFile(const char* fixedVersion, const char* flags, const char* mask, const char* strings)
{
    return QByteArray("[FixedFileInfo]\nFileVersion=") + fixedVersion + "\nProductVersion=" + fixedVersion
           + "\nFileFlags=" + flags + "\nFileFlagsMask=" + mask + "\n" + strings;
}

const char* const kKervStrings = "[VarFileInfo]\nTranslation=0809 04B0\n[StringFileInfo\\080904B0]\n"
                                 "CompanyName=Pelix Ltd.\nProductName=Kerv\nProductVersion=20.0 (3)\n";

TEST(VersionBlock, PrereleaseNeedsTheBitInFlagsAndMask)
{
    const struct
    {
        const char* flags;
        const char* mask;
        bool bPrerelease;
    } cases[] = {
        {"0x2", "0x3F", true},
        {"0x2", "0x0", false},
        {"0x0", "0x3F", false},
        {"0x3", "0x2", true},
        {"2", "2", true},
    };
    for (const auto& c : cases) {
        const auto buffer = Brenn::CVersionBase::parseVersionBuffer(versionFile("1.2.3.4", c.flags, c.mask, ""));
        const auto fixed = Brenn::CVersionBase::getFixedFileInfo(buffer);
        ASSERT_TRUE(fixed.has_value());
        EXPECT_EQ((fixed->fileFlags & fixed->fileFlagsMask & Brenn::VS_FF_PRERELEASE) != 0, c.bPrerelease)
            << c.flags << " " << c.mask;
    }
}

TEST(VersionBlock, FilesThatAreNoVersionBlocks)
{
    const QByteArray cases[] = {
        QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10),
        "Name=Value without a section\n",
        "[Section]\nno equals sign\n",
        "",
        "\xff\xfe\x00\x41",
    };
    for (const QByteArray& text : cases)
        EXPECT_EQ(Brenn::CVersionBase::parseVersionBuffer(text), nullptr) << text.toStdString();
}

TEST(VersionBlock, StringsComeFromTheFirstTranslation)
{
    const QString path = rootFolder() + "versions/first.avf";
    writeFile(path, versionFile("20.0.3.1", "0", "0x3F",
                                "[VarFileInfo]\nTranslation=0809 04B0 0409 04B0\n"
                                "[StringFileInfo\\040904B0]\nCompanyName=US Company\nProductName=US\n"
                                "[StringFileInfo\\080904B0]\nCompanyName=Pelix Ltd.\n"));
    Brenn::CVersionBlockDynamic block(path);
    ASSERT_TRUE(block.isValid());
    EXPECT_EQ(block.getString("CompanyName"), "Pelix Ltd.");
    EXPECT_EQ(block.getString("ProductName"), QString());
    EXPECT_EQ(block.getFileVersion(), (Brenn::FourPartVersion{20, 0, 3, 1}));

    // Found values are cached, missing ones are looked up again each time.
    const auto buffer = Brenn::CVersionBase::loadVersionBuffer(path);
    Brenn::VersionStringCache cache;
    EXPECT_EQ(Brenn::CVersionBase::getStringValue("ProductName", buffer, cache), QString());
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(Brenn::CVersionBase::getStringValue("CompanyName", buffer, cache), "Pelix Ltd.");
    EXPECT_EQ(cache.at("CompanyName"), "Pelix Ltd.");
}

TEST(VersionBlock, RunningProgramHasItsCompiledInBlock)
{
    ASSERT_TRUE(Brenn::CVersionBlock::initialise());
    EXPECT_EQ(Brenn::CVersionBlock::getString("CompanyName"), "Pelix Ltd.");
    EXPECT_EQ(Brenn::CVersionBlock::getString("ProductName"), "Kerv");
    // The version a crash dump is named by is the one the program's files carry.
    EXPECT_EQ(Brenn::CVersionBlock::getString("FileVersion"), Pelix::Data::CProgTitles::c_szFileVersion);
    Brenn::CVersionBlock::uninitialise();
    // The cache outlives the block.
    EXPECT_EQ(Brenn::CVersionBlock::getString("CompanyName"), "Pelix Ltd.");
    EXPECT_EQ(Brenn::CVersionBlock::getString("ProductName"), "Kerv");
}

TEST(InstallationIdentification, VersionInfoFileBesideOrAboveTheModule)
{
    const QString parent = makeFolder("identify");
    const QString program = makeFolder("identify/bin");
    writeFile(program + "Kerv", "program");
    writeFile(parent + "application.avf", versionFile("20.0.3.1", "0", "0x3F", kKervStrings));

    Brenn::Installation::CIdentification fromParent(program + "Kerv");
    ASSERT_TRUE(fromParent.isValid());
    EXPECT_EQ(fromParent.getAVF(), parent + "application.avf");
    EXPECT_EQ(fromParent.getProductName(), "Kerv");
    EXPECT_EQ(fromParent.getProductVersion(), "20.0 (3)");
    EXPECT_EQ(fromParent.getVersionLabel(), "20.0");
    EXPECT_EQ(fromParent.getFileVersion(), (Brenn::FourPartVersion{20, 0, 3, 1}));

    writeFile(program + "application.avf",
              versionFile("21.4.0.0", "0", "0x3F",
                          "[VarFileInfo]\nTranslation=0809 04B0\n[StringFileInfo\\080904B0]\nProductName=Beside\n"
                          "ProductVersion=21\nSpecialBuild=special\n"));
    Brenn::Installation::CIdentification beside(program + "Kerv");
    ASSERT_TRUE(beside.isValid());
    EXPECT_EQ(beside.getAVF(), program + "application.avf");
    EXPECT_EQ(beside.getProductName(), "Beside");
    EXPECT_EQ(beside.getVersionLabel(), "21.4");
    EXPECT_EQ(beside.getSpecialBuild(), "special");

    Brenn::Installation::CIdentification none(makeFolder("identify-none") + "Kerv");
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(none.getAVF().isEmpty());
}

TEST(MiniDumper, DumpNameCarriesTheProgramsFileVersion)
{
    const QString folder = makeFolder("dumpname");
    writeFile(folder + "Kerv.exe", versionFile("1.2.3.4", "0", "0x3F", kKervStrings));
    writeFile(folder + "Plain.exe", QByteArray("\x7f" "ELF\0\0", 6));
    const auto named = [&](const QString& program, const QString& start) {
        const QString dump = Brenn::CMiniDumper::getDumpPath(folder + program);
        return dump.startsWith(diagnosticsFolder())
               && QRegularExpression("^" + QRegularExpression::escape(start) + "_[0-9a-f]{8}\\.dmp$")
                      .match(dump.mid(diagnosticsFolder().size()))
                      .hasMatch();
    };
    EXPECT_TRUE(named("Kerv.exe", "1.2.3.4_Kerv"));
    EXPECT_TRUE(named("Plain.exe", "UnknownVersion_Plain"));
    EXPECT_TRUE(QDir(diagnosticsFolder()).exists());

}

} // namespace
