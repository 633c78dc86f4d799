#pragma once

#include "gvzapp/Message.h"
#include "gvzcore/Iterator.h"
#include "gvzcore/ansi/String.h"
#include "platform/com/Result.h"

namespace GVZToolkit {
class GVZProperty;
}

namespace GVZApplicationFramework {
class GVZAppDocument;
class GVZAppMessageDispatcher;
class GVZAppSection;
} // namespace GVZApplicationFramework

struct ZrSectionUnavailableMessage;

/// What every kind of section offers the host. The interface has no destructor among its operations: a section is
/// deleted through its application section or its own class.
class ZrBaseSection
{
public:
    /// Walks (name, property) in order of category and name.
    using PropertyIterator = GVZCore::GVZKVIterator<GVZCore::GVZString, GVZToolkit::GVZProperty*>;

    /// The part of a relay that takes leave of a section. A relay holds no state, and serves all sections of its kind.
    class MessageRelay
    {
    public:
        /// Dispatches the message in the form that this kind of section handles; `response` as for any dispatch.
        virtual void relay(GVZApplicationFramework::GVZAppMessageDispatcher& dispatcher,
                           ZrSectionUnavailableMessage& message, GVZApplicationFramework::ResponsePtr* response) = 0;
        /// Takes the section's handlers off its document. Does nothing for a section without one.
        virtual void unregisterMessageHandlers(GVZApplicationFramework::GVZAppSection& section) = 0;

    protected:
        ~MessageRelay() = default;
    };

    /// Joins the document and sends GVZAppSectionReadyMessage; E_ABORT when the response refuses. Register the
    /// section's handlers through its relay afterwards.
    virtual HRESULT attach(GVZApplicationFramework::GVZAppDocument* document) = 0;
    /// Sends ZrSectionUnavailableMessage when the section has a document; E_ABORT when the response refuses.
    virtual HRESULT detach() = 0;

protected:
    ~ZrBaseSection() = default;
};
