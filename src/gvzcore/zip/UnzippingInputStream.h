#pragma once

#include "gvzcore/Owner.h"
#include "gvzcore/ansi/String.h"
#include "gvzcore/io/Stream.h"

#include <memory>
#include <source_location>

namespace GVZCore {

class GVZZipFileDescriptor;
class ZipArchive;
class ZipReader;

/// The plain bytes of one zip entry; GVZZipFileDescriptor::unzip() makes it.
///
/// Content that does not inflate, or whose checksum or length is wrong, fails the read that meets the damage or
/// reaches the end, and every later one: with GVZInvalidPasswordException when the entry is encrypted, and otherwise
/// with GVZIOException.
class GVZUnzippingInputStream : public GVZInputStream, public GVZOwner
{
public:
    explicit GVZUnzippingInputStream(std::shared_ptr<const ZipArchive> archive) noexcept;
    ~GVZUnzippingInputStream() override;

    /// Closes the entry that was open, and opens this one. Throws GVZIOException when it is missing or damaged.
    void open(const GVZString& name, const GVZString& password);
    /// The same, but a missing entry gives false. Failures name the caller.
    bool openIfPresent(const GVZString& name, const GVZString& password,
                       const std::source_location& where = std::source_location::current());

    /// The bytes left, going by the size that the archive records.
    std::size_t available() const override;
    std::size_t read(void* buffer, std::size_t bytes) override;
    /// Throws GVZNotImplementedException.
    std::int32_t seek(SeekOrigin origin, std::int32_t offset) override;

    /// Makes the stream the primary owner of `descriptor`, or a further one. Called at most once.
    void linkDescriptor(GVZZipFileDescriptor& descriptor, bool own);
    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

private:
    ZipReader& entry(const std::source_location& where = std::source_location::current()) const;

    std::shared_ptr<const ZipArchive> m_archive;
    std::unique_ptr<ZipReader> m_entry; // null unless an entry is open
    GVZOwnable* m_descriptor = nullptr;
};

} // namespace GVZCore
