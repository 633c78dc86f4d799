#pragma once

#include "gvzcore/win32/UUID.h"
#include "platform/windows/Guid.h"

#include <array>
#include <random>

namespace GVZCore {

/// Takes its first identifier from the platform, and counts up the 32-bit field. Throws GVZNotImplementedException
/// when the platform has none to give.
class GVZUUIDImpl_Win32 final : public GVZUUIDImpl
{
public:
    using Create = RPC_STATUS (*)(GUID*);

    explicit GVZUUIDImpl_Win32(Create create = UuidCreate) noexcept : m_create(create) {}

    /// The clone starts from a fresh identifier.
    std::unique_ptr<GVZUUIDImpl> clone() const override;
    const GVZString& uuid(bool squash) override;
    const GVZString& next(bool squash) override;

private:
    Create m_create;
    GUID m_value{};
    GVZString m_text; // empty until there is a value
};

/// Makes its first identifier of the clock and random numbers of its own, and counts up the first four bytes.
class GVZUUIDImpl_ANSI final : public GVZUUIDImpl
{
public:
    GVZUUIDImpl_ANSI();

    std::unique_ptr<GVZUUIDImpl> clone() const override;
    const GVZString& uuid(bool squash) override;
    const GVZString& next(bool squash) override;

private:
    void generate();

    std::minstd_rand m_random;
    std::array<std::uint8_t, 16> m_value{};
    GVZString m_text;
};

} // namespace GVZCore
