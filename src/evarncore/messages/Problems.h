#pragma once

#include "evarncore/Internal.h"
#include "evarncore/messages/ProblemMessages.h"
#include "gvzapp/MessageDispatcher.h"

/// The detail of one of the section's own errors: "1 : 27", or with a cause "1 : 28 : GVZIOException". Null when
/// memory is short, so that the error can still be sent.
std::unique_ptr<MessageTextDetail> describeProblem(const GVZException* cause) noexcept;

/// Sends the EVarnErrorMessage for a failed step of a load.
void reportLoadError(GVZAppMessageDispatcher& dispatcher, const GVZException* cause = nullptr);
