#include "gvz/package/reader/DuplicateAttributeFilter.h"

#include <algorithm>

namespace GVZToolkit {

namespace {

constexpr std::size_t kBlockBytes = 16384;

constexpr bool isWhiteSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr bool isQuote(char c) noexcept
{
    return c == '"' || c == '\'';
}

} // namespace

std::size_t GVZDuplicateAttributeFilter::available() const
{
    return held() + GVZBufferInputStream::available();
}

std::size_t GVZDuplicateAttributeFilter::read(void* buffer, std::size_t bytes)
{
    // What is scanned goes out at once, so that no more than a block and a name wait here.
    while (bytes > 0 && held() == m_scan.nameLength && readAhead()) {
    }

    const std::size_t count =
        m_held.copy(static_cast<char*>(buffer), std::min(bytes, held() - m_scan.nameLength), m_delivered);
    m_delivered += count;
    return count;
}

std::int32_t GVZDuplicateAttributeFilter::seek(SeekOrigin origin, std::int32_t offset)
{
    const auto ahead = static_cast<std::int32_t>(held());
    if (origin == SeekOrigin::kCurrent)
        GVZBufferInputStream::seek(origin, -ahead);
    const std::int32_t before = GVZBufferInputStream::seek(origin, offset);
    restart();
    return origin == SeekOrigin::kCurrent ? before : before - ahead;
}

void GVZDuplicateAttributeFilter::chainInputStream(MaybeOwned<GVZInputStream> stream) noexcept
{
    GVZBufferInputStream::chainInputStream(std::move(stream));
    restart();
}

void GVZDuplicateAttributeFilter::restart() noexcept
{
    m_scan = {};
    m_held.clear();
    m_delivered = 0;
}

bool GVZDuplicateAttributeFilter::readAhead()
{
    m_held.erase(0, std::exchange(m_delivered, 0));

    std::array<char, kBlockBytes> block;
    const std::size_t count = GVZBufferInputStream::read(block.data(), block.size());
    if (count == 0) {
        // A name that the document breaks off in can no longer turn out to be a repetition.
        m_scan = {};
        return false;
    }

    const std::size_t start = m_held.size();
    m_held.append(block.data(), count);
    for (std::size_t position = start; position < m_held.size(); ++position)
        scan(position);
    return true;
}

void GVZDuplicateAttributeFilter::scan(std::size_t position)
{
    const char c = m_held[position];
    switch (m_scan.state) {
    case State::kText:
        if (c == '<')
            m_scan.state = State::kMarkupStart;
        break;
    case State::kMarkupStart:
        m_scan.names.clear();
        m_scan.recent.clear();
        if (c == '?')
            skipUntil("?>", State::kText);
        else
            m_scan.state = c == '!' ? State::kDeclarationStart : State::kElementName;
        break;
    case State::kElementName:
        if (c == '>')
            m_scan.state = State::kText;
        else if (isWhiteSpace(c))
            m_scan.state = State::kBetweenAttributes;
        break;
    case State::kBetweenAttributes:
    case State::kAttributeName:
    case State::kBeforeValue:
    case State::kValue:
        scanAttribute(position);
        break;
    case State::kDeclarationStart:
    case State::kDeclaration:
    case State::kSkipping:
        scanOtherMarkup(c);
        break;
    }
}

void GVZDuplicateAttributeFilter::scanAttribute(std::size_t position)
{
    char& byte = m_held[position];
    const char c = byte;

    if (m_scan.state == State::kValue) {
        if (c == m_scan.quote)
            m_scan.state = State::kBetweenAttributes;
        if (m_scan.blanking)
            byte = ' ';
    } else if (c == '>' || c == '/') {
        m_scan.nameLength = 0;
        m_scan.untested = false;
        m_scan.state = c == '>' ? State::kText : State::kBetweenAttributes;
    } else if (isWhiteSpace(c) || c == '=') {
        if (m_scan.state == State::kAttributeName)
            endAttributeName(position);
        if (m_scan.state == State::kBeforeValue && m_scan.blanking && c == '=')
            byte = ' ';
    } else if (m_scan.state == State::kBeforeValue && isQuote(c)) {
        m_scan.state = State::kValue;
        m_scan.quote = c;
        if (m_scan.blanking)
            byte = ' ';
    } else {
        m_scan.state = State::kAttributeName;
        if (m_scan.untested)
            return;
        if (++m_scan.nameLength > kMaxTestedNameBytes) {
            m_scan.nameLength = 0;
            m_scan.untested = true;
        }
    }
}

void GVZDuplicateAttributeFilter::endAttributeName(std::size_t end)
{
    const std::size_t length = std::exchange(m_scan.nameLength, 0);
    m_scan.state = State::kBeforeValue;
    m_scan.blanking =
        !std::exchange(m_scan.untested, false) && !m_scan.names.insert(m_held.substr(end - length, length)).second;
    if (m_scan.blanking)
        std::fill_n(&m_held[end - length], length, ' ');
}

void GVZDuplicateAttributeFilter::scanOtherMarkup(char c)
{
    constexpr std::string_view kComment = "--";
    constexpr std::string_view kCData = "[CDATA[";
    std::string& recent = m_scan.recent;

    if (m_scan.state == State::kDeclarationStart) {
        recent += c;
        if (recent == kComment)
            skipUntil("-->", State::kText);
        else if (recent == kCData)
            skipUntil("]]>", State::kText);
        else if (!kComment.starts_with(recent) && !kCData.starts_with(recent))
            m_scan.state = State::kDeclaration;
    } else if (m_scan.state == State::kDeclaration) {
        // "[" opens a document type's internal subset, whose declarations are markup of their own.
        if (c == '>' || c == '[')
            m_scan.state = State::kText;
        else if (isQuote(c))
            skipUntil(c == '"' ? "\"" : "'", State::kDeclaration);
    } else {
        if (recent.size() == m_scan.terminator.size())
            recent.erase(0, 1);
        recent += c;
        if (recent == m_scan.terminator)
            m_scan.state = m_scan.afterSkipping;
    }
}

void GVZDuplicateAttributeFilter::skipUntil(std::string_view terminator, State next) noexcept
{
    m_scan.state = State::kSkipping;
    m_scan.terminator = terminator;
    m_scan.afterSkipping = next;
    m_scan.recent.clear();
}

} // namespace GVZToolkit
