#pragma once

#include "evarncore/ZrBaseSection.h"
#include "gvzapp/EVarnGlobalSection.h"

/// What the host can ask of a section that serves the whole package.
class ZrGlobalSection : public ZrBaseSection
{
public:
    /// An iterator that the caller deletes, over all the section's properties. It must not outlive the section.
    virtual HRESULT getProperties(PropertyIterator** properties) = 0;

protected:
    ~ZrGlobalSection() = default;
};

/// The section that all sheets of a package share. When it becomes ready and the package has bookmarks, it sends
/// BookmarksFoundMessage. It is made, bound, attached and torn down like a sheet.
class ZrEVarnGlobalSection : public ZrGlobalSection, public GVZApplicationFramework::GVZAppEVarnGlobalSection
{
public:
    class MessageRelay;

    /// A new global section, which the caller owns; null when memory runs out.
    static ZrEVarnGlobalSection* create() noexcept;

    ~ZrEVarnGlobalSection() override = default;

protected:
    ZrEVarnGlobalSection() = default;
};

/// Connects global sections with their document. Handlers that a section does not have are passed over.
class ZrEVarnGlobalSection::MessageRelay : public GVZApplicationFramework::GVZAppEVarnGlobalSection::MessageRelay,
                                           public ZrBaseSection::MessageRelay
{
public:
    MessageRelay();
    ~MessageRelay() override;

    using GVZApplicationFramework::GVZAppEVarnGlobalSection::MessageRelay::relay;
    void registerMessageHandlers(GVZApplicationFramework::GVZAppSection& section) override;
    void relay(GVZApplicationFramework::GVZAppMessageDispatcher& dispatcher, ZrSectionUnavailableMessage& message,
               GVZApplicationFramework::ResponsePtr* response) override;
    void unregisterMessageHandlers(GVZApplicationFramework::GVZAppSection& section) override;
};
