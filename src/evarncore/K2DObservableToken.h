#pragma once

#include "objectframework/ObservableToken.h"

#include <cstdint>

namespace ObjectFramework {

/// Names one node of one graphics stream.
class K2DObservableToken final : public ObservableToken
{
public:
    /// The number of a stream that the scene has not loaded.
    static constexpr std::int32_t kPlaceholder = -1;

    K2DObservableToken(std::int32_t number, GVZString resourceID) noexcept
        : K2DObservableToken(number, 0, std::move(resourceID))
    {}
    K2DObservableToken(std::int32_t number, std::int32_t node, GVZString resourceID) noexcept
        : m_number(number), m_node(node), m_resourceID(std::move(resourceID))
    {}
    ~K2DObservableToken() override { _notifyOwnersOfDeletion(); }

    /// By key. Streams that share the placeholder are told apart by their resource ids first; no other token's
    /// resource id counts. Against another class of token, by address.
    bool operator<(const ObservableToken& other) const override;

    /// Under which the scene knows the stream.
    std::int32_t number() const noexcept { return m_number; }
    std::int32_t node() const noexcept { return m_node; }
    std::int64_t key() const noexcept { return m_number * (std::int64_t{1} << 32) + m_node; }
    /// The object id of the stream's resource.
    const GVZString& resourceID() const noexcept { return m_resourceID; }

    /// Changes the token's place in the order.
    void setNumber(std::int32_t number) noexcept { m_number = number; }

private:
    std::int32_t m_number;
    std::int32_t m_node;
    GVZString m_resourceID;
};

} // namespace ObjectFramework
