#pragma once

#include "gvzapp/Message.h"

/// The scene asks the host to stop caching the picture of this page.
class DisablePageCacheMessage : public GVZApplicationFramework::GVZAppMessage
{
public:
    GVZ_APP_MESSAGE(DisablePageCacheMessage);
    using Response = GVZApplicationFramework::GVZAppResponse<DisablePageCacheMessage>;

    /// For a host that sends the message itself.
    class Factory
    {
    public:
        virtual ~Factory() = default;
        virtual std::uint64_t hashcode() const { return Hashcode(); }

        /// Throws GVZMemoryException.
        std::unique_ptr<DisablePageCacheMessage> build(std::int32_t token) const;
    };

    explicit DisablePageCacheMessage(std::int32_t token) noexcept : m_token(token) {}

    /// The section's token, as a signed number.
    std::int32_t token() const noexcept { return m_token; }

private:
    std::int32_t m_token;
};
