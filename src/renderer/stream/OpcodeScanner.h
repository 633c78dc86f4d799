#pragma once

#include "renderer/stream/Operands.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Renderer {

/// Finds parenthesised opcodes among bytes that arrive in pieces of any size, and counts the bytes that are none.
class OpcodeScanner
{
public:
    static constexpr std::size_t kMaxOpcodeBytes = 65536;

    class Handler
    {
    public:
        virtual ~Handler() = default;
        /// Asked before the operands are gathered, so that a stray "(" and quote do not swallow what follows.
        virtual bool knows(std::string_view name) const = 0;
        /// False passes the opcode over.
        virtual bool follow(std::string_view name, Operands& operands) = 0;
    };

    /// Borrows the handler.
    explicit OpcodeScanner(Handler& handler) noexcept : m_handler(handler) {}

    void scan(std::string_view bytes);
    /// Passes over an opcode that has begun and will not be continued.
    void abandonOpcode() noexcept;
    /// The bytes outside the opcodes that were followed, blanks aside.
    std::uint64_t passedOver() const noexcept { return m_passedOver; }

private:
    enum class Place
    {
        kOutside,
        kName,
        kOperands,
        kText,
        kAfterBackslash,
    };

    void take(char c);
    void takeAmongOperands(char c);
    void passOver(std::string_view bytes) noexcept;

    Handler& m_handler;
    Place m_place = Place::kOutside;
    std::string m_opcode; // from its "(" on
    std::size_t m_nameLength = 0;
    std::uint64_t m_passedOver = 0;
};

} // namespace Renderer
