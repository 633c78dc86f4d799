#pragma once

#include "gvz/package/Resource.h"
#include "gvzcore/Exception.h"
#include "gvzcore/io/Stream.h"

#include <algorithm>
#include <string>

namespace TestSupport {

/// A resource whose stream delivers `bytes` in pieces, and then ends or fails. Each read that delivers something says
/// that it delivered `overstated` bytes more.
struct ScriptedResource final : GVZToolkit::GVZResource
{
    struct Stream final : GVZCore::GVZInputStream
    {
        explicit Stream(const ScriptedResource& script) : owner(script), rest(script.bytes) {}

        std::size_t available() const override { return rest.size(); }
        std::int32_t seek(GVZCore::SeekOrigin, std::int32_t) override { return 0; }
        std::size_t read(void* buffer, std::size_t wanted) override
        {
            if (rest.empty() && owner.failsAtEnd)
                throw GVZCore::GVZIOException(u"Bad checksum");
            const std::size_t count = rest.copy(static_cast<char*>(buffer), std::min(wanted, owner.piece));
            rest.remove_prefix(count);
            return count == 0 ? 0 : count + owner.overstated;
        }

        const ScriptedResource& owner;
        std::string_view rest;
    };

    std::unique_ptr<GVZCore::GVZInputStream> getInputStream(bool) override { return std::make_unique<Stream>(*this); }

    std::string bytes;
    std::size_t piece = std::string::npos;
    bool failsAtEnd = false;
    std::size_t overstated = 0;
};

} // namespace TestSupport
