/*
 * Writes the listing to standard output, and diagnostics and progress to standard error. Progress
 * stays on the terminal's current line, so line() and diagnose() erase it before they write. An
 * error is also remembered, and finish() bases its result on that.
 */
#include "host/sheethost/Output.h"

#include "host/viewer/Problems.h"
#include "platform/windows/Console.h"
#include "platform/windows/Unicode.h"

#include <algorithm>

namespace SheetHost {

using GVZCore::GVZString;

namespace {

constexpr std::string_view kEraseLine = "\r\x1B[K";

void write(std::FILE* stream, std::string_view bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

// The C0 controls, DEL and the C1 controls. Line breaks are among them, so a text cannot start a
// line of its own.
constexpr bool isControl(char32_t point)
{
    return point < 0x20 || (point >= 0x7F && point <= 0x9F);
}

std::string lastHexDigits(char32_t value, std::size_t count)
{
    const std::string digits = Host::hexText(value).toUTF8();
    // hexText() gives eight digits, so `count` must not exceed 8. For 0x1B and a count of 2,
    // "0000001B" is cut to "1B".
    return digits.substr(digits.size() - count);
}

std::string formatLine(std::size_t level, std::string_view key, const GVZString& text)
{
    std::string line(2 * std::min(level, Output::kMaxIndentation), ' ');
    line.append(key).append(": ");
    for (std::u16string_view rest = text.view(); !rest.empty();) {
        // Takes the code point off `rest`, which is what ends the loop. A surrogate left over here
        // has no UTF-8 form, hence its escape below.
        const char32_t point = Unicode::takeCodePoint(rest);
        if (isControl(point))
            line += "\\x" + lastHexDigits(point, 2);
        else if (Unicode::isHighSurrogate(point) || Unicode::isLowSurrogate(point))
            line += "\\u" + lastHexDigits(point, 4);
        else
            Unicode::encodeUTF8(point, [&](char byte) { line += byte; });
    }
    line += '\n';
    return line;
}

} // namespace

void Output::line(std::size_t level, std::string_view key, const GVZString& text)
{
    clearProgress();
    write(stdout, formatLine(level, key, text));
}

void Output::warning(const GVZString& text)
{
    diagnose("warning", text);
}

void Output::error(const GVZString& text)
{
    m_failed = true;
    diagnose("error", text);
}

void Output::diagnose(std::string_view key, const GVZString& text)
{
    clearProgress();
    // Keeps the order when both streams go to one place.
    std::fflush(stdout);
    write(stderr, formatLine(0, key, text));
}

void Output::showProgress(std::uint32_t percent)
{
    if (!isTerminal(stderr))
        return;
    write(stderr, "\rloading: " + std::to_string(percent) + '%');
    m_showingProgress = true;
}

void Output::clearProgress()
{
    // The flag is set on a terminal alone, so a redirected standard error receives no escape
    // sequence.
    if (std::exchange(m_showingProgress, false))
        write(stderr, kEraseLine);
}

bool Output::finish()
{
    clearProgress();
    // ferror() also tells of a write that failed earlier, even if this flush succeeds. error()
    // then sets m_failed for the return below.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        error(u"cannot write to standard output");
    return !m_failed;
}

} // namespace SheetHost
