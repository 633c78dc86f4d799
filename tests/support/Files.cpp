/*
 * Gives tests a folder of their own, files and streams to work on, and a way to make one file
 * transfer fail. TempFolder redirects TMPDIR for the whole process and puts the old value back
 * when it goes, so nested folders must go in reverse order. FailingFileTransfer keeps its settings
 * in variables of this file, where its hook reads them.
 */
#include "support/Files.h"

#include "gvzcore/io/BufferInputStream.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {
namespace {

namespace fs = std::filesystem;

constexpr char kTemporaryFiles[] = "temporary";

// The hook is a lambda without captures, so what it needs lies here, shared by the whole process.
FileTransfer failingKind;
std::size_t failingTransfer;
std::atomic<std::size_t> transfersSeen;

} // namespace

TempFolder::TempFolder()
{
    std::string path = fs::temp_directory_path() / "evarn-test-XXXXXX";
    // mkdtemp writes the final name over the six X's, so it needs the string's own buffer.
    if (!mkdtemp(path.data()))
        throw std::runtime_error("cannot make " + path);
    m_path = path;
    fs::create_directory(m_path / kTemporaryFiles);
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (const char* previous = std::getenv("TMPDIR"))
        m_previousTMPDIR = previous;
    setenv("TMPDIR", (m_path / kTemporaryFiles).c_str(), 1);
}

TempFolder::~TempFolder()
{
    if (m_previousTMPDIR)
        setenv("TMPDIR", m_previousTMPDIR->c_str(), 1);
    else
        unsetenv("TMPDIR");
    // Takes filesystem errors that would otherwise be thrown out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

GVZCore::GVZFile TempFolder::file(const std::string& name) const
{
    return GVZCore::GVZFile((m_path / name).c_str());
}

GVZCore::GVZFile TempFolder::write(const std::string& name, std::string_view bytes) const
{
    const fs::path path = m_path / name;
    fs::create_directories(path.parent_path());
    // The flush brings out write errors while the stream can still report them; its destructor
    // would swallow them.
    if (!(std::ofstream(path, std::ios::binary) << bytes << std::flush))
        throw std::runtime_error("cannot write " + path.string());
    return file(name);
}

std::vector<fs::path> TempFolder::temporaryFiles() const
{
    return {fs::directory_iterator(m_path / kTemporaryFiles), fs::directory_iterator()};
}

std::string readFile(const fs::path& path)
{
    const std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

std::string readAll(GVZCore::GVZInputStream& stream, std::size_t request)
{
    std::string all;
    std::vector<char> block(request);
    while (const std::size_t count = stream.read(block.data(), block.size()))
        all.append(block.data(), count);
    return all;
}

std::unique_ptr<GVZCore::GVZInputStream> streamOver(std::string_view bytes)
{
    return std::make_unique<GVZCore::GVZBufferInputStream>(std::vector<char>(bytes.begin(), bytes.end()));
}

FailingFileTransfer::FailingFileTransfer(FileTransfer kind, std::size_t n)
{
    failingKind = kind;
    failingTransfer = n;
    transfersSeen = 0;
    // Other kinds are not counted. Equality makes just one transfer fail: with n = 3 the third
    // fails and the fourth goes through.
    setFileFaultHook(
        [](FileTransfer transfer) noexcept { return transfer == failingKind && ++transfersSeen == failingTransfer; });
}

FailingFileTransfer::~FailingFileTransfer()
{
    setFileFaultHook(nullptr);
}

std::size_t FailingFileTransfer::seen() const noexcept
{
    return transfersSeen;
}

bool FailingFileTransfer::struck() const noexcept
{
    return transfersSeen >= failingTransfer;
}

} // namespace TestSupport
