#include "gvzcore/zip/ZipFileDescriptor.h"
#include "gvzcore/zip/ZipFormat.h"
#include "support/Expectations.h"
#include "support/Files.h"
#include "support/PackageBuilder.h"

#include <fstream>
#include <future>

using namespace GVZCore;
using namespace TestSupport;
using namespace std::string_literals;

namespace {

using Encryption = GVZZipFileDescriptor::Encryption;
constexpr auto kStored = Compression::kStored;

constexpr char kBadPassword[] = "GVZInvalidPasswordException: Bad password provided";
constexpr char kBadContent[] = "GVZIOException: Internal zip library error occured";
constexpr char kBadHeader[] = "GVZIOException: Failed to open archived file";
constexpr char kBadDirectory[] = "GVZIOException: The zip archive's central directory is damaged";

std::unique_ptr<GVZZipFileDescriptor> openBytes(std::string_view bytes)
{
    auto zip = std::make_unique<GVZZipFileDescriptor>(streamOver(bytes));
    zip->open();
    return zip;
}

std::unique_ptr<GVZZipFileDescriptor> openZip(const std::vector<ZipEntry>& entries)
{
    return openBytes(zipArchive(entries));
}

/// The entry's content, or what was thrown on the way to it.
std::string outcome(std::string_view archive, const GVZString& name, const GVZString& password = {})
{
    std::string content;
    const std::string thrown = thrownBy([&] { content = readAll(*openBytes(archive)->unzip(name, password), 100); });
    return thrown == "nothing" ? content : thrown;
}

/// A field of `count` bytes, low byte first.
std::string littleEndian(std::uint64_t value, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>(value >> 8 * i);
    return bytes;
}

/// A zip64 value.
std::string u64(std::uint64_t value)
{
    return littleEndian(value, 8);
}

/// The end record of an archive on one disk, without a comment.
std::string endRecord(std::size_t entryCount, std::size_t directoryBytes, std::size_t directoryOffset = 0)
{
    return "PK\5\6" + std::string(4, '\0') + littleEndian(entryCount, 2) + littleEndian(entryCount, 2) +
           littleEndian(directoryBytes, 4) + littleEndian(directoryOffset, 4) + littleEndian(0, 2);
}

/// `archive`, whose end record comes last and has no comment, with this comment and then padding.
std::string withComment(std::string archive, const std::string& comment, std::size_t padding = 0)
{
    archive.replace(archive.size() - 2, 2, littleEndian(comment.size(), 2));
    return archive + comment + std::string(padding, '\0');
}

TEST(Zip, FindsEntriesByNormalizedName)
{
    const std::string longName(300, 'n');
    const std::string archive = zipArchive({
        {"Folder/Part.xml", "part"},
        {"\\back\\slash", "slash"},
        {longName + "1", "long 1"},
        {longName + "2", "long 2"},
        {"four\xF0\x9F\x93\x90", "four"},
        {"six\xED\xA0\xBD\xED\xB3\x90", "six"},
        {"twice", "first"},
        {"twice", "second"},
    });
    const std::string missing = "GVZIOException: File not found in archive";
    const std::pair<GVZString, std::string> cases[] = {
        {u"/Folder/Part.xml", "part"},
        {u"\\\\Folder\\Part.xml", "part"},
        {u"back/slash", "slash"},
        {GVZString(longName + "2"), "long 2"},
        {u"four\U0001F4D0", "four"},
        {u"six\U0001F4D0", "six"},
        {u"twice", "first"},
        {u"folder/part.xml", missing},
        {u"x/../twice", missing},
        {GVZString(longName), missing},
        {u"", missing},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(outcome(archive, name), expected) << name.toUTF8();
    EXPECT_EQ(openBytes(archive)->unzipIfPresent(u"absent"), nullptr);
    EXPECT_FALSE(openZip({})->locate(u"absent"));
}

TEST(Zip, LocatingAnEntryReportsTheEncryptionOfTheFirst)
{
    const ZipEntry locked{.name = "z", .keyString = "key"};
    const ZipEntry plain{.name = "a"};

    auto zip = openZip({locked, plain});
    EXPECT_FALSE(zip->locate(u"absent"));
    EXPECT_EQ(zip->encryption(), Encryption::kUnknown);
    EXPECT_TRUE(zip->locate(u"a"));
    EXPECT_EQ(zip->encryption(), Encryption::kEncrypted);

    zip = openZip({plain, locked});
    EXPECT_TRUE(zip->locate(u"z"));
    EXPECT_EQ(zip->encryption(), Encryption::kNotEncrypted);
}

TEST(Zip, AMarkedEntryIsKeyedByPasswordAndName)
{
    const std::string thirty(30, 'p');
    const struct
    {
        std::string password, name, extra, keyString;
    } cases[] = {
        // "ABC" ^ "abc" is three blanks.
        {"ABC", "abcdefghij", kEntryKeyMarker, "ABCabcdefghij   defghijabcdefghij"},
        {"ABC", "abcdefghij", "GVZ\xFF", "ABCabcdefghij   defghijabcdefghij"},
        {thirty, "abcdefghij", kEntryKeyMarker, thirty + "abcdefghij"},
        // 32 bytes are one too few, and the one copy is shorter than the password.
        {thirty, "PQ", kEntryKeyMarker, thirty + "PQ !"},
        // The second byte cancels out, which ends the key string.
        {"AbC", "abcdefghij", kEntryKeyMarker, "AbCabcdefghij "},
        {"", "abcdefghij", kEntryKeyMarker, ""},
        {"ABC", "abcdefghij", "GVZ\x7F", "ABC"},
        {"ABC", "abcdefghij", "GVZ\x80!", "ABC"},
        {"\U0001F4D0", "a", "", "\xED\xA0\xBD\xED\xB3\x90"},
    };
    for (const auto& [password, name, extra, keyString] : cases) {
        const std::string archive =
            zipArchive({{.name = name, .content = "plain", .keyString = keyString, .extra = extra}});
        EXPECT_EQ(outcome(archive, name.c_str(), password.c_str()), "plain") << keyString;
    }
}

TEST(Zip, EveryWrongPasswordIsABadPassword)
{
    for (const Compression how : {kStored, Compression::kDeflated}) {
        const auto zip = openZip({{"a", noisyText(2000), how, "right"}});
        EXPECT_EQ(thrownBy([&] { readAll(*zip->unzip(u"a")); }), kBadPassword);
        for (int guess = 0; guess < 300; ++guess)
            ASSERT_EQ(thrownBy([&] { readAll(*zip->unzip(u"a", GVZString(std::to_string(guess))), 3); }), kBadPassword);
    }
}

TEST(Zip, EntriesThatLieAreRefused)
{
    const std::string text = noisyText(1000);
    const std::pair<ZipEntry, std::string> cases[] = {
        {{.name = "checksum", .content = text, .recordedCRC = 1}, kBadContent},
        {{.name = "checksum, empty", .recordedCRC = 1}, kBadContent},
        {{.name = "checksum, encrypted", .content = text, .keyString = "key", .recordedCRC = 1}, kBadPassword},
        {{.name = "short", .content = text, .recordedSize = 0xFFFFFFFF}, kBadContent},
        {{.name = "short, stored", .content = text, .compression = kStored, .recordedSize = 1001}, kBadContent},
        {{.name = "short, encrypted", .content = text, .keyString = "key", .recordedSize = 1001}, kBadPassword},
        {{.name = "long", .content = text, .rawData = deflated(text + "more")}, kBadContent},
        {{.name = "long, stored", .content = text, .compression = kStored, .rawData = text + "more"}, kBadContent},
        {{.name = "cut", .content = text, .rawData = deflated(text).substr(0, 200)}, kBadContent},
        {{.name = "no deflate data", .content = text, .rawData = "\xFF\xFF"}, kBadContent},
        {{.name = "no encryption header", .keyString = "key", .rawData = "eleven byte"}, kBadHeader},
        {{.name = "flushed only", .content = "abc", .rawData = "\x00\x03\x00\xFC\xFF"s + "abc"}, "abc"},
        {{.name = "long extra field", .content = "abc", .extra = std::string(500, 'x')}, "abc"},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(outcome(zipArchive({entry, {"next", text}}), entry.name.c_str(), u"key"), expected) << entry.name;
}

TEST(Zip, LocalSizesLeftToAZip64FieldAreTakenFromIt)
{
    const std::string text = noisyText(100);
    const std::string data = deflated(text);
    // Writers that do not know the sizes in advance leave them to the field, which holds both, uncompressed first,
    // even when only one of them is left to it.
    constexpr std::size_t kCompressedAt = 18, kUncompressedAt = 22; // in the first local header
    const auto withLocalSizes = [&](std::vector<std::size_t> leftAt, const std::string& extra) {
        std::string archive = zipArchive({{.name = "a", .content = text, .extra = extra}, {"next", "next"}});
        for (const std::size_t at : leftAt)
            archive.replace(at, 4, 4, '\xFF');
        return archive;
    };
    const std::vector<std::size_t> both = {kCompressedAt, kUncompressedAt};
    const std::string zip64 = "\x01\x00\x10\x00"s;      // the zip64 field's id and its length, 16
    const std::string timestamp = "\x55\x54\x01\x00x"s; // another field, of one byte, before it
    const struct
    {
        std::vector<std::size_t> leftAt;
        std::string extra, expected;
    } cases[] = {
        {both, zip64 + u64(text.size()) + u64(data.size()), text},
        {both, timestamp + zip64 + u64(text.size()) + u64(data.size()), text},
        {both, zip64 + u64(text.size()) + u64(data.size()) + timestamp, text},
        {{kCompressedAt}, zip64 + u64(text.size()) + u64(data.size()), text},
        {{kCompressedAt}, timestamp + zip64 + u64(text.size()) + u64(data.size()), text},
        {{kUncompressedAt}, zip64 + u64(text.size()) + u64(data.size()), text},
        {{kCompressedAt}, zip64 + u64(text.size()) + u64(data.size() + 1), kBadHeader},
        {{kUncompressedAt}, zip64 + u64(data.size()) + u64(data.size()), kBadHeader},
        {both, zip64 + u64(text.size()) + u64(data.size() + 1), kBadHeader},
        {both, zip64 + u64(text.size() + 0x100000000) + u64(data.size()), kBadHeader},
        {both, zip64.substr(0, 2) + "\x08\x00"s + u64(text.size()), kBadHeader},
        {both, "", kBadHeader},
    };
    for (const auto& [leftAt, extra, expected] : cases)
        EXPECT_EQ(outcome(withLocalSizes(leftAt, extra), u"a"), expected) << testing::PrintToString(extra);
}

TEST(Zip, DirectoryFieldsLeftToAZip64FieldAreTakenFromIt)
{
    const std::string text = noisyText(100);
    const std::string data = deflated(text);
    // The directory's field holds only what is left to it, in the order uncompressed size, compressed size, offset.
    constexpr std::size_t kCompressedAt = 20, kUncompressedAt = 24, kOffsetAt = 42; // in the record of "a"
    const auto withDirectoryFields = [&](const std::vector<std::size_t>& leftAt, const std::string& values) {
        const std::string field = "\x01\x00"s + static_cast<char>(values.size()) + '\0' + values;
        const std::string timestamp = "\x55\x54\x01\x00x"s;
        std::string archive = zipArchive(
            {{"first", "first", kStored}, {.name = "a", .content = text, .directoryExtra = timestamp + field}});
        const std::size_t record = archive.find("PK\1\2", archive.find("PK\1\2") + 1);
        for (const std::size_t at : leftAt)
            archive.replace(record + at, 4, 4, '\xFF');
        return archive;
    };
    const std::uint64_t offset = 30 + 2 * std::string("first").size(); // past the first entry's header, name and data
    const std::pair<std::vector<std::size_t>, std::string> readable[] = {
        {{kUncompressedAt}, u64(text.size())},
        {{kCompressedAt}, u64(data.size())},
        {{kOffsetAt}, u64(offset)},
        {{kCompressedAt, kUncompressedAt}, u64(text.size()) + u64(data.size())},
        {{kUncompressedAt, kOffsetAt}, u64(text.size()) + u64(offset)},
        {{kCompressedAt, kOffsetAt}, u64(data.size()) + u64(offset)},
        {{kCompressedAt, kUncompressedAt, kOffsetAt}, u64(text.size()) + u64(data.size()) + u64(offset)},
    };
    for (const auto& [leftAt, values] : readable)
        EXPECT_EQ(outcome(withDirectoryFields(leftAt, values), u"a"), text) << testing::PrintToString(values);

    const std::pair<std::vector<std::size_t>, std::string> refused[] = {
        {{kCompressedAt, kUncompressedAt}, u64(text.size())},
        {{kCompressedAt, kUncompressedAt}, u64(data.size()) + u64(text.size())},
        {{kOffsetAt}, u64(offset + 0x100000000)},
        {{kOffsetAt}, ""},
    };
    for (const auto& [leftAt, values] : refused)
        EXPECT_EQ(outcome(withDirectoryFields(leftAt, values), u"a"), kBadHeader) << testing::PrintToString(values);
}

TEST(Zip, TheReadThatReachesADamagedEndFailsAndSoDoesTheNext)
{
    const auto entry = openZip({{.name = "a", .content = "12345678", .recordedCRC = 1}})->unzip(u"a");
    char half[4];
    EXPECT_EQ(entry->read(half, sizeof half), 4u);
    EXPECT_EQ(thrownBy([&] { entry->read(half, sizeof half); }), kBadContent);
    EXPECT_EQ(thrownBy([&] { entry->read(half, sizeof half); }), kBadContent);
}

TEST(Zip, TheEndRecordIsFoundAndChecked)
{
    const std::string archive = zipArchive({{"a", "content"}});
    const auto patched = [&](std::size_t fromEnd, const std::string& bytes) {
        return std::string(archive).replace(archive.size() - fromEnd, bytes.size(), bytes);
    };
    const std::string notZip = "GVZIOException: Not a zip archive: the end of its central directory is missing";
    const std::pair<std::string, std::string> cases[] = {
        {archive + std::string(100, '\0'), "content"},
        {patched(2, "\x1E") + "PK\5\6" + std::string(26, 'x'), "content"},
        {"", notZip},
        {archive.substr(0, archive.size() - 1), notZip},
        {patched(18, "\1"), "GVZIOException: Zip archives that span several files are not supported"},
        {patched(12, "\2"), kBadDirectory},
        {patched(10, "\xFF\xFF\xFF\xFF"), kBadDirectory},
        {patched(6, "\xFF\xFF\xFF\xFF"), kBadDirectory},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(outcome(bytes, u"a"), expected);
}

TEST(Zip, AnEndRecordInTheArchivesCommentIsNotTakenForItsOwn)
{
    const std::string archive = zipArchive({{"a", "content"}});
    // Text after the signature gives a directory far beyond the data.
    const std::string text = "PK\5\6 and the rest of it";
    const std::string textEndingTheData = text.substr(0, tZipEndRecord::kBytes - 2) + littleEndian(0, 2);
    // Its directory begins further from the end than an end record with its comment may stand.
    const std::string wideField = "\x55\x54"s + littleEndian(40000, 2) + std::string(40000, 'x');
    const std::string wide = zipArchive(
        {{.name = "a", .content = "content", .directoryExtra = wideField}, {.name = "b", .directoryExtra = wideField}});
    const std::string cases[] = {
        withComment(archive, text, 100),
        withComment(wide, text, 100),
        withComment(archive, textEndingTheData),
        // Directories that fit, but of which no record stands where they would begin.
        withComment(archive, endRecord(1, tZipFileInfo::kBytes), 10),
        withComment(archive, endRecord(1, archive.size()), 10),
        withComment(archive, endRecord(1, 0) + "!", 10),
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(outcome(bytes, u"a"), "content") << "case " << &bytes - cases;
}

TEST(Zip, AnArchiveInTheArchivesCommentIsNotTakenForIt)
{
    const std::string archive = zipArchive({{"a", "content"}});
    const std::string other = zipArchive({{"b", "other"}});
    // Its directory begins with the archive's own, and runs on into the archive's end record.
    const std::string intoTheEnd = endRecord(1, tZipFileInfo::kBytes + 1 + tZipEndRecord::kBytes);
    const std::string cases[] = {
        withComment(archive, zipArchive({}), 10),
        withComment(archive, other),
        withComment(archive, other, 10),
        withComment(archive, intoTheEnd, 10),
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(outcome(bytes, u"a"), "content") << testing::PrintToString(bytes.substr(archive.size()));
}

TEST(Zip, OnlyAZip64LocatorThatChecksOutMakesAnArchiveZip64)
{
    const std::string zip64 = "GVZIOException: Zip64 archives are not supported";
    // Its signature, the disk of the zip64 end record, where that record is and how many disks there are.
    const auto locator = [](std::uint64_t offset) {
        return "PK\6\7" + littleEndian(0, 4) + u64(offset) + littleEndian(1, 4);
    };
    // The bytes before the end record are the last of the directory, here of an extra field of another kind.
    const std::string plain =
        zipArchive({{.name = "a", .content = "content", .directoryExtra = "\x55\x54\x14\x00"s + locator(0)}});
    const auto withEndField = [&](std::size_t fromEnd, std::size_t bytes) {
        return std::string(plain).replace(plain.size() - fromEnd, bytes, bytes, '\xFF');
    };

    std::string directoryAndEnd = zipArchive({{"a", "content"}});
    const std::string end = directoryAndEnd.substr(directoryAndEnd.size() - tZipEndRecord::kBytes);
    directoryAndEnd.resize(directoryAndEnd.size() - end.size());
    const std::string zip64End = "PK\6\6" + u64(44) + littleEndian(45, 2) + littleEndian(45, 2) + std::string(8, '\0') +
                                 u64(1) + u64(1) + u64(tZipFileInfo::kBytes + 1) +
                                 u64(directoryAndEnd.size() - tZipFileInfo::kBytes - 1);
    const std::string withZip64End = directoryAndEnd + zip64End + locator(directoryAndEnd.size()) + end;

    const std::pair<std::string, std::string> cases[] = {
        {plain, "content"},
        {locator(0) + zipArchive({}), "GVZIOException: File not found in archive"},
        {withEndField(12, 2), zip64},
        {withEndField(10, 4), zip64},
        {withEndField(6, 4), zip64},
        {withZip64End, zip64},
        {"(GVZ V06.00)" + withZip64End, zip64},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(outcome(bytes, u"a"), expected) << testing::PrintToString(bytes);
}

TEST(Zip, NoCutAndNoFlippedBitGivesWrongBytes)
{
    // The names are one bit apart.
    const std::vector<ZipEntry> entries = {{"1", "stored", kStored},
                                           {"3", std::string(40, 'd') + "eflated"},
                                           {.name = "7", .content = "locked", .keyString = "key"}};
    const std::string archive = zipArchive(entries);
    const auto check = [&](const std::string& damaged) {
        for (const ZipEntry& entry : entries)
            ASSERT_THAT(outcome(damaged, entry.name.c_str(), u"key"),
                        testing::AnyOf(entry.content, testing::StartsWith("GVZIOException"), kBadPassword));
    };
    for (std::size_t at = 0; at < archive.size(); ++at) {
        SCOPED_TRACE(at);
        check(archive.substr(0, at));
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = archive;
            damaged[at] = static_cast<char>(damaged[at] ^ 1 << bit);
            check(damaged);
        }
    }
}

TEST(Zip, OffsetsDoNotWrapBelowFourGiBAndLargerFilesAreRefused)
{
    const TempFolder folder;
    const auto behindHole = [&](std::uint64_t hole, std::uint32_t offsetBias) {
        std::ofstream(folder.path() / "sparse", std::ios::binary).seekp(static_cast<std::streamoff>(hole))
            << zipArchive({{"a", "far"}}, offsetBias);
        GVZZipFileDescriptor zip(folder.file("sparse"));
        zip.open();
        return readAll(*zip.unzip(u"a"));
    };
    EXPECT_EQ(behindHole(0xFFFFF000, 0), "far");
    EXPECT_EQ(behindHole(0x90000000, 0x90000000), "far");
    EXPECT_EQ(thrownBy([&] { behindHole(0x100000000, 0); }),
              "GVZIOException: Zip archives of 4 GiB or more are not supported");
}

TEST(Zip, StreamsAreIndependentOfEachOtherAndOfTheirDescriptor)
{
    const std::string a = noisyText(300000), b = noisyText(300001);
    auto zip = openZip({{"a", a}, {"b", b, kStored, "key"}});

    const auto first = zip->unzip(u"a");
    std::string head(10, '\0');
    first->read(head.data(), head.size());
    EXPECT_TRUE(readAll(*zip->unzip(u"b", u"key")) == b);

    const auto readOften = [&](const char16_t* name, const std::string& expected) {
        return std::async(std::launch::async, [&zip, name, &expected] {
            int right = 0;
            for (int i = 0; i < 20; ++i)
                right += zip->locate(name) && readAll(*zip->unzip(name, u"key")) == expected;
            return right;
        });
    };
    auto one = readOften(u"a", a), other = readOften(u"b", b);
    EXPECT_EQ(one.get() + other.get(), 40);

    first->linkDescriptor(*zip, false);
    zip.reset();
    EXPECT_TRUE(head + readAll(*first) == a);
}

TEST(Zip, ADuplicateSharesTheDirectoryAndASmallEntryCostsOneRead)
{
    const TempFolder folder;
    GVZZipFileDescriptor zip(folder.write("z", zipArchive({{"a", noisyText(500)}})));
    zip.open();

    const FailingFileTransfer secondRead(FileTransfer::kRead, 2);
    const auto other = zip.duplicate();
    other->open();
    zip.close();
    EXPECT_EQ(thrownBy([&] { zip.locate(u"a"); }), "GVZIOException: No archive open for unzipping");
    EXPECT_EQ(readAll(*other->unzip(u"a")), noisyText(500));
}

TEST(Zip, AStreamThatSaysItGaveMoreThanItWasAskedForFailsToRead)
{
    // Larger than a block, so that the first block is read up to its end.
    OverstatingStream stream(zipArchive({{.name = "a", .content = noisyText(40000), .compression = kStored}}));
    GVZZipFileDescriptor zip(stream);
    zip.open();
    stream.overstated = 20000;
    EXPECT_EQ(thrownBy([&] { readAll(*zip.unzip(u"a")); }), "GVZIOException: File read error");
}

TEST(Zip, AFailedFileReadIsReportedAndNeverSkipped)
{
    const TempFolder folder;
    const std::string text = noisyText(200000);
    const GVZFile file = folder.write("z", zipArchive({{.name = "a", .content = text, .keyString = "key"}}));
    for (std::size_t n = 1;; ++n) {
        const FailingFileTransfer fault(FileTransfer::kRead, n);
        GVZZipFileDescriptor zip(file);
        std::unique_ptr<GVZInputStream> entry;
        const std::string thrown = thrownBy([&] {
            zip.open();
            entry = zip.unzip(u"a", u"key");
            EXPECT_TRUE(readAll(*entry) == text);
        });
        if (!fault.struck())
            break;
        EXPECT_EQ(thrown, "GVZIOException: File read error") << n;
        if (entry) {
            EXPECT_EQ(thrownBy([&] { readAll(*entry); }), kBadContent);
        }
    }
}

} // namespace
