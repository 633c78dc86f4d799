#pragma once

#include "gvz/package/reader/PackageReader.h"
#include "gvzcore/io/BufferInputStream.h"

#include <map>
#include <string>
#include <vector>

namespace TestSupport {

/// A base of the fake, so that the stream exists before the reader that borrows it.
struct ClassicHeader
{
    GVZCore::GVZBufferInputStream header{"(GVZ V06.00)", 12};
};

/// A classic package without an archive: its entries are texts in memory. With a "manifest.xml", getManifest() works.
class FakePackageReader : private ClassicHeader, public GVZToolkit::GVZPackageReader
{
public:
    using Entries = std::map<std::string, std::string>;

    explicit FakePackageReader(Entries initial = {}, const GVZCore::GVZString& password = {})
        : GVZPackageReader(header, password), entries(std::move(initial))
    {}

    std::unique_ptr<GVZCore::GVZInputStream> extract(const GVZCore::GVZString& name, bool /*cache*/) override
    {
        const auto entry = entries.find(extracted.emplace_back(name.toUTF8()));
        if (entry == entries.end())
            return nullptr;
        return std::make_unique<GVZCore::GVZBufferInputStream>(
            std::vector<char>(entry->second.begin(), entry->second.end()));
    }

    Entries entries;
    /// Every name that was asked for, in order.
    std::vector<std::string> extracted;
};

} // namespace TestSupport
