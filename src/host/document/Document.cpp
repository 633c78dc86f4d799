/*
 * Takes a package's sections to readiness by sending messages through the relay added for each
 * section's type. announce() tells of the document and manifest, deliver() offers one section its
 * resources as found and available pairs, and the handle() methods pass what comes back to the
 * matching relay. A relay must be added before registerHandlers(), deliver() or destroy() meets
 * its type, because they throw without one, while the handlers then answer null. Deliveries in
 * progress form a chain from m_delivering, through which the handler of section ready reports to
 * deliver().
 */
#include "host/document/Document.h"

#include "evarncore/ZrBaseSection.h"
#include "gvz/package/Role.h"
#include "gvz/package/Section.h"
#include "gvz/package/reader/PackageReader.h"
#include "gvzapp/GlobalSection.h"

#include <algorithm>
#include <vector>

namespace Host {

using namespace GVZApplicationFramework;
using namespace GVZToolkit;

namespace {

/// What comes back from relaying `message` to `audience`; null without a relay.
template <class Relay, class Message>
ResponsePtr relayed(Relay* relay, GVZAppMessageDispatcher& audience, Message& message)
{
    // Stays null when there is no relay, so a message about a section of an unknown type is
    // dropped without an error.
    ResponsePtr response;
    if (relay)
        relay->relay(audience, message, &response);
    return response;
}

std::unique_ptr<GVZInputStream> openEntry(void* package, const GVZString& name)
{
    // The cast is right only for a pointer that was a GVZPackageReader* when it became void*, as
    // &m_package is in offer(). Passing a pointer to a derived reader instead could give a wrong
    // address.
    return static_cast<GVZPackageReader*>(package)->extract(name, false);
}

/// Empty when the manifest lists none.
GVZString listedDescriptor(const GVZSection& section)
{
    const auto descriptors = section.findResourcesByRole(Role::kDescriptor);
    return descriptors->valid() ? descriptors->get()->href() : GVZString();
}

} // namespace

Document::Document(GVZPackageReader& package) : m_package(package)
{
    registerMessageHandler(handlerOf<GVZAppResourceReadyMessage>(*this));
    registerMessageHandler(handlerOf<GVZAppSectionDescriptorAvailableMessage>(*this));
}

Document::~Document()
{
    // Done in the body, so that the sections go while m_relays and the other members still exist.
    releaseSections();
}

void Document::addRelay(const GVZString& sectionType, Section::MessageRelay& relay)
{
    // A second relay for the same type replaces the first.
    m_relays[sectionType] = &relay;
}

Document::Section::MessageRelay* Document::findRelay(const GVZString& sectionType) const
{
    const auto found = m_relays.find(sectionType);
    return found == m_relays.end() ? nullptr : found->second;
}

Document::Section::MessageRelay& Document::relayOf(const Section& section) const
{
    Section::MessageRelay* relay = findRelay(section.getType());
    if (!relay)
        throw GVZDoesNotExistException((u"No relay for sections of type " + section.getType()).view());
    return *relay;
}

void Document::registerHandlers(Section& section)
{
    relayOf(section).registerMessageHandlers(section);
}

void Document::announce(GVZManifest* manifest)
{
    // The document message goes first. With a null manifest it is the only one.
    dispatch(GVZAppDocumentReadyMessage());
    if (manifest) {
        dispatch(GVZAppManifestReadyMessage(manifest));
        dispatch(GVZAppManifestAvailableMessage());
    }
}

bool Document::deliver(Section& section, const GVZString& descriptor)
{
    const GVZSection* toolkitSection = section.getToolkitSection();
    if (!toolkitSection)
        throw GVZNullPointerException(u"The section is not bound");

    // Puts this delivery on top of the chain. `restore` takes it off again on each way out,
    // exceptions included, so that m_delivering never points at a stack frame that is gone.
    Delivery delivery{.section = &section, .ready = false, .outer = m_delivering};
    m_delivering = &delivery;
    const struct Restore
    {
        ~Restore() { current = outer; }
        Delivery*& current;
        Delivery* outer;
    } restore{m_delivering, delivery.outer};

    // With a manifest, the descriptor is the one listed there and the `descriptor` argument is
    // ignored.
    const bool listed = section.getManifest() != nullptr;
    const GVZString first = listed ? listedDescriptor(*toolkitSection) : descriptor;
    if (!first.empty())
        offer(section, first);
    // A handler may have deleted the toolkit section on hearing of its descriptor.
    toolkitSection = section.getToolkitSection();
    if (!toolkitSection)
        return delivery.ready;

    // Only the descriptor knows all the resources. Without a manifest it counted as a bare stream, so it is offered
    // again if it lists itself.
    std::vector<GVZString> others;
    // The names are copied before the first is offered, so that handlers run while no loop over
    // the section's resources is under way. With a manifest listing descriptor a and resources a
    // and b, only b is left to offer. Without one, both a and b are.
    for (const auto [href, resource] : each(toolkitSection->getResourcesByHREF())) {
        if (!listed || href != first)
            others.push_back(href);
    }
    for (const GVZString& href : others)
        offer(section, href);
    // Set by handle(GVZAppSectionReadyMessage&) if the section declared itself ready during one of
    // the offers above.
    return delivery.ready;
}

/// Each resource is found and available before the next is found, so that the section turns ready on the last alone.
void Document::offer(Section& section, const GVZString& href)
{
    Section::MessageRelay& relay = relayOf(section);
    GVZAppResourceFoundMessage found(section.getToolkitSection(), href);
    relay.relay(*this, found, nullptr);
    // Carries openEntry and its argument instead of a stream, so the entry is extracted only when
    // openEntry is called.
    GVZAppResourceAvailableMessage available(section.getToolkitSection(), href, openEntry, &m_package);
    relay.relay(*this, available, nullptr);
}

void Document::destroy(Section& section)
{
    // Only a relay of the ZrBaseSection kind can unregister handlers, so the step is skipped for
    // others. relayOf() throws before anything is removed if the type has no relay.
    if (auto* relay = dynamic_cast<ZrBaseSection::MessageRelay*>(&relayOf(section)))
        relay->unregisterMessageHandlers(section);
    releaseOwnable(*this, removeSection(&section));
}

std::array<GVZAppMessage::Handler*, 2> Document::sectionLevelHandlers()
{
    // The constructor registers the other two handlers itself. These two are only handed out here.
    return {handlerOf<GVZAppSectionReadyMessage>(*this), handlerOf<ZrSectionUnavailableMessage>(*this)};
}

ResponsePtr Document::handle(GVZAppSectionReadyMessage& message)
{
    // Walks the whole chain, not just its top: if section A turns ready while a nested delivery of
    // B is running, A's delivery is still marked. Once set, the flag stays set.
    for (Delivery* delivery = m_delivering; delivery; delivery = delivery->outer)
        delivery->ready = delivery->ready || delivery->section == message.section;

    Section::MessageRelay* relay = findRelay(message.section->getType());
    ResponsePtr response = relayed(relay, *this, message);
    if (dynamic_cast<GVZAppGlobalSection*>(message.section)) {
        // A section that hears of it may leave the document, or take others out of it, meanwhile: each is told only
        // while it is still there.
        std::vector<Section*> served;
        // Collected first, because the handlers called below may change the list that sections()
        // gives.
        for (Section* section : sections()) {
            if (section->getGlobalSection() == message.section)
                served.push_back(section);
        }
        for (Section* section : served) {
            // Compares pointers only, so a section deleted meanwhile is not touched. What the
            // served sections answer is dropped, and the caller gets the document's response.
            if (std::ranges::find(sections(), section) != sections().end())
                relayed(relay, *section, message);
        }
    }
    return response;
}

ResponsePtr Document::handle(ZrSectionUnavailableMessage& message)
{
    // The cast gives null both for a missing relay and for one of another kind, and relayed() then
    // answers null.
    return relayed(dynamic_cast<ZrBaseSection::MessageRelay*>(findRelay(message.section->getType())), *this, message);
}

ResponsePtr Document::handle(GVZAppResourceReadyMessage& message)
{
    return relayed(findRelay(message.section->type()), *this, message);
}

ResponsePtr Document::handle(GVZAppSectionDescriptorAvailableMessage& message)
{
    return relayed(findRelay(message.section->type()), *this, message);
}

} // namespace Host
