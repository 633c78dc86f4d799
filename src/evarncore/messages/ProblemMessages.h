#pragma once

#include "evarncore/messages/MessageTextDetail.h"
#include "gvzapp/Message.h"

#include <memory>

/// The fields of every error and warning.
struct ProblemMessage : GVZApplicationFramework::GVZAppMessage
{
    enum Level : std::uint32_t
    {
        kError = 0,
        kWarning = 1,
        kDocumentError = 2,
    };
    enum Origin : std::uint32_t
    {
        kSection = 1,
        kRenderer = 2,
    };
    /// The codes of origin kSection; the renderer has its own.
    enum Code : std::uint32_t
    {
        kFailure = 27,
        /// A GVZException, whose class the detail names.
        kToolkitException = 28,
    };

    ProblemMessage(Level problemLevel, Origin problemOrigin, std::uint32_t problemCode,
                   std::unique_ptr<MessageTextDetail> problemDetail) noexcept
        : level(problemLevel), origin(problemOrigin), code(problemCode), detail(std::move(problemDetail))
    {}

    Level level;
    Origin origin;
    std::uint32_t code;
    /// A handler that wants to keep it moves it out, and later handlers then find null. It is also null when there is
    /// nothing to add, or no memory to say it with.
    std::unique_ptr<MessageTextDetail> detail;
};

/// The paper could not be handed to its page object.
struct DocumentErrorMessage : ProblemMessage
{
    GVZ_APP_MESSAGE(DocumentErrorMessage);
    using ProblemMessage::ProblemMessage;
};

/// A step of a load failed, or the renderer reports an error.
struct EVarnErrorMessage : ProblemMessage
{
    GVZ_APP_MESSAGE(EVarnErrorMessage);
    using ProblemMessage::ProblemMessage;
};

struct EVarnWarningMessage : ProblemMessage
{
    GVZ_APP_MESSAGE(EVarnWarningMessage);
    using ProblemMessage::ProblemMessage;
};
