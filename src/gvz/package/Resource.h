#pragma once

#include "gvz/package/ResourceRelationship.h"
#include "gvz/package/Role.h"
#include "gvz/package/utility/PropertyContainer.h"
#include "gvz/package/utility/RareFields.h"
#include "gvzcore/io/Stream.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace GVZToolkit {

class GVZPackageReader;

/// One named stream of bytes in a package, with what the package says about it. Used by one thread at a time.
///
/// A container finds a resource by the role, MIME type and object id that it had when it was added; only a change
/// of href is followed.
class GVZResource : public GVZXMLBuildable, public GVZXMLSerializable, public GVZPropertyContainer, public GVZOwnable
{
public:
    /// Hears of every change of a resource's href. It removes itself before it is destroyed.
    class NotificationSink
    {
    public:
        virtual ~NotificationSink() = default;
        virtual void notifyResourceHRefChanging(GVZResource* resource) = 0;
        virtual void notifyResourceHRefChanged(GVZResource* resource) = 0;
    };

    using Relationships = std::vector<std::unique_ptr<GVZResourceRelationship>>;

    /// Borrows the reader, from which the bytes come.
    explicit GVZResource(GVZPackageReader* packageReader = nullptr) noexcept;
    ~GVZResource() override;

    void parseAttributeList(const char** list) override;

    /// False, and nothing happens, when the id is there already.
    virtual bool addContentID(const GVZString& id);
    virtual void setObjectID(const GVZString& id) { m_objectID = id; }
    virtual void setInternalID(const GVZString& id) { m_rarities.set(&Rarities::internalID, id); }

    /// Names the entry under which the resource is written: the section's name, a backslash, `objectID` and the MIME
    /// type's extension. A fixed href prevents that. A resource without an object id takes this one.
    virtual void assignPublishedHRef(const GVZString& sectionName, const GVZString& objectID);
    virtual void setFixedHRef(const GVZString& name) { m_rarities.set(&Rarities::fixedHRef, name); }
    virtual const GVZString& fixedHRef() const { return m_rarities.get().fixedHRef; }

    /// A new, independent stream of the plain bytes, which must not outlive the package reader; null without a
    /// reader, or when that yields none. A wrong password shows only on reading.
    virtual std::unique_ptr<GVZInputStream> getInputStream(bool cache = false);

    /// Writes the entry of a manifest or, for any role but "descriptor", the element of a section descriptor. The
    /// latter first determines a size that is not known. With Serialize::kElementOpen it adds the attributes only.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    /// The role and the MIME type are pooled: each text stays as it is, where it is, for as long as the library is
    /// loaded, whatever becomes of the resource.
    const GVZString& role() const noexcept { return *m_role; }
    /// Without the "-p" that marks an encrypted resource.
    const GVZString& mime() const noexcept { return *m_mime; }
    const GVZString& href() const noexcept { return m_href; }
    const GVZString& publishedHRef() const noexcept { return m_rarities.get().publishedHRef; }
    const GVZString& title() const noexcept { return m_rarities.get().title; }
    const GVZString& objectID() const noexcept { return m_objectID; }
    const GVZString& parentObjectID() const noexcept { return m_rarities.get().parentObjectID; }
    const GVZString& internalID() const noexcept { return m_rarities.get().internalID; }
    /// The number of plain bytes that the package claims; 0 when it has not been determined.
    std::uint64_t size() const noexcept { return m_size; }
    bool encrypted() const noexcept { return m_encrypted; }
    const std::vector<GVZString>& contentIDs() const noexcept { return m_rarities.get().contentIDs; }
    const Relationships& relationships() const noexcept { return m_rarities.get().relationships; }
    GVZPackageReader* packageReader() const noexcept { return m_packageReader; }

    void setRole(const GVZString& role) { m_role = pooled(role); }
    void setMIME(const GVZString& mime) { m_mime = pooled(mime); }
    void setTitle(GVZString title) { m_rarities.set(&Rarities::title, std::move(title)); }
    void setParentObjectID(GVZString id) { m_rarities.set(&Rarities::parentObjectID, std::move(id)); }
    void setSize(std::uint64_t size) noexcept { m_size = size; }
    /// Tells every sink before and after.
    void setHRef(GVZString href);

    /// False when the id was not there.
    bool removeContentID(GVZString id);
    /// Null is a GVZInvalidArgumentException.
    void addRelationship(std::unique_ptr<GVZResourceRelationship> relationship);

    /// Borrows the sink. Null, and one that is there already, are ignored.
    void addNotificationSink(NotificationSink* sink);
    void removeNotificationSink(NotificationSink* sink) noexcept;

protected:
    // The pieces from which a derived class writes its element of a section descriptor.

    /// The attributes of a plain resource; none for the role "descriptor".
    void serializeResourceAttributes(GVZXMLSerializer& serializer);
    void serializeProperties(GVZXMLSerializer& serializer, std::uint32_t flags);
    void serializeRelationships(GVZXMLSerializer& serializer, std::uint32_t flags) const;

private:
    /// What few resources have. It is kept apart, so that the others don't carry it.
    struct Rarities
    {
        GVZString publishedHRef;
        GVZString fixedHRef;
        GVZString title;
        GVZString internalID;
        GVZString parentObjectID;
        std::vector<GVZString> contentIDs;
        Relationships relationships;
        /// The sinks after the first, in the order of addition.
        std::vector<NotificationSink*> laterSinks;
    };

    static const GVZString* pooled(const GVZString& text);
    /// A sink may add or remove sinks on hearing: those that were there are told, unless they have left meanwhile.
    template <class Action>
    void forEachSink(const Action& action)
    {
        // Only a resource with later sinks has room for them, and that room lasts.
        const std::vector<NotificationSink*>& later = m_rarities.get().laterSinks;
        if (later.empty()) {
            if (m_firstSink)
                action(*m_firstSink);
            return;
        }
        std::vector<NotificationSink*> sinks{m_firstSink};
        sinks.insert(sinks.end(), later.begin(), later.end());
        for (NotificationSink* sink : sinks) {
            if (sink == m_firstSink || std::ranges::find(later, sink) != later.end())
                action(*sink);
        }
    }

    void serializeLocation(GVZXMLSerializer& serializer) const;
    std::uint64_t measure();

    GVZPackageReader* m_packageReader;
    std::uint64_t m_size = 0;
    bool m_encrypted = false;
    const GVZString* m_role;
    const GVZString* m_mime;
    GVZString m_href;
    GVZString m_objectID;
    // Borrowed, in the order of addition. Most resources have one sink, their container, which needs no room of its
    // own; the others go among the rarities.
    NotificationSink* m_firstSink = nullptr;
    GVZRareFields<Rarities> m_rarities;
};

} // namespace GVZToolkit
