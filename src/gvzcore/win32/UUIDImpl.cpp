/*
 * Implements two identifier generators that count up from a first value and make a new one when
 * the count runs out. One asks the platform through a function pointer, the other mixes the
 * performance counter with random numbers. In both, next() changes the stored value and leaves the
 * text to uuid().
 */
#include "gvzcore/win32/UUIDImpl.h"

#include "gvzcore/Memory.h"
#include "platform/windows/Clock.h"

#include <algorithm>
#include <bit>

namespace GVZCore {
namespace {

using Bytes = std::array<std::uint8_t, 16>;

GVZString squashed(const Bytes& value)
{
    std::array<char, 22> text;
    GVZString::EncodeBase64(value.data(), value.size(), text.data(), text.size(), false);
    return GVZString(std::string_view(text.data(), text.size()));
}

GVZString hyphenated(const Bytes& value)
{
    constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
    std::u16string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += u'-';
        text += kDigits[value[i] >> 4];
        text += kDigits[value[i] & 0xF];
    }
    return text;
}

/// The three number fields are spelled with their high byte first.
Bytes inReadingOrder(Bytes value)
{
    static_assert(std::endian::native == std::endian::little);
    // A first field of 0x12345678 lies in memory as 78 56 34 12 and is turned to 12 34 56 78.
    std::reverse(&value[0], &value[4]);
    std::swap(value[4], value[5]);
    std::swap(value[6], value[7]);
    return value;
}

} // namespace

std::unique_ptr<GVZUUIDImpl> GVZUUIDImpl_Win32::clone() const
{
    return allocate<GVZUUIDImpl_Win32>(u"Failed to allocate clone", m_create);
}

const GVZString& GVZUUIDImpl_Win32::uuid(bool squash)
{
    // An empty text marks that no value exists yet; once there is one, later calls only format it
    // again.
    if (m_text.empty() && m_create(&m_value) == RPC_S_UUID_NO_ADDRESS)
        throw GVZNotImplementedException(u"Failed to acquire UUID");
    const auto bytes = std::bit_cast<Bytes>(m_value);
    m_text = squash ? squashed(bytes) : hyphenated(inReadingOrder(bytes));
    return m_text;
}

const GVZString& GVZUUIDImpl_Win32::next(bool squash)
{
    constexpr std::uint32_t kLastCount = 0xFFFFFFEE;
    // Before the first uuid() this raises a zero field that the platform's value then overwrites.
    // At the limit, clearing the text makes uuid() fetch a new value.
    if (m_value.Data1 < kLastCount)
        ++m_value.Data1;
    else
        m_text.destroy();
    return uuid(squash);
}

GVZUUIDImpl_ANSI::GVZUUIDImpl_ANSI() : m_random(static_cast<std::uint32_t>(QueryPerformanceCounter()))
{
    generate();
}

std::unique_ptr<GVZUUIDImpl> GVZUUIDImpl_ANSI::clone() const
{
    return allocate<GVZUUIDImpl_ANSI>(u"Failed to allocate clone", *this);
}

const GVZString& GVZUUIDImpl_ANSI::uuid(bool squash)
{
    m_text = squash ? squashed(m_value) : hyphenated(m_value);
    return m_text;
}

const GVZString& GVZUUIDImpl_ANSI::next(bool squash)
{
    // Each step raises one byte and lowers none, so no value comes twice.
    std::size_t counting = 3;
    // Full bytes stay full: 10 20 30 FF becomes 10 20 31 FF, then 10 20 32 FF. The count ends at
    // FE FF FF FF.
    while (counting > 0 && m_value[counting] == 0xFF)
        --counting;
    if (counting > 0 || m_value[0] < 0xFE)
        ++m_value[counting];
    else
        generate();
    return uuid(squash);
}

void GVZUUIDImpl_ANSI::generate()
{
    const std::uint64_t time = QueryPerformanceCounter();
    auto* out = m_value.data();
    // Writes the low byte first and drops the bits above 16, so the time can be passed merely
    // shifted.
    const auto put16 = [&out](std::uint64_t bits) {
        *out++ = static_cast<std::uint8_t>(bits);
        *out++ = static_cast<std::uint8_t>(bits >> 8);
    };
    put16(((time >> 48) & 0x0FFF) | 0x1000);
    put16(time >> 32);
    put16(time);
    put16(time >> 16);
    put16((m_random() & 0x3FFF) | 0x8000);
    // Five pairs are written above and three here, which fills the 16 bytes exactly.
    for (int word = 0; word < 3; ++word)
        put16(m_random() & 0x7FFF);
}

} // namespace GVZCore
