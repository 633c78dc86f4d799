#pragma once

#include "gvz/package/XML.h"
#include "gvzcore/Owner.h"
#include "gvzcore/SkipList.h"
#include "gvzcore/win32/UUID.h"

namespace GVZToolkit {

class GVZContent;
class GVZPackageReader;

/// Holds the contents of one package by id. The first is the primary content; when that is deleted, there is none
/// until a content is added to an empty manager. The manager deletes the contents that nobody else has taken over.
class GVZContentManager : private GVZOwner, public GVZOwnable, public GVZXMLSerializable
{
public:
    /// Borrows the package reader; null is for a package that is being built.
    explicit GVZContentManager(GVZPackageReader* packageReader = nullptr);
    GVZContentManager(const GVZContentManager&) = delete;
    GVZContentManager& operator=(const GVZContentManager&) = delete;
    ~GVZContentManager() override;

    /// The content with this id, or null. The empty id asks for the primary content, which is made when there is
    /// neither a content nor a package reader; GVZUnexpectedException when there are contents and none is primary.
    GVZContent* getContent(const GVZString& id = {});
    /// Makes a content, unless there is one with this id. Without a package reader an empty id is generated.
    GVZContent* addContent(const GVZString& id = {}, GVZPackageReader* packageReader = nullptr);
    /// Returns the content that has this one's id from now on: when the id is taken, `content` is deleted.
    GVZContent* insertContent(std::unique_ptr<GVZContent> content);

    /// In id order.
    const GVZStringKeySkipList<GVZContent*>& contents() const noexcept { return m_contents; }
    GVZUUID& getIDProvider() noexcept { return m_idProvider; }

    /// Writes the manifest's "Contents", with the primary content first.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    friend class GVZContent; // hands itself back to this owner

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

    GVZContent* m_primaryContent = nullptr;
    GVZStringKeySkipList<GVZContent*> m_contents;
    GVZUUID m_idProvider;
    GVZPackageReader* m_packageReader;
};

} // namespace GVZToolkit
