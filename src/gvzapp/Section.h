#pragma once

#include "gvzapp/MessageDispatcher.h"
#include "gvzapp/Messages.h"
#include "gvzcore/Owner.h"
#include "gvzcore/SkipList.h"

#include <array>
#include <functional>

namespace GVZToolkit {
class GVZContent;
class GVZObjectDefinition;
} // namespace GVZToolkit

namespace GVZApplicationFramework {

class GVZAppDocument;
class GVZAppGlobalSection;

/// The viewer's side of one section of a package. It follows its document's messages, passes each on to the handlers
/// registered with itself, reads the section's descriptor when that arrives, announces each resource to the document,
/// and dispatches a GVZAppSectionReadyMessage on itself when all resources are there.
///
/// It is bound, added to a document, attached, and then registered through its relay. All of this, and its handlers,
/// run on the thread that dispatches the document's messages. The section, its document, its global section and its
/// toolkit section may be destroyed in any order.
class GVZAppSection : public GVZAppMessageDispatcher,
                      public GVZAppDocumentReadyMessage::Handler,
                      public GVZAppManifestReadyMessage::Handler,
                      public GVZAppManifestAvailableMessage::Handler,
                      public GVZAppResourceReadyMessage::Handler,
                      public GVZAppResourceFoundMessage::Handler,
                      public GVZAppResourceAvailableMessage::Handler,
                      public GVZOwnable,
                      public GVZOwner
{
public:
    class MessageRelay;

    explicit GVZAppSection(GVZString type);
    /// Takes every handler of this object out of the document, and deletes the toolkit section if it still owns it.
    ~GVZAppSection() override;

    virtual const GVZString& getType() const { return m_type; }
    virtual GVZAppDocument* getDocument() const { return m_document; }
    virtual GVZToolkit::GVZSection* getToolkitSection() const { return m_toolkitSection; }
    /// Becomes the primary owner of `section`, and lets go of the one bound before.
    virtual void bind(GVZToolkit::GVZSection* section);
    virtual void associateGlobalSection(GVZAppGlobalSection* globalSection);
    /// The section's object definitions, followed by those of its global section, read anew on each call. Throws
    /// GVZNullPointerException while unbound.
    virtual std::unique_ptr<GVZToolkit::GVZObjectDefinition> getObjectDefinition();
    /// Loads the content of each content definition, and enters it under the resource's object id. Throws
    /// GVZNullPointerException while unbound.
    virtual void getContentDefinition(GVZStringKeySkipList<GVZToolkit::GVZContent*>& contents);

    GVZAppGlobalSection* getGlobalSection() const noexcept { return m_globalSection; }
    GVZToolkit::GVZManifest* getManifest() const noexcept { return m_manifest; }

    /// Moves the section to `document`, which must not be null: each registers its handlers with the other.
    void associateDocument(GVZAppDocument* document, GVZToolkit::GVZManifest* manifest);

    /// Whether every resource of the section has been found. Without a manifest nobody knew them until the descriptor
    /// was read, so they are then announced as ready, and a refusal makes the answer false.
    bool notifyResourcesReady();

    // A message about another section is answered with null.
    ResponsePtr handle(GVZAppDocumentReadyMessage& message) override;
    ResponsePtr handle(GVZAppManifestReadyMessage& message) override;
    ResponsePtr handle(GVZAppManifestAvailableMessage& message) override;
    ResponsePtr handle(GVZAppResourceReadyMessage& message) override;
    ResponsePtr handle(GVZAppResourceFoundMessage& message) override;
    /// What reading the descriptor throws reaches the sender, and the descriptor is not tried again.
    ResponsePtr handle(GVZAppResourceAvailableMessage& message) override;

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

protected:
    bool isBoundTo(const GVZToolkit::GVZSection* section) const noexcept
    {
        return section && section == m_toolkitSection;
    }
    /// Where the section's announcements go: to its document, or to itself while it has none.
    GVZAppMessageDispatcher& audience() noexcept;
    /// Announces the descriptor. The answer's status goes to `response`; its filter, or null, is returned.
    GVZToolkit::GVZSectionDescriptorReader* announceDescriptor(GVZAppSectionDescriptorAvailableMessage&& message,
                                                               GVZAppMessage::Response& response);
    /// Runs `read`. When that fails on a repeated attribute, runs `reread` with the repeats filtered out.
    void readTolerantly(const std::function<void()>& read, const std::function<void()>& reread);

    bool m_descriptorRead = false;

private:
    friend class GVZAppDocument;

    GVZToolkit::GVZSection* listingSection() const;
    GVZToolkit::GVZResource* findResource(const GVZString& href) const;
    void readDescriptor(GVZToolkit::GVZResource& descriptor, GVZAppMessage::Response& response);
    bool announceResources(GVZToolkit::GVZSection& section);
    std::array<GVZAppMessage::Handler*, 4> documentLevelHandlers() noexcept;
    /// Calls neither side's handlers, so either may be half destroyed.
    void leaveDocument() noexcept;

    GVZToolkit::GVZSection* m_toolkitSection = nullptr;
    GVZAppDocument* m_document = nullptr;
    GVZAppGlobalSection* m_globalSection = nullptr;
    GVZString m_type;
    GVZToolkit::GVZManifest* m_manifest = nullptr;
    std::uint64_t m_resourcesFound = 0;
    bool m_announcing = false;
    bool m_lastAnnounced = false;
    // The whole objects behind the handlers on both sides, noted on attaching: a destructor can no longer find them.
    const void* m_wholeObject = nullptr;
    std::array<const void*, 2> m_documentObjects{};
};

/// Registers a section's handlers with its document, and turns the document's generic messages into those of one
/// section type. The host keeps one for each type. This base passes the messages on as they are.
class GVZAppSection::MessageRelay
{
public:
    explicit MessageRelay(GVZString sectionType = {}) : m_sectionType(std::move(sectionType)) {}
    virtual ~MessageRelay();

    virtual const GVZString& getSectionType() const { return m_sectionType; }
    /// Does nothing for a section without a document. Registers all or none: throws GVZTypeMismatchException for the
    /// first handler interface that the section lacks, and passes a failed registration on.
    virtual void registerMessageHandlers(GVZAppSection& section);

    virtual void relay(GVZAppMessageDispatcher& to, GVZAppSectionDescriptorAvailableMessage& message, ResponsePtr* out);
    virtual void relay(GVZAppMessageDispatcher& to, GVZAppSectionReadyMessage& message, ResponsePtr* out);
    virtual void relay(GVZAppMessageDispatcher& to, GVZAppResourceAvailableMessage& message, ResponsePtr* out);
    virtual void relay(GVZAppMessageDispatcher& to, GVZAppResourceReadyMessage& message, ResponsePtr* out);
    virtual void relay(GVZAppMessageDispatcher& to, GVZAppResourceFoundMessage& message, ResponsePtr* out);

protected:
    /// One handler interface that a relay expects of a section.
    struct tSectionHandler
    {
        /// The handler; throws GVZTypeMismatchException with the complaint when the section lacks it.
        GVZAppMessage::Handler* required(const std::source_location& where = std::source_location::current()) const;

        GVZAppMessage::Handler* handler;
        const char16_t* complaint;
    };
    using SectionHandlers = std::array<tSectionHandler, 5>;

    /// Registers the handlers with the section's document, if it has one, all or none. One that the section lacks is
    /// skipped when it has no complaint, and otherwise thrown before any is registered.
    static void registerAll(GVZAppSection& section, const SectionHandlers& handlers,
                            const std::source_location& where = std::source_location::current());

    /// The handlers of `section` for the messages of one section type, in the order of registration: resource found,
    /// resource ready, resource available, section ready, descriptor available.
    template <class Kind>
    static SectionHandlers sectionHandlers(GVZAppSection& section, const std::array<const char16_t*, 5>& complaints)
    {
        return {{{dynamic_cast<typename Kind::ResourceFound::Handler*>(&section), complaints[0]},
                 {dynamic_cast<typename Kind::ResourceReady::Handler*>(&section), complaints[1]},
                 {dynamic_cast<typename Kind::ResourceAvailable::Handler*>(&section), complaints[2]},
                 {dynamic_cast<typename Kind::SectionReady::Handler*>(&section), complaints[3]},
                 {dynamic_cast<typename Kind::DescriptorAvailable::Handler*>(&section), complaints[4]}}};
    }

private:
    GVZString m_sectionType;
};

} // namespace GVZApplicationFramework
