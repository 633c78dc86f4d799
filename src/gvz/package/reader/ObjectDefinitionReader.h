#pragma once

#include "gvz/package/DefinedObject.h"
#include "gvz/package/Property.h"
#include "gvz/package/XMLElementBuilder.h"
#include "gvzcore/xml/XMLCallback.h"

namespace GVZToolkit {

class GVZPackageReader;

/// Reads object definition documents, and hands each finished item to a provide operation: first the filter's, then
/// its own. The flags, the filter and the count of instances carry over from one document to the next.
///
/// provideObject() and provideInstance() return the item to pass on, or null when they have kept or dropped it. They
/// are never given null, and what the last one returns is deleted.
class GVZObjectDefinitionReader : public GVZXMLCallback
{
public:
    using tPropertyList = std::vector<std::unique_ptr<GVZProperty>>;

    static constexpr std::uint8_t kProvideVersion = 0x1;
    /// The shared sets, and the references to them.
    static constexpr std::uint8_t kProvideProperties = 0x2;
    static constexpr std::uint8_t kProvideObjects = 0x4;
    static constexpr std::uint8_t kProvideInstances = 0x8;
    static constexpr std::uint8_t kProvideAll = 0xFF;

    explicit GVZObjectDefinitionReader(GVZPackageReader* packageReader = nullptr,
                                       std::uint8_t providerFlags = kProvideAll) noexcept;

    GVZPackageReader* packageReader() const noexcept { return m_packageReader; }
    /// The filter is borrowed: it must outlive every later read.
    void setFilter(GVZObjectDefinitionReader* filter) noexcept { m_filter = filter; }
    GVZObjectDefinitionReader* filter() const noexcept { return m_filter; }

    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyStartDocument() override;

    virtual double provideVersion(double version);
    /// A shared set. Whoever wants its properties moves them out of the list; those left at the end are deleted.
    virtual void provideProperties(const GVZString& id, const std::vector<GVZString>& references,
                                   tPropertyList& properties);
    virtual std::unique_ptr<GVZDefinedObject> provideObject(std::unique_ptr<GVZDefinedObject> object);
    virtual std::unique_ptr<GVZDefinedObjectInstance>
    provideInstance(std::unique_ptr<GVZDefinedObjectInstance> instance);

private:
    enum class List
    {
        kNone,
        kProperties,
        kObjects,
        kInstances,
    };

    struct tSharedSet
    {
        GVZString id;
        std::vector<GVZString> references;
        tPropertyList properties;
    };

    bool wants(std::uint8_t flag) const noexcept { return !m_foreignDocument && (m_flags & flag); }
    GVZDefinedObject* openElement() const noexcept { return m_object ? m_object.get() : m_instance.get(); }

    void startRoot(std::string_view name, const char** attributes);
    void startList(std::string_view name, const char** attributes);
    void startItem(std::string_view name, const char** attributes);
    void _provideProperties();

    GVZPackageReader* m_packageReader;
    GVZXMLElementBuilder m_builder;
    GVZObjectDefinitionReader* m_filter = nullptr;
    std::uint8_t m_flags;
    std::uint32_t m_instanceCount = 0;

    std::uint32_t m_depth = 0;
    bool m_foreignDocument = false;
    List m_list = List::kNone;
    tSharedSet m_set;
    std::unique_ptr<GVZDefinedObject> m_object;
    std::unique_ptr<GVZDefinedObjectInstance> m_instance;
};

} // namespace GVZToolkit
