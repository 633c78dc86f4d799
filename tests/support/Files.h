#pragma once

#include "gvzcore/io/File.h"
#include "gvzcore/io/Stream.h"
#include "platform/windows/FileFaults.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files and streams for tests, benchmarks and fuzzers.
namespace TestSupport {

/// A new folder that is removed with everything in it. While it lives, the library's temporary files go to a folder
/// inside it, so make it before starting threads.
class TempFolder
{
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const noexcept { return m_path; }
    GVZCore::GVZFile file(const std::string& name) const;
    /// Also makes the folders on the way.
    GVZCore::GVZFile write(const std::string& name, std::string_view bytes) const;

    /// The library's temporary files that exist now.
    std::vector<std::filesystem::path> temporaryFiles() const;

private:
    std::filesystem::path m_path;
    std::optional<std::string> m_previousTMPDIR;
};

std::string readFile(const std::filesystem::path& path);

/// Everything that the stream has left, read in requests of this size.
std::string readAll(GVZCore::GVZInputStream& stream, std::size_t request = 16384);

/// A seekable stream over a copy of the bytes.
std::unique_ptr<GVZCore::GVZInputStream> streamOver(std::string_view bytes);

/// A seekable stream over a copy of the bytes. Each read that delivers something says that it delivered `overstated`
/// bytes more, which a test may set at any time.
struct OverstatingStream final : GVZCore::GVZInputStream
{
    explicit OverstatingStream(std::string_view bytes) : inner(streamOver(bytes)) {}

    std::size_t available() const override { return inner->available(); }
    std::int32_t seek(GVZCore::SeekOrigin origin, std::int32_t offset) override { return inner->seek(origin, offset); }
    std::size_t read(void* buffer, std::size_t bytes) override
    {
        const std::size_t count = inner->read(buffer, bytes);
        return count == 0 ? 0 : count + overstated;
    }

    std::unique_ptr<GVZCore::GVZInputStream> inner;
    std::size_t overstated = 0;
};

/// While it lives, the n-th file read or write of the process fails, counting from 1. One at a time.
class FailingFileTransfer
{
public:
    FailingFileTransfer(FileTransfer kind, std::size_t n);
    FailingFileTransfer(const FailingFileTransfer&) = delete;
    FailingFileTransfer& operator=(const FailingFileTransfer&) = delete;
    ~FailingFileTransfer();

    /// The transfers of this kind so far.
    std::size_t seen() const noexcept;
    /// False while fewer than n were made, which ends a sweep.
    bool struck() const noexcept;
};

} // namespace TestSupport
