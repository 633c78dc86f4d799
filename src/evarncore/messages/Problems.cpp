/*
 * Turns a failed step of a load into one EVarnErrorMessage. Its code and its detail text both take
 * their number from codeOf(), so they agree on whether an exception was the cause.
 */
#include "evarncore/messages/Problems.h"

#include "gvzcore/ansi/NumberText.h"

namespace {

constexpr char16_t kSeparator[] = u" : ";

std::uint32_t codeOf(const GVZException* cause) noexcept
{
    return cause ? ProblemMessage::kToolkitException : ProblemMessage::kFailure;
}

} // namespace

std::unique_ptr<MessageTextDetail> describeProblem(const GVZException* cause) noexcept
{
    std::unique_ptr<MessageTextDetail> detail;
    ignoringFailure([&] {
        GVZString text = decimalText<std::uint32_t>(ProblemMessage::kSection) + kSeparator + decimalText(codeOf(cause));
        if (cause)
            text = text + kSeparator + cause->type();
        // Assigned last, so a failure in any step above leaves the detail null.
        detail = std::make_unique<MessageTextDetail>(std::move(text));
    });
    return detail;
}

void reportLoadError(GVZAppMessageDispatcher& dispatcher, const GVZException* cause)
{
    dispatcher.dispatch(
        EVarnErrorMessage(ProblemMessage::kError, ProblemMessage::kSection, codeOf(cause), describeProblem(cause)));
}
