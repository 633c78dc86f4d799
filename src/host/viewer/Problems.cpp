/*
 * Collects problems in a bounded log under a lock, and puts results, renderer messages and
 * exceptions into words for it and for other reports.
 */
#include "host/viewer/Problems.h"

#include "evarncore/messages/ProblemMessages.h"
#include "gvzcore/Exception.h"
#include "gvzcore/ansi/NumberText.h"
#include "renderer/SceneNotify.h"

#include <algorithm>

namespace Host {

using namespace GVZCore;

void ProblemLog::add(Problem::Severity severity, GVZString text)
{
    const std::lock_guard held(m_lock);
    // Beyond the limit, further problems of this severity are dropped silently, while the other
    // severity still has room. take() makes room again.
    if (count(severity) < kMaxPerSeverity)
        m_problems.push_back({severity, std::move(text)});
}

bool ProblemLog::hasErrors() const
{
    const std::lock_guard held(m_lock);
    return count(Problem::Severity::kError) > 0;
}

std::vector<Problem> ProblemLog::take()
{
    const std::lock_guard held(m_lock);
    return std::exchange(m_problems, {});
}

// Takes no lock itself, so callers must hold m_lock, as add() and hasErrors() do.
std::size_t ProblemLog::count(Problem::Severity severity) const
{
    return static_cast<std::size_t>(std::ranges::count(m_problems, severity, &Problem::severity));
}

GVZString hexText(std::uint32_t value)
{
    std::u16string digits(2 * sizeof(value), u'0');
    // Fills in from the right: 255 becomes "000000FF", and 0 stays "00000000". A 32-bit value is
    // used up after eight steps at most, so `digit` does not run past the front.
    for (auto digit = digits.rbegin(); value != 0; ++digit, value /= 16)
        *digit = u"0123456789ABCDEF"[value % 16];
    return digits;
}

GVZString describeResult(HRESULT result)
{
    return result == E_OUTOFMEMORY ? u"out of memory" : u"result 0x" + hexText(static_cast<std::uint32_t>(result));
}

GVZString describeMessage(const ProblemMessage& message)
{
    const GVZString detail = message.detail ? message.detail->text : GVZString();
    // Decided first, as the code is interpreted below as one of the renderer's.
    if (message.origin == ProblemMessage::kSection)
        return u"the sheet reports a failure (" + detail + u")";

    switch (message.code) {
    case EVarnSceneCode::kUnreadableStream:
        return u"cannot read " + detail;
    case EVarnSceneCode::kNewerMajorVersion:
    case EVarnSceneCode::kNewerMinorVersion:
        return u"the stream is newer than the renderer (" + detail + u")";
    default:
        return u"the renderer reports code " + decimalText(message.code) + u" (" + detail + u")";
    }
}

GVZString describeCurrentException()
{
    try {
        // Rethrows the exception being handled, so this must be called within a catch block;
        // elsewhere, it would end in std::terminate().
        throw;
    } catch (const GVZException& failure) {
        return failure.message();
    } catch (const ComError& failure) {
        return describeResult(failure.result());
    } catch (const std::bad_alloc&) {
        // Has to precede std::exception, its base class, which would otherwise catch it.
        return describeResult(E_OUTOFMEMORY);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return u"unknown failure";
    }
}

} // namespace Host
