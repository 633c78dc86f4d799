#pragma once

#include "gvzapp/Section.h"

#include <span>
#include <string_view>

// What the section types with messages of their own share. `Kind` names a type's five message classes.

namespace GVZApplicationFramework {

/// Turns each generic message into the class that `Kind` has for it.
template <class Kind>
class GVZAppTypedRelay : public GVZAppSection::MessageRelay
{
public:
    using MessageRelay::MessageRelay;

    void relay(GVZAppMessageDispatcher& to, GVZAppSectionDescriptorAvailableMessage& message, ResponsePtr* out) override
    {
        to.dispatch(typename Kind::DescriptorAvailable(message), out);
    }
    void relay(GVZAppMessageDispatcher& to, GVZAppSectionReadyMessage& message, ResponsePtr* out) override
    {
        to.dispatch(typename Kind::SectionReady(message), out);
    }
    void relay(GVZAppMessageDispatcher& to, GVZAppResourceAvailableMessage& message, ResponsePtr* out) override
    {
        to.dispatch(typename Kind::ResourceAvailable(message), out);
    }
    void relay(GVZAppMessageDispatcher& to, GVZAppResourceReadyMessage& message, ResponsePtr* out) override
    {
        to.dispatch(typename Kind::ResourceReady(message), out);
    }
    void relay(GVZAppMessageDispatcher& to, GVZAppResourceFoundMessage& message, ResponsePtr* out) override
    {
        to.dispatch(typename Kind::ResourceFound(message), out);
    }
};

/// Whether the stream that `message` offers begins with one of `openings`; false when it offers none.
bool offersStreamOpeningWith(const GVZAppResourceAvailableMessage& message, std::span<const std::string_view> openings);
/// Whether `section` has no resources, and so none whose announcement makes its application section ready.
bool listsNoResources(const GVZToolkit::GVZSection& section);

/// Handles the messages of `Kind` as `Base` does the generic ones, and recognises the section's descriptor in a stream
/// whose name it does not know, as when the package is read without its manifest.
template <class Base, class Kind>
class GVZAppTypedSection : public Base,
                           public Kind::ResourceFound::Handler,
                           public Kind::ResourceReady::Handler,
                           public Kind::ResourceAvailable::Handler,
                           public Kind::SectionReady::Handler,
                           public Kind::DescriptorAvailable::Handler
{
public:
    using Base::Base;
    using Base::handle;

    ResponsePtr handle(typename Kind::ResourceFound& message) override
    {
        const ResponsePtr generic = GVZAppSection::handle(static_cast<GVZAppResourceFoundMessage&>(message));
        return generic ? respondAs<typename Kind::ResourceFound>(*generic) : nullptr;
    }
    ResponsePtr handle(typename Kind::ResourceReady& message) override { return passOn(message); }
    /// What reading a recognised descriptor throws reaches the sender, and a later stream may try again.
    ResponsePtr handle(typename Kind::ResourceAvailable& message) override
    {
        const ResponsePtr generic = GVZAppSection::handle(static_cast<GVZAppResourceAvailableMessage&>(message));
        if (!generic)
            return nullptr;
        auto response = respondAs<typename Kind::ResourceAvailable>(*generic);
        if (const auto* available = dynamic_cast<GVZAppResourceAvailableMessage::Response*>(generic.get()))
            response->setResourceFound(available->getResourceFound());

        if (!this->m_descriptorRead && !refuses(generic) && !response->getResourceFound() &&
            offersStreamOpeningWith(message, Kind::kDescriptorOpenings))
            takeAsDescriptor(message, *response);
        return response;
    }
    ResponsePtr handle(typename Kind::SectionReady& message) override
    {
        return message.section == this ? this->ask(message) : nullptr;
    }
    ResponsePtr handle(typename Kind::DescriptorAvailable& message) override { return passOn(message); }

protected:
    /// Reads the descriptor that `message` offers with the toolkit section's own reader, behind `filter` if that is a
    /// reader of the same kind. False when the provider gives no stream.
    virtual bool readOfferedDescriptor(const GVZAppResourceAvailableMessage& message,
                                       GVZToolkit::GVZSectionDescriptorReader* filter) = 0;

    /// Parses a new stream from the provider of `message`; false when there is none.
    template <class Section>
    static bool readFromProvider(Section& section, const GVZAppResourceAvailableMessage& message)
    {
        const auto stream = message.streamProvider(message.context, message.name);
        if (stream)
            section.readDescriptor(section, *stream);
        return stream != nullptr;
    }

    /// A section that has a manifest reads the descriptor listed there.
    template <class Section>
    bool readFromBestSource(Section& section, const GVZAppResourceAvailableMessage& message)
    {
        if (!this->getManifest())
            return readFromProvider(section, message);
        section.readDescriptor(nullptr);
        return true;
    }

private:
    template <class Message>
    ResponsePtr passOn(Message& message)
    {
        return this->isBoundTo(message.section) ? this->ask(message) : nullptr;
    }

    template <class Message>
    static auto respondAs(const GVZAppMessage::Response& generic)
    {
        auto response = allocate<typename Message::Response>(u"Failed to allocate message response");
        response->status = generic.status;
        return response;
    }

    void takeAsDescriptor(const GVZAppResourceAvailableMessage& message, GVZAppMessage::Response& response)
    {
        auto* filter = this->announceDescriptor(typename Kind::DescriptorAvailable(message.section, nullptr), response);
        // A handler may have deleted the section that the stream was offered to.
        if (response.status == GVZAppMessage::Response::kContinue && this->isBoundTo(message.section) &&
            readOfferedDescriptor(message, filter)) {
            this->m_descriptorRead = true;
            // The announcement of the last resource makes the section ready; a descriptor that lists none leaves
            // nothing to announce, so the section says so itself.
            const GVZToolkit::GVZSection* read = this->getToolkitSection();
            const bool listsNone = read && listsNoResources(*read);
            if (this->notifyResourcesReady() && listsNone) {
                if (const ResponsePtr ready = this->ask(GVZAppSectionReadyMessage(this)))
                    response.status = ready->status;
            }
        }
    }
};

} // namespace GVZApplicationFramework
