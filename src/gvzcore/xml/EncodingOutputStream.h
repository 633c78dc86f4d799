#pragma once

#include "gvzcore/Memory.h"
#include "gvzcore/io/Stream.h"

#include <string>

namespace GVZCore {

/// A filter that encodes each write by itself and passes it on; write() answers what the chained stream answers.
/// Without a chained stream, write() and flush() throw GVZNullPointerException.
class EncodingOutputStream : public GVZOutputStream
{
public:
    void flush() override;
    /// Replaces the chained stream, deleting the one that it owned. Borrowing the stream that it holds already keeps
    /// that stream as it is held.
    void attach(MaybeOwned<GVZOutputStream> chained) noexcept { m_chained = std::move(chained); }

protected:
    explicit EncodingOutputStream(MaybeOwned<GVZOutputStream> chained) noexcept : m_chained(std::move(chained)) {}

    GVZOutputStream& chained(const std::source_location& where = std::source_location::current()) const;

private:
    MaybeOwned<GVZOutputStream> m_chained;
};

/// Escapes text for XML as GVZString::EncodeXML() does: wide text to wide text, or 8-bit text to 8-bit text. Wide
/// text ends at its first zero, or with the bytes written.
class GVZXMLEncodingOutputStream final : public EncodingOutputStream
{
public:
    explicit GVZXMLEncodingOutputStream(MaybeOwned<GVZOutputStream> chained = {}, bool wideInput = true) noexcept
        : EncodingOutputStream(std::move(chained)), m_wideInput(wideInput)
    {}

    std::size_t write(const void* buffer, std::size_t bytes) override;

private:
    bool m_wideInput;
    std::u16string m_wideWork;
    std::string m_narrowWork;
};

/// Turns wide text into UTF-8 as GVZString::EncodeUTF8() does.
class GVZUTF8EncodingOutputStream final : public EncodingOutputStream
{
public:
    explicit GVZUTF8EncodingOutputStream(MaybeOwned<GVZOutputStream> chained = {}) noexcept
        : EncodingOutputStream(std::move(chained))
    {}

    std::size_t write(const void* buffer, std::size_t bytes) override;

private:
    std::string m_work;
};

} // namespace GVZCore
