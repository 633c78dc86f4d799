#include "gvzcore/io/StandardFileDescriptor.h"
#include "gvzcore/io/StreamFileDescriptor.h"
#include "gvzcore/io/TempFile.h"
#include "platform/windows/TempPath.h"
#include "support/Descriptors.h"
#include "support/Expectations.h"
#include "support/Files.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace GVZCore;
using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
namespace fs = std::filesystem;

namespace {

constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

enum class Kind
{
    kStandard,
    kStream,
};

class Descriptor : public testing::TestWithParam<Kind>
{
protected:
    static std::unique_ptr<GVZFileDescriptor> make(const GVZFile& file, bool writing = false)
    {
        if (GetParam() == Kind::kStream)
            return std::make_unique<GVZStreamFileDescriptor>(file, writing ? u"wb" : u"rb");
        return std::make_unique<GVZStandardFileDescriptor>(file, writing ? GENERIC_WRITE : GENERIC_READ,
                                                           writing ? CREATE_NEW : OPEN_EXISTING);
    }

    static std::unique_ptr<GVZFileDescriptor> opened(const GVZFile& file, bool writing = false)
    {
        auto descriptor = make(file, writing);
        descriptor->open();
        return descriptor;
    }

    TempFolder folder;
    char buffer[100] = {};
};

INSTANTIATE_TEST_SUITE_P(File, Descriptor, testing::Values(Kind::kStandard, Kind::kStream));

TEST_P(Descriptor, WritesAndReadsAFileNamedInStandardUTF8)
{
    const std::string name = "plän €\U0001F4D0.bin";
    GVZFileOutputStream output(opened(folder.file(name), true));
    EXPECT_EQ(output.write("hello", 5), 5u);
    output.flush();

    EXPECT_EQ(readFile(folder.path() / name), "hello");
    GVZFileInputStream input;
    input.attach(opened(folder.file(name)));
    EXPECT_EQ(readAll(input, 2), "hello");
}

TEST_P(Descriptor, InputStreamKnowsWhatIsLeftAcrossSeeks)
{
    GVZFileInputStream input;
    input.attach(opened(folder.write("f", std::string(80, 'a') + std::string(20, 'b'))));
    EXPECT_EQ(input.available(), 100u);
    input.read(buffer, 30);
    EXPECT_EQ(input.available(), 70u);

    EXPECT_EQ(input.seek(SeekOrigin::kEnd, -20), 30);
    EXPECT_EQ(input.read(buffer, 5), 5u);
    EXPECT_STREQ(std::string(buffer, 5).c_str(), "bbbbb");
    EXPECT_EQ(input.available(), 15u);

    EXPECT_EQ(input.seek(SeekOrigin::kCurrent, 500), 85);
    EXPECT_EQ(input.available(), 0u);
    EXPECT_EQ(thrownBy([&] { input.seek(SeekOrigin::kStart, -1); }), "GVZIOException: Failed to seek");
    EXPECT_EQ(input.seek(SeekOrigin::kStart, 0), 585);
    EXPECT_EQ(input.available(), 100u);
}

/// Seeks take 32-bit steps, but a file may be larger than 4 GiB; a sparse one costs no disk.
TEST_P(Descriptor, InputStreamKnowsWhatIsLeftPastFourGiB)
{
    constexpr std::int32_t kStep = std::numeric_limits<std::int32_t>::max();
    constexpr std::uint64_t kSize = 3 * std::uint64_t{kStep} + 100;
    const GVZFile file = folder.write("large", "");
    fs::resize_file(folder.path() / "large", kSize);
    GVZFileInputStream input;
    input.attach(opened(file));
    EXPECT_EQ(input.available(), kSize);

    for (const SeekOrigin origin : {SeekOrigin::kStart, SeekOrigin::kCurrent, SeekOrigin::kCurrent})
        input.seek(origin, kStep);
    EXPECT_EQ(input.available(), 100u);
    EXPECT_EQ(input.read(buffer, 30), 30u);
    EXPECT_EQ(input.available(), 70u);
    input.seek(SeekOrigin::kEnd, -20);
    EXPECT_EQ(input.available(), 20u);
    input.seek(SeekOrigin::kCurrent, -kStep);
    EXPECT_EQ(input.available(), std::uint64_t{kStep} + 20);
    EXPECT_EQ(input.read(buffer, 100), 100u);
    input.seek(SeekOrigin::kCurrent, 0);
    EXPECT_EQ(input.available(), std::uint64_t{kStep} - 80);
}

TEST_P(Descriptor, RefusesUseInTheWrongState)
{
    EXPECT_EQ(thrownBy([&] { opened(folder.file("missing")); }), "GVZIOException: Failed to open file");
    EXPECT_EQ(thrownBy([&] { opened(folder.file(std::string(5000, 'x'))); }), "GVZIOException: Failed to open file");

    const auto file = opened(folder.write("f", "x"));
    EXPECT_EQ(thrownBy([&] { file->open(); }), "GVZIOException: File already open");
    EXPECT_EQ(thrownBy([&] { file->write("y", 1); }), "GVZIOException: File write error");
    file->close();
    file->close();

    const std::string closed = "GVZIOException: No file currently open";
    EXPECT_EQ(thrownBy([&] { file->size(); }), closed);
    EXPECT_EQ(thrownBy([&] { file->read(buffer, 1); }), closed);
    EXPECT_EQ(thrownBy([&] { file->write("y", 1); }), closed);
    EXPECT_EQ(thrownBy([&] { file->seek(SeekOrigin::kStart, 0); }), closed);
}

TEST_P(Descriptor, ReportsTheTransferThatFails)
{
    const auto writer = opened(folder.file("out"), true);
    const auto reader = opened(folder.write("in", "abc"));
    {
        const FailingFileTransfer fault(FileTransfer::kWrite, 1);
        EXPECT_EQ(reader->read(buffer, 1), 1u);
        EXPECT_EQ(thrownBy([&] { writer->write("x", 1); }), "GVZIOException: File write error");
    }
    const FailingFileTransfer fault(FileTransfer::kRead, 2);
    EXPECT_EQ(reader->read(buffer, 1), 1u);
    EXPECT_FALSE(fault.struck());
    EXPECT_EQ(thrownBy([&] { reader->read(buffer, 1); }), "GVZIOException: File read error");
}

// Another thread of the host may start a program at any moment, which must not inherit the file.
TEST_P(Descriptor, OpensItsFileCloseOnExecFromTheStart)
{
    const GVZFile existing = folder.write("f", "x");
    const DescriptorWatch watch;
    opened(existing);
    opened(folder.file("new"), true);
    std::vector<std::string> inheritable;
    for (const SeenDescriptor& seen : watch.opened()) {
        if (!seen.closeOnExec)
            inheritable.push_back(seen.name);
    }
    EXPECT_THAT(watch.opened(), testing::SizeIs(2));
    EXPECT_THAT(inheritable, IsEmpty());
}

// A host that has closed its standard descriptors may still read its input and write its output, on another thread
// while the file is open: the file must not answer to their numbers.
TEST_P(Descriptor, TakesNoNumberOfAStandardDescriptorThatTheHostHasClosed)
{
    const GVZFile file = folder.write("f", "x");
    const auto openWithTheStandardDescriptorsClosed = [&] {
        for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            close(standard);
        const auto open = opened(file);
        _exit(descriptorOf(file.name().toUTF8()));
    };
    EXPECT_EXIT(
        openWithTheStandardDescriptorsClosed(),
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) > STDERR_FILENO; }, "");
}

TEST(StreamFileDescriptor, KeepsItsOpeningSizeAndReportsAFullDiskOnFlush)
{
    GVZStreamFileDescriptor full(GVZFile(u"/dev/full"), u"wb");
    full.open();
    full.write("x", 1);
    EXPECT_EQ(full.size(), 0u);
    EXPECT_EQ(thrownBy([&] { full.flush(); }), "GVZIOException: File flush error");
}

TEST(FileStreams, NeedADescriptor)
{
    const std::string unattached = "GVZInvalidArgumentException: No file currently attached";
    EXPECT_EQ(thrownBy([] { GVZFileInputStream().available(); }), unattached);
    EXPECT_EQ(thrownBy([] { GVZFileOutputStream().flush(); }), unattached);
    EXPECT_EQ(thrownBy([] { GVZFileInputStream().attach(nullptr); }), "GVZInvalidArgumentException: No file provided");
}

TEST(TempFile, IsWrittenThenReadByIndependentStreamsThatOutliveIt)
{
    const TempFolder folder;
    auto file = GVZTempFile::Create(u"thumb", true);
    file->getOutputStream().write("secret", 6);

    const fs::path path = file->file().name().toUTF8();
    EXPECT_THAT(folder.temporaryFiles(), ElementsAre(path));
    EXPECT_THAT(path.filename(), StartsWith("thumb"));
    EXPECT_EQ(fs::status(path).permissions(), kOwnerOnly);

    const auto first = file->getInputStream();
    const auto second = file->getInputStream();
    EXPECT_EQ(thrownBy([&] { file->getOutputStream(); }), "GVZIOException: No valid output stream is available");
    EXPECT_EQ(readAll(*first), "secret");
    file.reset();
    EXPECT_THAT(folder.temporaryFiles(), IsEmpty());
    EXPECT_EQ(readAll(*second), "secret");
}

// Others may write in the temporary folder, and replace the name of a file that was just made with a link to a file of
// the user's: what is read back is what was written, never what such a link leads to.
TEST(TempFile, ReadsBackTheFileThatItMadeWhateverTakesItsNameMeanwhile)
{
    const TempFolder folder;
    const fs::path kept = folder.write("kept", "the user's").name().toUTF8();
    const LinkInPlaceOfATemporaryFile link(kept);
    const auto file = GVZTempFile::Create(u"thumb", true);
    file->getOutputStream().write("ours", 4);
    const auto input = file->getInputStream();
    EXPECT_TRUE(link.replaced());
    EXPECT_EQ(readAll(*input), "ours");
    EXPECT_EQ(readFile(kept), "the user's");
}

TEST(TempFile, StaysWhenAskedAndInsideItsFolderWhateverThePrefix)
{
    const TempFolder folder;
    GVZTempFile::Create(u"../x", false);
    GVZTempFile::Create(u"../x", false);
    EXPECT_EQ(folder.temporaryFiles().size(), 2u);
}

TEST(TempPath, FollowsTMPDIR)
{
    const TempFolder folder;
    const fs::path wanted = folder.path() / "ü€\U0001F4D0";
    setenv("TMPDIR", wanted.c_str(), 1);
    EXPECT_EQ(thrownBy([] { GVZTempFile::Create(u"x", true); }), "GVZIOException: Failed to open file");

    fs::create_directory(wanted);
    char16_t name[MAX_PATH];
    EXPECT_EQ(GetTempPathW(5, name), 0u);
    EXPECT_EQ(GetTempPathW(MAX_PATH, name), wanted.u16string().size() + 1);
    ASSERT_TRUE(GetTempFileNameW(name, u"QOX", name));
    EXPECT_THAT(GVZString(name).toUTF8(), StartsWith(wanted / "QOX"));
    EXPECT_EQ(fs::status(name).permissions(), kOwnerOnly);
}

/// Works in a folder while it lives.
class WorkingFolder
{
public:
    explicit WorkingFolder(const fs::path& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder()
    {
        std::error_code ignored;
        fs::current_path(m_previous, ignored);
    }

private:
    fs::path m_previous;
};

TEST(TempPath, TakesARelativeTMPDIRFromTheWorkingFolderOfTheMoment)
{
    const TempFolder folder;
    fs::create_directory(folder.path() / "elsewhere");
    char16_t name[MAX_PATH] = {};
    std::unique_ptr<GVZTempFile> file;
    // The fixture's temporary folder, named from the folder that holds it.
    const fs::path temporary = std::getenv("TMPDIR");
    {
        const WorkingFolder working(temporary.parent_path());
        setenv("TMPDIR", temporary.filename().c_str(), 1);
        GetTempPathW(MAX_PATH, name);
        file = GVZTempFile::Create(u"thumb", true);
    }
    EXPECT_EQ(GVZString(name).toUTF8(), temporary.string() + "/");
    // A file that was made there is deleted there, wherever the host works by then.
    const WorkingFolder elsewhere(folder.path() / "elsewhere");
    ASSERT_THAT(folder.temporaryFiles(), testing::SizeIs(1));
    file.reset();
    EXPECT_THAT(folder.temporaryFiles(), IsEmpty());
}

TEST(TempPath, IsNoneWhenNoWideTextNamesTheFolder)
{
    const TempFolder folder;
    // Read leniently, the Latin-1 byte would stand for "é", and so name the other folder.
    const fs::path named = folder.path() / "caf\xE9";
    const fs::path misread = folder.path() / "caf\xC3\xA9";
    fs::create_directory(named);
    fs::create_directory(misread);
    setenv("TMPDIR", named.c_str(), 1);

    char16_t name[MAX_PATH];
    EXPECT_EQ(GetTempPathW(MAX_PATH, name), 0u);
    EXPECT_EQ(_wtempnam(u"x"), u"");
    EXPECT_EQ(thrownBy([] { GVZTempFile::Create(u"x", false); }), "GVZIOException: Failed to open file");
    EXPECT_TRUE(fs::is_empty(named));
    EXPECT_TRUE(fs::is_empty(misread));
}

} // namespace
