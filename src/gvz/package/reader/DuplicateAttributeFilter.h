#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/io/BufferInputStream.h"

#include <set>
#include <string>
#include <string_view>

namespace GVZToolkit {

/// Makes a document whose start tags repeat an attribute acceptable to the parser: each repetition is overwritten with
/// spaces, and every other byte stays as and where it is. It reads ahead, so a tag may span any number of reads.
class GVZDuplicateAttributeFilter : public GVZBufferInputStream
{
public:
    /// An attribute name is held back until it ends, up to this many bytes. A longer one is passed on untested, for the
    /// parser to judge, so that what the filter holds stays small whatever the document.
    static constexpr std::size_t kMaxTestedNameBytes = 4096;

    using GVZBufferInputStream::GVZBufferInputStream;

    std::size_t available() const override;
    std::size_t read(void* buffer, std::size_t bytes) override;
    /// The new position counts as lying outside any tag.
    std::int32_t seek(SeekOrigin origin, std::int32_t offset) override;
    void chainInputStream(MaybeOwned<GVZInputStream> stream) noexcept override;

private:
    enum class State
    {
        kText,
        kMarkupStart,
        kElementName,
        kBetweenAttributes,
        kAttributeName,
        kBeforeValue,
        kValue,
        kDeclarationStart,
        kDeclaration,
        kSkipping, ///< up to the end of a comment, a CDATA section, an instruction or a declaration's literal
    };

    /// Where the scan stands. A fresh one is the start of a document.
    struct Scan
    {
        State state = State::kText;
        std::set<std::string> names; ///< of the open start tag
        std::size_t nameLength = 0;  ///< of the name being read, which is held back until it is whole
        bool untested = false;       ///< the name being read is too long to hold back
        bool blanking = false;
        char quote = 0;
        std::string_view terminator; ///< ends kSkipping
        State afterSkipping = State::kText;
        std::string recent; ///< the last few bytes, to match an opening or a terminator
    };

    std::size_t held() const noexcept { return m_held.size() - m_delivered; }
    bool readAhead();
    void scan(std::size_t position);
    void scanAttribute(std::size_t position);
    void scanOtherMarkup(char c);
    void endAttributeName(std::size_t end);
    void skipUntil(std::string_view terminator, State next) noexcept;
    void restart() noexcept;

    Scan m_scan;
    std::string m_held; // scanned bytes, of which the first m_delivered have been handed out
    std::size_t m_delivered = 0;
};

} // namespace GVZToolkit
