#pragma once

#include "gvzcore/ansi/String.h"

#include <cstdint>
#include <string_view>

namespace SheetHost {

/// Standard output and standard error. Texts come from strangers' packages, so each is written as one line of valid
/// UTF-8 that cannot steer a terminal: a control character becomes \xNN, and half a surrogate pair \uNNNN.
class Output
{
public:
    /// Deeper lines are indented no further, or the output would grow with the square of a tree's depth.
    static constexpr std::size_t kMaxIndentation = 32;

    /// "key: text", indented by two blanks for each level.
    void line(std::size_t level, std::string_view key, const GVZCore::GVZString& text);
    void warning(const GVZCore::GVZString& text);
    void error(const GVZCore::GVZString& text);

    /// Only on a terminal, where the next line replaces it.
    void showProgress(std::uint32_t percent);

    /// Writes out what is buffered. False after any error, and when the output could not be written.
    bool finish();

private:
    void diagnose(std::string_view key, const GVZCore::GVZString& text);
    void clearProgress();

    bool m_failed = false;
    bool m_showingProgress = false;
};

} // namespace SheetHost
