#pragma once

#include "gvzapp/Message.h"
#include "gvzcore/io/Stream.h"

// The messages between a document and its sections. None owns what it points to.

namespace GVZToolkit {
class GVZManifest;
class GVZResource;
class GVZSection;
class GVZSectionDescriptorReader;
} // namespace GVZToolkit

namespace GVZApplicationFramework {

class GVZAppSection;

GVZ_APP_DERIVED_MESSAGE(GVZAppDocumentReadyMessage, GVZAppMessage);
GVZ_APP_DERIVED_MESSAGE(GVZAppManifestAvailableMessage, GVZAppMessage);

/// The sections keep the manifest, so it must live for as long as they receive messages.
struct GVZAppManifestReadyMessage : GVZAppMessage
{
    GVZ_APP_MESSAGE(GVZAppManifestReadyMessage);
    explicit GVZAppManifestReadyMessage(GVZToolkit::GVZManifest* packageManifest) : manifest(packageManifest) {}

    GVZToolkit::GVZManifest* manifest;
};

/// The package has a resource for `section`, which counts it.
struct GVZAppResourceFoundMessage : GVZAppMessage
{
    GVZ_APP_MESSAGE(GVZAppResourceFoundMessage);
    using Response = GVZAppResponse<GVZAppResourceFoundMessage>;

    GVZAppResourceFoundMessage(GVZToolkit::GVZSection* owner, GVZString href) : section(owner), name(std::move(href)) {}

    GVZToolkit::GVZSection* section;
    GVZString name; ///< The resource's href.
};

/// The bytes of a resource of `section` can be read.
struct GVZAppResourceAvailableMessage : GVZAppMessage
{
    GVZ_APP_MESSAGE(GVZAppResourceAvailableMessage);

    class Response : public GVZAppResponse<GVZAppResourceAvailableMessage>
    {
    public:
        /// Whether the section knows a resource of that name.
        virtual bool getResourceFound() const { return m_resourceFound; }
        virtual void setResourceFound(bool found) { m_resourceFound = found; }

    private:
        bool m_resourceFound = false;
    };

    /// Opens a new stream of the named resource on each call, or gives null when there is no such resource.
    using StreamProvider = std::unique_ptr<GVZInputStream> (*)(void* context, const GVZString& name);

    GVZAppResourceAvailableMessage(GVZToolkit::GVZSection* owner, GVZString href, StreamProvider provider = nullptr,
                                   void* providerContext = nullptr)
        : section(owner), name(std::move(href)), streamProvider(provider), context(providerContext)
    {}

    GVZToolkit::GVZSection* section;
    GVZString name;                ///< The resource's href.
    StreamProvider streamProvider; ///< May be null.
    void* context;                 ///< Handed back to the provider.
};

/// From a section to its document: `resource` can be used.
struct GVZAppResourceReadyMessage : GVZAppMessage
{
    GVZ_APP_MESSAGE(GVZAppResourceReadyMessage);
    using Response = GVZAppResponse<GVZAppResourceReadyMessage>;

    GVZAppResourceReadyMessage(GVZToolkit::GVZSection* owner, GVZToolkit::GVZResource* ready)
        : section(owner), resource(ready)
    {}

    GVZToolkit::GVZSection* section;
    GVZToolkit::GVZResource* resource;
};

/// From a section to its document, before it reads its descriptor. A refusal keeps it from reading.
struct GVZAppSectionDescriptorAvailableMessage : GVZAppMessage
{
    GVZ_APP_MESSAGE(GVZAppSectionDescriptorAvailableMessage);

    class Response : public GVZAppResponse<GVZAppSectionDescriptorAvailableMessage>
    {
    public:
        explicit Response(GVZToolkit::GVZSectionDescriptorReader* filter = nullptr) : m_filter(filter) {}

        /// The reader that is to see the descriptor's items first, or null. It stays the host's, and must outlive the
        /// reading.
        virtual GVZToolkit::GVZSectionDescriptorReader* getDescriptorFilter() const { return m_filter; }

    private:
        GVZToolkit::GVZSectionDescriptorReader* m_filter;
    };

    GVZAppSectionDescriptorAvailableMessage(GVZToolkit::GVZSection* owner, GVZToolkit::GVZResource* descriptor)
        : section(owner), resource(descriptor)
    {}

    GVZToolkit::GVZSection* section;
    GVZToolkit::GVZResource* resource; ///< Null when the descriptor was recognised in a bare stream.
};

/// From a section to its own dispatcher: all its resources are there. May come more than once.
struct GVZAppSectionReadyMessage : GVZAppMessage
{
    GVZ_APP_MESSAGE(GVZAppSectionReadyMessage);
    using Response = GVZAppResponse<GVZAppSectionReadyMessage>;

    explicit GVZAppSectionReadyMessage(GVZAppSection* ready) : section(ready) {}

    GVZAppSection* section;
};

// What the relays make of these for a sheet, and for the sheets' global section.

GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnResourceFoundMessage, GVZAppResourceFoundMessage);
GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnResourceReadyMessage, GVZAppResourceReadyMessage);
GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnResourceAvailableMessage, GVZAppResourceAvailableMessage);
GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnSectionReadyMessage, GVZAppSectionReadyMessage);
GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnSectionDescriptorAvailableMessage, GVZAppSectionDescriptorAvailableMessage);

GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnGlobalResourceFoundMessage, GVZAppResourceFoundMessage);
GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnGlobalResourceReadyMessage, GVZAppResourceReadyMessage);
GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnGlobalResourceAvailableMessage, GVZAppResourceAvailableMessage);
GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnGlobalSectionReadyMessage, GVZAppSectionReadyMessage);
GVZ_APP_DERIVED_MESSAGE(GVZAppEVarnGlobalSectionDescriptorAvailableMessage, GVZAppSectionDescriptorAvailableMessage);

} // namespace GVZApplicationFramework
