#pragma once

#include "gvz/package/Attributes.h"
#include "gvz/package/Source.h"
#include "gvz/package/XMLElementBuilder.h"
#include "gvz/package/utility/PropertyContainer.h"
#include "gvz/package/utility/ResourceContainer.h"
#include "gvzcore/Owner.h"
#include "gvzcore/SkipList.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace GVZToolkit {

class GVZContent;
class GVZContentManager;
class GVZContentPresentationReader;
class GVZContentResourceReader;
class GVZInterface;
class GVZObjectDefinition;
class GVZObjectDefinitionReader;
class GVZPackageReader;
class GVZSectionDescriptorReader;

/// The section types that have a class of their own.
namespace SectionType {
inline constexpr char16_t kEVarn[] = u"com.brenmoor.gvz.eVarn";
inline constexpr char16_t kEVarnGlobal[] = u"com.brenmoor.gvz.eVarnGlobal";
inline constexpr char16_t kETavik[] = u"com.brenmoor.gvz.eTavik";
inline constexpr char16_t kETavikGlobal[] = u"com.brenmoor.gvz.eTavikGlobal";
inline constexpr char16_t kSignatures[] = u"com.brenmoor.gvz.signatures";
inline constexpr char16_t kData[] = u"com.brenmoor.gvz.Data";
} // namespace SectionType

/// One section of a package: first what the manifest says of it, then what its descriptor adds. It contains its own
/// resources and properties, and reads the documents among those resources by their role. A plain GVZSection stands
/// for a type that has no factory. It takes no lock.
///
/// Reading a resource whose entry is missing throws a GVZDoesNotExistException that names the entry.
class GVZSection : public GVZXMLBuildable,
                   public GVZXMLSerializable,
                   public GVZOwnable,
                   public GVZResourceContainer,
                   public GVZPropertyContainer
{
public:
    struct tBehavior
    {
        /// Kept for the host; nothing here reads it.
        bool bOption = true;
        bool bWriteDescriptor = true;
        bool bWriteResourcesToManifest = true;
    };

    /// Builds the sections of one type.
    class Factory
    {
    public:
        explicit Factory(GVZString type) noexcept : m_type(std::move(type)) {}
        virtual ~Factory() = default;

        const GVZString& type() const noexcept { return m_type; }

        /// A plain section of any type.
        virtual std::unique_ptr<GVZSection> build(const GVZString& type, const GVZString& name, const GVZString& title,
                                                  GVZPackageReader* packageReader);
        /// A section of the factory's type.
        virtual std::unique_ptr<GVZSection> build(const GVZString& name, const GVZString& title,
                                                  GVZPackageReader* packageReader);

    private:
        GVZString m_type;
    };

    using ContentMap = GVZStringKeySkipList<GVZContent*>;

    /// Borrows the package reader, which may be null.
    GVZSection(GVZString type, GVZString name, GVZString title, GVZPackageReader* packageReader);
    ~GVZSection() override;

    using GVZXMLBuildable::parseAttributeList;
    void parseAttributeList(const char** list) override;

    const GVZString& type() const noexcept { return m_type; }
    virtual const GVZString& name() const { return m_name; }
    /// The name becomes the type, "_" and `text`.
    virtual void rename(const GVZString& text);
    virtual const GVZString& title() const { return m_title; }
    virtual void setTitle(const GVZString& title) { m_title = title; }
    virtual void setLabel(const GVZString& label) { m_label = label; }
    virtual const GVZString& label() const { return m_label; }
    /// Borrows the resource, whose object id is written in place of labelIconResourceID(). The section lets go of it
    /// when it gives the resource up.
    virtual void setLabelIconResource(GVZResource* resource) { m_labelIconResource = resource; }
    virtual void setLabelIconResourceID(const GVZString& id) { m_labelIconResourceID = id; }
    virtual const GVZString& labelIconResourceID() const { return m_labelIconResourceID; }
    virtual const GVZString& initialURI() const { return m_initialURI; }
    virtual void setInitialURI(const GVZString& uri) { m_initialURI = uri; }
    virtual const GVZSource& source() const { return m_source; }
    virtual void setSource(const GVZSource& source);
    /// The document interface that a package with such a section declares; null when there is none.
    virtual std::unique_ptr<GVZInterface> buildInterface();
    virtual const GVZString& objectID() const { return m_objectID; }
    virtual double version() const { return m_version; }
    virtual double plotOrder() const { return m_plotOrder; }
    virtual void setPlotOrder(double plotOrder) { m_plotOrder = plotOrder; }
    /// Borrows the manager.
    virtual void setContentManager(GVZContentManager* manager) { m_contentManager = manager; }
    virtual GVZContentManager* getContentManager() const { return m_contentManager; }

    virtual void readDescriptor(GVZSectionDescriptorReader& reader, GVZInputStream& stream);
    virtual void readDescriptor(GVZSectionDescriptorReader& reader, GVZResource& resource);
    /// Reads the first resource of role "descriptor". A typed section takes null for its own reader, which replaces,
    /// and so deletes, each resource that the descriptor lists again. Returns the resource that the section holds
    /// under the descriptor's href afterwards: null only when a filter held back the descriptor's entry for itself.
    virtual GVZResource* readDescriptor(GVZSectionDescriptorReader* reader = nullptr);

    virtual void readContentDefinition(GVZContentResourceReader& reader, GVZInputStream& stream);
    /// Reads `resource`, whatever its role, or else every "content definition".
    virtual void readContentDefinition(GVZContentResourceReader& reader, GVZResource* resource = nullptr);
    /// Files the content of each "content definition" under that resource's object id.
    virtual void getContentDefinitions(ContentMap& contents, GVZContentResourceReader* filter = nullptr,
                                       bool load = true);
    /// The same contents in the order of those ids; null when there are none.
    virtual std::unique_ptr<GVZCachingIterator<GVZContent*>>
    getContentDefinitions(GVZContentResourceReader* filter = nullptr, bool load = true);
    /// The package's content that `resource` belongs to, with the resource's instances read into it through `filter`.
    /// Null for a resource of another role and, without `load`, for a content that is not loaded yet.
    virtual GVZContent* getContentDefinition(GVZResource* resource, GVZContentResourceReader* filter = nullptr,
                                             bool load = true);
    /// Adds a pair (object id, content id) for each content id of each resource.
    virtual void getResourceContentMapping(std::multimap<GVZString, GVZString>& mapping) const;
    /// Replaces one content id of a resource. Either id may be empty, to only add or only remove.
    virtual void updateResourceContentMapping(GVZResource* resource, const GVZString& oldID, const GVZString& newID);
    virtual void updateResourceContentMapping(const GVZString& objectID, const GVZString& oldID,
                                              const GVZString& newID);

    virtual void readObjectDefinition(GVZObjectDefinitionReader& reader, GVZInputStream& stream);
    /// Reads `resource`, whatever its role, or else every "markup object definition" and then every
    /// "object definition".
    virtual void readObjectDefinition(GVZObjectDefinitionReader& reader, GVZResource* resource = nullptr);
    /// The filter stays chained to the new definition, for later reads into it.
    virtual std::unique_ptr<GVZObjectDefinition> getObjectDefinition(GVZObjectDefinitionReader* filter,
                                                                     GVZResource* resource);
    virtual std::unique_ptr<GVZObjectDefinition> getObjectDefinition();

    virtual void readContentPresentations(GVZContentPresentationReader& reader, GVZInputStream& stream);
    /// Reads `resource`, or else every "content presentation" and then every "markup content presentation". A
    /// presentation resource is read from the package's entry when it has one, whatever its document holds.
    virtual void readContentPresentationResources(GVZContentPresentationReader& reader,
                                                  GVZResource* resource = nullptr);
    /// Reads a presentation resource into its own document, through `filter`.
    virtual void readContentPresentations(GVZContentPresentationReader* filter, GVZResource* resource);
    /// Reads every presentation resource into its own document, unless that has succeeded before. A plain resource of
    /// their roles, such as one that the manifest lists and the descriptor does not, has no document and is passed
    /// over.
    virtual void loadContentPresentations();

    virtual tBehavior behavior() const { return m_behavior; }
    virtual void applyBehavior(const tBehavior& behavior) { m_behavior = behavior; }

    using GVZResourceContainer::addResource;
    GVZResource* addResource(GVZResource* resource, bool own, bool replace = true, bool deleteReplaced = true,
                             const GVZResource* parent = nullptr) override;
    GVZResource* _detachResource(GVZResource* resource, bool deleteIfOwned) override;

    /// Writes the manifest's "Section" element, or the body of the descriptor.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

protected:
    /// The builder for the section's own descriptor reader.
    GVZXMLElementBuilder& descriptorElementBuilder() noexcept { return m_elementBuilder; }

    /// The stream of a resource that has to be there.
    static std::unique_ptr<GVZInputStream> openResource(GVZResource& resource);
    /// `resource` alone when there is one; otherwise the resources of these roles, role by role.
    std::vector<GVZResource*> resourcesToRead(GVZResource* resource, std::initializer_list<GVZString> roles);

    // What the typed sections do with the items of their descriptors. Each takes null.
    std::nullptr_t keepResource(std::unique_ptr<GVZResource> resource);
    std::nullptr_t keepProperty(std::unique_ptr<GVZProperty> property);
    /// Takes the label, its icon or the initial URI from the hidden property that carries it.
    void readHiddenProperty(const GVZProperty* property);

    /// Starts a descriptor's root element in the namespace of one of the Serialize flags, with its version. Returns
    /// the flags for its children.
    std::uint32_t startDescriptor(GVZXMLSerializer& serializer, std::uint32_t flags, const GVZString& root,
                                  std::uint32_t namespaceFlag);
    void writePlotOrder(GVZXMLSerializer& serializer) const;

    GVZString m_objectID;
    double m_version = 0;

private:
    /// Deletes the section's resource of the same href as each one that it builds, so that what a descriptor lists
    /// takes the place of what the manifest did.
    class ElementBuilder final : public GVZXMLElementBuilder
    {
    public:
        explicit ElementBuilder(GVZSection& section) noexcept : m_section(section) {}

        std::unique_ptr<GVZResource> buildResource(const char** attributes, GVZPackageReader* reader) override;
        std::unique_ptr<GVZFontResource> buildFontResource(const char** attributes, GVZPackageReader* reader) override;
        std::unique_ptr<GVZImageResource> buildImageResource(const char** attributes,
                                                             GVZPackageReader* reader) override;
        std::unique_ptr<GVZGraphicResource> buildGraphicResource(const char** attributes,
                                                                 GVZPackageReader* reader) override;

    private:
        template <class Resource>
        std::unique_ptr<Resource> makeRoomFor(std::unique_ptr<Resource> resource);

        GVZSection& m_section;
    };

    void addHiddenProperties(GVZXMLSerializer& serializer);

    GVZString m_type;
    GVZString m_name;
    GVZString m_title;
    GVZString m_label;
    GVZString m_labelIconResourceID;
    GVZResource* m_labelIconResource = nullptr;
    GVZString m_initialURI;
    /// Which of the three fields above a hidden property of the section stands for, because reading took the field
    /// from it or writing made it.
    std::uint8_t m_carriedFields = 0;
    /// Which of them reading took from a property of another category than the hidden one.
    std::uint8_t m_carriedElsewhere = 0;
    /// The prefixes and URIs that the descriptor declared when it was last read, its root's and then those of inner
    /// elements.
    NamespaceDeclarations::List m_readNamespaces;
    double m_plotOrder = -1;
    GVZSource m_source;
    GVZPackageReader* m_packageReader;
    GVZContentManager* m_contentManager = nullptr;
    std::unordered_map<GVZResource*, std::vector<GVZString>> m_resourceContentIDs;
    ElementBuilder m_elementBuilder{*this};
    tBehavior m_behavior;
    bool m_contentPresentationsRead = false;
};

} // namespace GVZToolkit
