#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

/// A descriptor of the process as a DescriptorWatch saw it.
struct SeenDescriptor
{
    /// For one that was opened, the name that the opening call was given; for one that was used, the name under which
    /// the system holds its file then.
    std::string name;
    int number = -1;
    /// Whether a program started at that moment would go without it.
    bool closeOnExec = false;
};

/// While it lives, sees each file that the process opens by name (open, fopen and their 64-bit forms) as the opening
/// call returns it, and each descriptor that the process reads, writes or locks, on whichever thread. It lies in the
/// way of those calls for the whole of a test program that uses it. One at a time.
class DescriptorWatch
{
public:
    /// `opened` runs on the opening thread as soon as a file is open, before its opener can do anything with it.
    explicit DescriptorWatch(std::function<void(const SeenDescriptor&)> opened = {});
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;
    ~DescriptorWatch();

    std::vector<SeenDescriptor> opened() const;
    std::vector<SeenDescriptor> used() const;
};

/// While it lives, the first file that the process opens in the temporary folder (TMPDIR) loses its name to a link to
/// `target` as soon as it is open, as it may to anyone else who can write in that folder.
class LinkInPlaceOfATemporaryFile
{
public:
    explicit LinkInPlaceOfATemporaryFile(std::filesystem::path target);

    /// Whether a file was opened there and replaced.
    bool replaced() const noexcept { return m_replaced; }

private:
    std::atomic<bool> m_replaced = false;
    DescriptorWatch m_watch;
};

/// The lowest number under which the process has the file open; -1 when it has none.
int descriptorOf(const std::filesystem::path& file);

} // namespace TestSupport
