#pragma once

#include "gvz/package/Property.h"
#include "gvz/package/utility/PropertySlots.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GVZToolkit {

/// The properties of one package object, at most one for each category and name, with the sub-containers that it
/// owns or refers to. No search looks into those. It takes no lock: while nobody changes it, any thread may read it.
class GVZPropertyContainer : protected GVZOwner
{
public:
    using tList = std::vector<GVZPropertyContainer*>;
    /// Walks (name, property).
    using PropertyKVIterator = GVZKVIterator<GVZString, GVZProperty*>;
    using PropertyIterator = GVZIterator<GVZProperty*>;

    explicit GVZPropertyContainer(GVZString id = {}) noexcept;
    GVZPropertyContainer(const GVZPropertyContainer&) = delete;
    GVZPropertyContainer& operator=(const GVZPropertyContainer&) = delete;
    /// Deletes the properties that it owns, in order of category and name, and then the containers that it owns, in
    /// the order of addition and each as a whole before the next, however deeply those nest.
    ~GVZPropertyContainer() override;

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

    virtual const GVZString& id() const { return m_id; }

    virtual GVZProperty* findProperty(const GVZString& name, const GVZString& category = {}) const;
    /// The property of this name in each category that has one, in order of category. A large container sorts its
    /// names for the first search after a change, and each search after that costs what it finds.
    std::vector<GVZProperty*> findPropertiesNamed(std::u16string_view name) const;
    /// One category in order of name, or null if it never had a property; for the empty category, all properties in
    /// order of category and name. The iterator borrows the container, and survives the removal of properties.
    virtual std::unique_ptr<PropertyKVIterator> getProperties(const GVZString& category = {}) const;
    /// A snapshot, never null, of one category or of all, in the order in which the properties were added.
    virtual std::unique_ptr<PropertyIterator> getAllProperties(const GVZString& category = {}) const;
    std::size_t propertyCount() const noexcept { return m_propertyCount; }

    /// The container owns the result.
    virtual GVZProperty* addPropertyByValues(const GVZString& name, const GVZString& value,
                                             const GVZString& category = {}, const GVZString& type = {},
                                             const GVZString& units = {});
    /// Becomes the primary owner of the property or, without `own`, of a copy. One of the same category and name is
    /// replaced, and deleted if this container owns it. After a throw nothing has changed hands.
    virtual void addProperty(GVZProperty* property, bool own);
    GVZProperty* addProperty(std::unique_ptr<GVZProperty> property);
    /// Removes whatever is stored under the category and name of `property`. If this container owned that, it is
    /// deleted with `destroy`, and is the caller's without.
    virtual void removeProperty(GVZProperty* property, bool destroy);

    /// Null is a GVZNullPointerException.
    virtual void addPropertyContainer(std::unique_ptr<GVZPropertyContainer> container);
    /// Borrows `container`; null is ignored.
    virtual void referencePropertyContainer(GVZPropertyContainer* container);

    // Each of these appends to `out`; owned containers come before referenced ones.
    virtual void getOwnedPropertyContainers(tList& out) const;
    virtual void getReferencedPropertyContainers(tList& out) const;
    virtual void getAllPropertyContainers(tList& out) const;
    /// With `makeReferences` this container goes on referring to them.
    virtual void removeOwnedPropertyContainers(std::vector<std::unique_ptr<GVZPropertyContainer>>& out,
                                               bool makeReferences);
    virtual void removeReferencedPropertyContainers(tList& out);
    virtual void removeAllPropertyContainers(std::vector<MaybeOwned<GVZPropertyContainer>>& out);

    /// Copies the source's properties and refers to its sub-containers. With `takeOwned` those that it owns move
    /// here instead, and with `keepAsReferences` the source goes on referring to them.
    virtual void copyProperties(GVZPropertyContainer& source, bool takeOwned, bool keepAsReferences);

    virtual void setId(const GVZString& id) { m_id = id; }

    /// Writes the owned containers, and then a "Properties" element unless that would be empty. Containers without an
    /// id get one. A class that is also a GVZXMLSerializable overrides both operations of this name at once, so it
    /// writes its properties with a qualified call: GVZPropertyContainer::serializeXML(serializer, flags).
    virtual void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags);

    /// The container as a serializable: it writes the container alone, and holds the default namespace prefix.
    GVZXMLSerializable& getSerializable() noexcept { return m_serializer; }

    const std::vector<std::unique_ptr<GVZPropertyContainer>>& ownedContainers() const noexcept { return m_owned; }
    const tList& referencedContainers() const noexcept { return m_referenced; }

protected:
    /// Lists a property that stays someone else's, in place of the one with its category and name, as addProperty()
    /// does. The container does not register as an owner, and leaves the property alone when it is destroyed.
    void borrowProperty(GVZProperty& property);

    /// The prefix of the "Properties" element.
    GVZString elementPrefix(std::uint32_t flags) const;
    /// The "id" and the "refs" attribute. A container that lacks an id is given one, and keeps it.
    void serializeId(GVZXMLSerializer& serializer);
    void serializeReferences(GVZXMLSerializer& serializer) const;
    /// A "Property" element for each property, in the order in which they were added.
    void serializeEachProperty(GVZXMLSerializer& serializer, std::uint32_t flags) const;

private:
    class _Serializer final : public GVZXMLSerializable
    {
    public:
        explicit _Serializer(GVZPropertyContainer& container) noexcept : m_container(container) {}
        void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
        using GVZXMLSerializable::prefixIn;

    private:
        GVZPropertyContainer& m_container;
    };

    using Slot = GVZPropertySlots::Slot;
    using Position = GVZPropertySlots::Position;
    class IndexIterator;

    /// Deletes what it owns and leaves the rest, as a destructor does.
    void releaseProperties() noexcept;
    void giveId(GVZXMLSerializer& serializer);
    void fill(Position position, GVZProperty& property, bool borrowed) noexcept;
    void vacate(Slot& slot) noexcept;
    void release(Position position) noexcept;
    std::vector<GVZProperty*> inOrderOfAddition(const GVZString& category) const;

    GVZPropertySlots m_slots;
    std::size_t m_propertyCount = 0;
    std::uint64_t m_nextSequence = 0;
    std::vector<std::unique_ptr<GVZPropertyContainer>> m_owned;
    tList m_referenced;
    _Serializer m_serializer{*this};
    GVZString m_id;
};

} // namespace GVZToolkit
