// The input is a zip archive, all of whose entries are read. A seed is text in parts, and stands for their archive.

#include "fuzz/Harness.h"
#include "fuzz/Parts.h"
#include "gvzcore/zip/ZipFileDescriptor.h"
#include "support/Files.h"

#include <set>

using namespace GVZCore;
using namespace TestSupport;

namespace {

std::string archiveOf(std::string_view input)
{
    return input.starts_with("#") ? Fuzz::Parts(input).archive() : std::string(input);
}

/// The names in whatever looks like a record of a central directory, and one that is not there.
std::set<std::string_view> namesIn(std::string_view bytes)
{
    constexpr std::string_view kSignature = "PK\x01\x02";
    constexpr std::size_t kNameLengthAt = 28;
    constexpr std::size_t kNameAt = 46;

    std::set<std::string_view> names{"missing"};
    for (std::size_t at = bytes.find(kSignature); at != bytes.npos; at = bytes.find(kSignature, at + 1)) {
        if (at + kNameAt <= bytes.size())
            names.insert(bytes.substr(at + kNameAt, static_cast<unsigned char>(bytes[at + kNameLengthAt])));
    }
    return names;
}

std::optional<std::string> contentOf(const GVZZipFileDescriptor& archive, const GVZString& name, std::size_t request)
{
    std::optional<std::string> content;
    Fuzz::succeeds([&] { content = readAll(*archive.unzip(name, Fuzz::kPassword), request); });
    return content;
}

} // namespace

void Fuzz::run(std::string_view input)
{
    const std::string bytes = archiveOf(input);
    GVZZipFileDescriptor archive(streamOver(bytes));
    if (!succeeds([&] { archive.open(); }))
        return;

    for (const std::string_view stored : namesIn(bytes)) {
        const GVZString name(stored);
        const bool listed = archive.locate(name);
        const auto content = contentOf(archive, name, 16384);
        require(listed || !content, "an entry that can be read is listed");
        require(content == contentOf(*archive.duplicate(), name, 61), "the size of the requests makes no difference");
        if (content)
            require(archive.unzip(name, kPassword)->available() == content->size(), "an entry is read whole");
        succeeds([&] { readAll(*archive.unzip(name)); });
    }
}

// Mutations work on the archive, not on a seed's text.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t capacity, unsigned)
{
    char* const bytes = reinterpret_cast<char*>(data);
    return LLVMFuzzerMutate(data, archiveOf({bytes, size}).copy(bytes, capacity), capacity);
}
