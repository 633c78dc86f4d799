#pragma once

#include "gvzcore/ansi/String.h"
#include "platform/com/Result.h"

#include <mutex>
#include <vector>

struct ProblemMessage;

namespace Host {

/// Something that went wrong in a section, in words for the user. The text may quote the package.
struct Problem
{
    enum class Severity
    {
        kWarning,
        kError,
    };

    Severity severity;
    GVZCore::GVZString text;
};

/// The problems of one section. Any thread may use it.
class ProblemLog
{
public:
    /// Later problems of the same severity are dropped: a drawing can raise any number.
    static constexpr std::size_t kMaxPerSeverity = 50;

    void add(Problem::Severity severity, GVZCore::GVZString text);
    void addError(GVZCore::GVZString text) { add(Problem::Severity::kError, std::move(text)); }

    bool hasErrors() const;
    /// Hands over what has gathered, oldest first.
    std::vector<Problem> take();

private:
    std::size_t count(Problem::Severity severity) const;

    mutable std::mutex m_lock;
    std::vector<Problem> m_problems;
};

/// Eight upper-case digits.
GVZCore::GVZString hexText(std::uint32_t value);

GVZCore::GVZString describeResult(HRESULT result);
GVZCore::GVZString describeMessage(const ProblemMessage& message);
/// The exception that is being handled. Call it inside a catch block only.
GVZCore::GVZString describeCurrentException();

} // namespace Host
