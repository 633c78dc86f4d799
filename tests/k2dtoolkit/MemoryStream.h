#pragma once

#include "k2dtoolkit/Stream_Context.h"

#include <climits>
#include <string>

namespace TestSupport {

/// How a source hands out its bytes.
struct Delivery
{
    int atMost = INT_MAX;
    /// Every other call delivers nothing and answers Waiting_For_Data.
    bool waits = false;
    /// A short delivery comes together with Waiting_For_Data or End_Of_Stream.
    bool warns = false;
};

/// A stream that reads from one string and writes to another.
class MemoryStream : public KT_Stream_Context
{
public:
    explicit MemoryStream(std::string_view bytes = {}, Delivery delivery = {})
        : KT_Stream_Context({read_raw, seek_raw, end_raw}), rest(bytes), m_delivery(delivery)
    {}

    KT_Result write(std::string_view bytes) override
    {
        written += bytes;
        return KT_Result::Success;
    }

    std::string_view rest;
    std::string written;

private:
    static KT_Result read_raw(KT_Stream_Context& context, int count, int& delivered, void* destination)
    {
        const char* from = static_cast<MemoryStream&>(context).rest.data();
        const KT_Result result = seek_raw(context, count, delivered);
        std::copy_n(from, delivered, static_cast<char*>(destination));
        return result;
    }

    static KT_Result seek_raw(KT_Stream_Context& context, int count, int& skipped)
    {
        auto& self = static_cast<MemoryStream&>(context);
        skipped = 0;
        if (self.m_delivery.waits && (self.m_waiting = !self.m_waiting))
            return KT_Result::Waiting_For_Data;
        skipped = std::min({count, self.m_delivery.atMost, static_cast<int>(self.rest.size())});
        self.rest.remove_prefix(skipped);
        if (skipped == count || (skipped > 0 && !self.m_delivery.warns))
            return KT_Result::Success;
        return self.rest.empty() ? KT_Result::End_Of_Stream : KT_Result::Waiting_For_Data;
    }

    static KT_Result end_raw(KT_Stream_Context& context)
    {
        static_cast<MemoryStream&>(context).rest = {};
        return KT_Result::Success;
    }

    Delivery m_delivery;
    bool m_waiting = false;
};

inline constexpr Delivery kDeliveries[] = {{1, true}, {3, false, true}, {100, true, true}, {}, {INT_MAX, false, true}};

/// Repeats a call for as long as it waits.
template <class Call>
KT_Result::Enum patiently(Call call)
{
    KT_Result result;
    do
        result = call();
    while (result == KT_Result::Waiting_For_Data);
    return result;
}

/// The next `count` bytes, or the result that came in their place as "<2>".
inline std::string take(KT_Stream_Context& stream, std::size_t count)
{
    std::string bytes(count, '?');
    const int result = patiently([&] { return stream.read(static_cast<int>(count), bytes.data()); });
    return result == KT_Result::Success ? bytes : "<" + std::to_string(result) + ">";
}

} // namespace TestSupport
