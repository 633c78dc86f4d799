#include "gvzcore/io/FileInputStream.h"
#include "gvzcore/zip/ZipArchive.h"
#include "gvzcore/zip/ZipFileDescriptor.h"
#include "support/Expectations.h"
#include "support/Files.h"
#include "support/PackageBuilder.h"

#include <cstdlib>
#include <map>

using namespace GVZCore;
using namespace TestSupport;

namespace {

/// Archives from the `zip` program, which knows nothing of our reader or of our builder.
class InfoZip : public testing::Test
{
protected:
    /// Runs a command that makes out.zip of the files.
    GVZFile make(const std::string& command)
    {
        for (const auto& [name, content] : files)
            folder.write(name, content);
        const std::string script = "cd '" + folder.path().string() +
                                   "' && rm -f out.zip in.zip && files='big.txt empty folder/small.xml' && " + command;
        EXPECT_EQ(std::system(script.c_str()), 0);
        return folder.file("out.zip");
    }

    const TempFolder folder;
    const std::map<std::string, std::string> files = {
        {"big.txt", noisyText(300000)}, {"empty", ""}, {"folder/small.xml", "<a>" + std::string(99, ' ') + "</a>"}};
};

TEST_F(InfoZip, ArchivesReadBackByteForByte)
{
    const std::string behindHeader = "zip -q in.zip $files && (printf '(GVZ V06.00)'; cat in.zip) > out.zip";
    const std::pair<std::string, GVZString> cases[] = {
        {"zip -q -0 out.zip $files", {}},
        {"zip -q -9 out.zip $files", {}},
        {"zip -q - $files | cat > out.zip", {}},
        {"zip -q -P sesame out.zip $files", u"sesame"},
        {"zip -q -0 -P sesame out.zip $files", u"sesame"},
        {"zip -q -P sesame - $files | cat > out.zip", u"sesame"},
        {"zip -q out.zip $files", u"not needed"},
        {"echo a comment | zip -q -z out.zip $files", {}},
        {behindHeader, {}},
        {behindHeader + " && zip -q -A out.zip", {}},
    };
    for (const auto& [command, password] : cases) {
        SCOPED_TRACE(command);
        GVZZipFileDescriptor zip(make(command));
        zip.open();
        for (const auto& [name, content] : files) {
            const auto entry = zip.unzip(name.c_str(), password);
            EXPECT_EQ(entry->available(), content.size());
            EXPECT_TRUE(readAll(*entry, 5000) == content) << name;
            EXPECT_EQ(entry->available(), 0u);
        }
    }
}

TEST_F(InfoZip, TheDirectoryTellsAnEntrysDateAndAttributes)
{
    const GVZFile file = make("chmod 640 big.txt && touch -t 202112312358.46 big.txt && zip -q out.zip big.txt");
    const ZipArchive archive(std::make_shared<ZipSource>(GVZFileInputStream::Open(file)));
    const tZipFileInfo info = archive.find("big.txt").value().info;
    EXPECT_THAT(info.date(), testing::FieldsAre(46, 58, 23, 31, 11, 2021));
    EXPECT_EQ(info.externalAttributes >> 16, 0100640U);
    EXPECT_EQ(info.versionNeeded, 20);
}

TEST_F(InfoZip, Zip64IsRefusedByName)
{
    GVZZipFileDescriptor zip(make("zip -q -fz out.zip $files"));
    EXPECT_EQ(thrownBy([&] { zip.open(); }), "GVZIOException: Zip64 archives are not supported");
}

} // namespace
