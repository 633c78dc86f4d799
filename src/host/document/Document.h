#pragma once

#include "evarncore/messages/UnavailableMessages.h"
#include "gvzapp/Document.h"
#include "gvzapp/Section.h"

#include <map>

namespace GVZToolkit {
class GVZPackageReader;
}

namespace Host {

/// The viewer's document: it takes the sections of one package from document ready to section ready, and passes what
/// they say through the relay of their type.
///
///     document.addRelay(SectionType::kEVarn, sheetRelay);
///     auto& sheet = document.add(std::move(section), toolkitSection); // each section, the global ones first
///     sheet.attach(&document);                                        // or associateDocument()
///     document.registerHandlers(sheet);
///     document.announce(manifest);                                    // once, when all are attached
///     document.deliver(sheet);                                        // each section, the global ones first
///
/// Destroying the document deletes its sections, and they their toolkit sections.
class Document : public GVZApplicationFramework::GVZAppDocument,
                 public GVZApplicationFramework::GVZAppSectionReadyMessage::Handler,
                 public ZrSectionUnavailableMessage::Handler,
                 public GVZApplicationFramework::GVZAppResourceReadyMessage::Handler,
                 public GVZApplicationFramework::GVZAppSectionDescriptorAvailableMessage::Handler
{
public:
    using Section = GVZApplicationFramework::GVZAppSection;
    using ResponsePtr = GVZApplicationFramework::ResponsePtr;

    /// Borrows the reader, which must outlive the document.
    explicit Document(GVZToolkit::GVZPackageReader& package);
    ~Document() override;

    /// Borrows the relay for the sections of a type. It must make message classes of its own, or the document would be
    /// handed back what it relays.
    void addRelay(const GVZCore::GVZString& sectionType, Section::MessageRelay& relay);

    /// Binds `section`, and appends it to the document.
    template <class AppSection>
    AppSection& add(std::unique_ptr<AppSection> section, GVZToolkit::GVZSection& toolkitSection)
    {
        section->bind(&toolkitSection);
        addSection(section.get());
        return *section.release();
    }

    // These need a relay for the section's type, and throw GVZDoesNotExistException without one.

    /// Registers the handlers of an attached section.
    void registerHandlers(Section& section);
    /// Tells the section of its descriptor, and then of each further resource. True when it then declared itself ready;
    /// what reading the descriptor throws passes. Without a manifest, `descriptor` names the descriptor's entry.
    bool deliver(Section& section, const GVZCore::GVZString& descriptor = {});
    /// Unregisters a section that has been detached, takes it out of the document, and deletes it.
    void destroy(Section& section);

    /// Tells the attached sections that the document is ready, and of the manifest unless that is null.
    void announce(GVZToolkit::GVZManifest* manifest);

    std::array<GVZApplicationFramework::GVZAppMessage::Handler*, 2> sectionLevelHandlers() override;

    /// That a global section is ready is also told to each section that it serves.
    ResponsePtr handle(GVZApplicationFramework::GVZAppSectionReadyMessage& message) override;
    ResponsePtr handle(ZrSectionUnavailableMessage& message) override;
    ResponsePtr handle(GVZApplicationFramework::GVZAppResourceReadyMessage& message) override;
    ResponsePtr handle(GVZApplicationFramework::GVZAppSectionDescriptorAvailableMessage& message) override;

private:
    Section::MessageRelay* findRelay(const GVZCore::GVZString& sectionType) const;
    Section::MessageRelay& relayOf(const Section& section) const;
    void offer(Section& section, const GVZCore::GVZString& href);

    GVZToolkit::GVZPackageReader& m_package;
    std::map<GVZCore::GVZString, Section::MessageRelay*> m_relays;
    /// A section that is being delivered, and whether it has declared itself ready. A handler may deliver another
    /// section meanwhile, whose delivery then lies on top of this one. Each lives on the stack of its deliver(), and
    /// points at a section and an outer delivery that it does not own.
    struct Delivery
    {
        const Section* section;
        bool ready;
        Delivery* outer;
    };
    Delivery* m_delivering = nullptr;
};

} // namespace Host
