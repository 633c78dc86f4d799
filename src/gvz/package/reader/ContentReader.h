#pragma once

#include "gvz/package/Attributes.h"
#include "gvz/package/Group.h"
#include "gvz/package/Object.h"
#include "gvz/package/XMLElementBuilder.h"
#include "gvzcore/xml/XMLCallback.h"

namespace GVZToolkit {

/// Reads a content document, and hands each finished item to a provide operation: first the filter's, then its own.
///
/// A provide operation returns the item to pass on, which may be another one, or null when it has kept or dropped it.
/// It is never given null, and what the last one returns is deleted. The unresolved list lives only for the call.
class GVZContentReader : public GVZXMLCallback
{
public:
    using tUnresolvedList = GVZXMLBuildable::tUnresolvedList;

    static constexpr std::uint32_t kProvideClasses = 0x1;
    static constexpr std::uint32_t kProvideFeatures = 0x2;
    static constexpr std::uint32_t kProvideEntities = 0x4;
    static constexpr std::uint32_t kProvideObjects = 0x8;
    static constexpr std::uint32_t kProvideGroups = 0x10;
    static constexpr std::uint32_t kProvideSharedProperties = 0x20;
    static constexpr std::uint32_t kProvideVersion = 0x100;
    static constexpr std::uint32_t kProvideAll = 0xFFF;

    /// Objects and property sets nested deeper than this are a GVZOverflowException, since writing them recurses.
    static constexpr std::size_t kMaxNesting = 1000;

    /// The filter is borrowed. It and the flags hold for one document: when its root closes they are back at null and
    /// kProvideAll.
    void setFilter(GVZContentReader* filter) noexcept { m_filter = filter; }
    GVZContentReader* filter() const noexcept { return m_filter; }
    void setProviderFlags(std::uint32_t flags) noexcept { m_flags = flags; }
    std::uint32_t providerFlags() const noexcept { return m_flags; }
    /// The prefixes and URIs that the document read last declares: those of its root, then each prefix that an inner
    /// element declares first, in the order of the document; empty for a root that is not "Content".
    const NamespaceDeclarations::List& declaredNamespaces() const noexcept { return m_declaredNamespaces.list(); }

    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyStartDocument() override;

    virtual const char* provideVersion(const char* version) { return version; }
    virtual std::unique_ptr<GVZClass> provideClass(std::unique_ptr<GVZClass> item, const tUnresolvedList&)
    {
        return item;
    }
    virtual std::unique_ptr<GVZFeature> provideFeature(std::unique_ptr<GVZFeature> item, const tUnresolvedList&)
    {
        return item;
    }
    virtual std::unique_ptr<GVZEntity> provideEntity(std::unique_ptr<GVZEntity> item, const tUnresolvedList&)
    {
        return item;
    }
    virtual std::unique_ptr<GVZObject> provideObject(std::unique_ptr<GVZObject> item, const tUnresolvedList&)
    {
        return item;
    }
    virtual std::unique_ptr<GVZGroup> provideGroup(std::unique_ptr<GVZGroup> item, const tUnresolvedList&)
    {
        return item;
    }
    virtual std::unique_ptr<GVZPropertySet> provideSharedProperty(std::unique_ptr<GVZPropertySet> set,
                                                                  const tUnresolvedList&)
    {
        return set;
    }
    /// The parent and the owner are still being read, and are provided later. The parent may be null.
    virtual std::unique_ptr<GVZObject> provideChildObject(std::unique_ptr<GVZObject> child, GVZObject* /*parent*/,
                                                          const tUnresolvedList&)
    {
        return child;
    }
    virtual std::unique_ptr<GVZPropertySet> providePropertySet(std::unique_ptr<GVZPropertySet> set,
                                                               GVZPropertyContainer& /*owner*/, const tUnresolvedList&)
    {
        return set;
    }

    // Called when the list of that name closes, and resolvePropertySets() when the root does.
    virtual void resolveClasses(const char* /*name*/) {}
    virtual void resolveFeatures(const char* /*name*/) {}
    virtual void resolveEntities(const char* /*name*/) {}
    virtual void resolveObjects(const char* /*name*/) {}
    virtual void resolveGroups(const char* /*name*/) {}
    virtual void resolvePropertySets(const char* /*name*/) {}

private:
    /// An element whose end tag has not come yet.
    template <class Element>
    struct tOpen
    {
        std::unique_ptr<Element> element;
        tUnresolvedList unresolved;
    };
    struct tList;

    void startRoot(std::string_view name, const char** attributes);
    void startList(std::string_view name);
    void startNested(std::string_view name, const char** attributes);
    void endRoot(const char* name);
    bool isChildObject(std::string_view name) const noexcept;

    template <auto Build>
    void open(const char** attributes);
    template <class Element>
    tOpen<Element> close(const char16_t* messageWhenEmpty,
                         const std::source_location& where = std::source_location::current());
    template <class Element>
    void provideItem(std::unique_ptr<Element> (GVZContentReader::*provide)(std::unique_ptr<Element>,
                                                                           const tUnresolvedList&),
                     const std::source_location& where = std::source_location::current());

    void _provideClass();
    void _provideFeature();
    void _provideEntity();
    void _provideObject();
    void _provideGroup();
    void _provideSharedProperty();
    void _provideChildObject();
    void _providePropertySet();

    GVZXMLElementBuilder m_builder;
    GVZContentReader* m_filter = nullptr;
    std::uint32_t m_flags = kProvideAll;

    std::uint32_t m_depth = 0;
    bool m_foreignDocument = false;
    const tList* m_list = nullptr; // null outside the lists that are asked for
    std::vector<tOpen<GVZPropertySet>> m_open;
    NamespaceDeclarations m_declaredNamespaces;
};

} // namespace GVZToolkit
