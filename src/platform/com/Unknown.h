#pragma once

#include "platform/com/Result.h"
#include "platform/windows/Guid.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using IID = GUID;
using CLSID = GUID;

/// Reads "{00020400-0000-0000-C000-000000000046}" while compiling; any other form does not compile.
consteval GUID guidOf(std::string_view text)
{
    if (text.size() != std::string_view("{00000000-0000-0000-0000-000000000000}").size())
        throw ComError(E_INVALIDARG);
    std::size_t at = 1;
    const auto digits = [&](int count) {
        if (text[at] == '-')
            ++at;
        std::uint32_t value = 0;
        while (count-- > 0) {
            const std::size_t digit = std::string_view("0123456789ABCDEF").find(text[at++]);
            if (digit == std::string_view::npos)
                throw ComError(E_INVALIDARG);
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        return value;
    };
    GUID guid{digits(8), static_cast<std::uint16_t>(digits(4)), static_cast<std::uint16_t>(digits(4)), {}};
    for (std::uint8_t& byte : guid.Data4)
        byte = static_cast<std::uint8_t>(digits(2));
    return guid;
}

/// Opens the body of an interface: the interface it extends, its id, and a destructor that takes no slot and that
/// nobody outside can call.
#define COM_INTERFACE(Name, Parent, id)                                                                                \
protected:                                                                                                             \
    ~Name() = default;                                                                                                 \
                                                                                                                       \
public:                                                                                                                \
    using Base = Parent;                                                                                               \
    static constexpr IID kIID = guidOf(id)

/// Holds the place of an operation that nobody here calls, so that those after it keep their slots.
#define COM_UNUSED_SLOT(number)                                                                                        \
    virtual HRESULT unusedSlot##number()                                                                               \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }                                                                                                                  \
    static_assert((number) > 0)

/// One unused slot, told from the others of its run by its number.
template <int number>
struct UnusedSlot
{};

/// `Interface` followed by a run of `count` unused slots.
template <class Interface, int count>
struct WithUnusedSlots : WithUnusedSlots<Interface, count - 1>
{
    using WithUnusedSlots<Interface, count - 1>::unusedSlot;
    virtual HRESULT unusedSlot(UnusedSlot<count>) { return E_NOTIMPL; }

protected:
    ~WithUnusedSlots() = default;
};

template <class Interface>
struct WithUnusedSlots<Interface, 1> : Interface
{
    virtual HRESULT unusedSlot(UnusedSlot<1>) { return E_NOTIMPL; }

protected:
    ~WithUnusedSlots() = default;
};

/// The root of every interface. An interface pointer that comes back through an out pointer carries a reference, which
/// the caller releases; one that is passed in is borrowed for the call.
struct IUnknown
{
    COM_INTERFACE(IUnknown, void, "{00000000-0000-0000-C000-000000000046}");

    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
};

/// An automation object. Nothing here binds late, so the four operations that serve that only hold their places.
struct IDispatch : IUnknown
{
    COM_INTERFACE(IDispatch, IUnknown, "{00020400-0000-0000-C000-000000000046}");

    COM_UNUSED_SLOT(3);
    COM_UNUSED_SLOT(4);
    COM_UNUSED_SLOT(5);
    COM_UNUSED_SLOT(6);
};

/// A source of bytes, for one thread at a time.
struct IStream : IUnknown
{
    COM_INTERFACE(IStream, IUnknown, "{0000000C-0000-0000-C000-000000000046}");

    /// Delivers up to `bytes` bytes; success with none delivered is the end.
    virtual HRESULT Read(void* buffer, std::uint32_t bytes, std::uint32_t* delivered) = 0;
};

/// Reads as IStream::Read does, except that a stream which says it delivered more than `bytes` has failed: its count
/// cannot bound what the caller takes from `buffer`. That read gives E_FAIL, or the stream's own failure, and
/// `*delivered` is 0.
inline HRESULT readWithin(IStream& stream, void* buffer, std::uint32_t bytes, std::uint32_t* delivered)
{
    const HRESULT result = stream.Read(buffer, bytes, delivered);
    if (*delivered <= bytes)
        return result;
    *delivered = 0;
    return FAILED(result) ? result : E_FAIL;
}
