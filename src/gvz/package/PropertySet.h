#pragma once

#include "gvz/package/utility/PropertyContainer.h"
#include "gvz/package/utility/RareFields.h"
#include "gvzcore/xml/XMLElement.h"

#include <cstdint>
#include <set>
#include <unordered_set>

namespace GVZToolkit {

class GVZContent;

/// A labelled group of properties whose sub-containers are property sets too, and whose searches look into them.
///
/// References among sets come from documents, so they may form cycles, long chains and diamonds: no search recurses,
/// and none descends into a set twice. A search that finds nothing gives null, never an empty iterator.
class GVZPropertySet : public GVZPropertyContainer, public GVZXMLBuildable
{
public:
    /// Which of a set's keys a search compares.
    enum class KeyKind : std::uint32_t
    {
        kID = 0,
        kSchemaID = 1,
        kSetID = 2,
    };

    /// The kind of the unresolved reference that holds the "refs" attribute.
    static constexpr int kPropertySetReferences = 0;

    using SetIterator = GVZIterator<GVZPropertySet*>;

    explicit GVZPropertySet(GVZString label = {});

    const GVZString& label() const noexcept { return m_keys.get().label; }
    const GVZString& schemaID() const noexcept { return m_keys.get().schemaID; }
    /// The "setId" attribute, which is not the id().
    const GVZString& setID() const noexcept { return m_keys.get().setID; }
    /// Searches stop at a closed set unless they are told to search closed sets.
    bool closed() const noexcept { return m_closed; }
    GVZContent* content() const noexcept { return m_content; }
    /// The set that took this one through addPropertySet(), or null.
    GVZPropertySet* parent() const noexcept { return m_parent; }

    /// Reaches the owned sets at any depth. Null changes nothing.
    void setContent(GVZContent* content);

    void parseAttributeList(const char** attributes, tUnresolvedList& unresolved) override;
    /// Reads nothing: a set needs a list for its references.
    void parseAttributeList(const char** /*attributes*/) override {}

    /// Both throw GVZInvalidArgumentException for a container that is no property set.
    void addPropertyContainer(std::unique_ptr<GVZPropertyContainer> container) override;
    void referencePropertyContainer(GVZPropertyContainer* container) override;
    /// Gives an id to this set and to the referenced ones where they have none.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    // The container's forms look at this set's own properties only.
    using GVZPropertyContainer::findProperty;
    using GVZPropertyContainer::getAllProperties;
    using GVZPropertyContainer::getProperties;
    /// A literal category would turn into `searchClosedSets`.
    void getAllProperties(const void*) = delete;

    virtual GVZProperty* findPropertyInSet(const GVZString& key, const GVZString& name, const GVZString& category,
                                           KeyKind keyKind) const;
    /// Searches this set, then its owned sets level by level, then its referenced sets level by level. A closed set
    /// is searched, but not the sets below it.
    virtual GVZProperty* findProperty(const GVZString& name, const GVZString& category, bool searchClosedSets) const;
    /// The nearest property of each name; a closed set is skipped whole.
    virtual std::unique_ptr<PropertyIterator> getProperties(const GVZString& category, bool searchClosedSets) const;
    virtual std::unique_ptr<PropertyIterator> getAllProperties(bool searchClosedSets) const;
    /// Searches below this set, closed sets included.
    virtual GVZPropertySet* findPropertySet(const GVZString& key, KeyKind keyKind) const;
    /// The sets below this one, level by level. A set is listed once for each set that names it.
    virtual std::unique_ptr<SetIterator> getPropertySets(bool searchClosedSets) const;

    virtual void addPropertySet(std::unique_ptr<GVZPropertySet> set);
    /// Makes a set, which this one owns.
    virtual GVZPropertySet* addPropertySet(const GVZString& label);
    /// `set` must outlive this set's use.
    virtual void referencePropertySet(GVZPropertySet* set);

    /// The owned sets at any depth, level by level.
    std::vector<GVZPropertySet*> ownedDescendants() const;

protected:
    using tVisitedSets = std::unordered_set<const GVZPropertySet*>;

    /// What a collection has met so far. One serves all the sets that a call starts from.
    struct tSeen
    {
        /// True the first time that it is asked about a category and name.
        bool isNew(const GVZProperty& property);

        std::set<std::pair<std::u16string_view, std::u16string_view>> properties; // pooled category and name
        tVisitedSets sets;
    };

    /// The sets in which a search has already looked in vain, by the kind of link that led there.
    struct tSearched
    {
        tVisitedSets owned;
        tVisitedSets referenced;
    };

    virtual void _serializeAttributes(GVZXMLSerializer& serializer);
    virtual void _collectProperties(std::vector<GVZProperty*>& out, tSeen& seen, const GVZString& category,
                                    bool searchClosedSets) const;
    virtual void _collectAllProperties(std::vector<GVZProperty*>& out, tSeen& seen, bool searchClosedSets) const;
    virtual void _collectPropertySets(std::vector<GVZPropertySet*>& out, tVisitedSets& visited,
                                      bool searchClosedSets) const;

    GVZProperty* _findProperty(const GVZString& name, const GVZString& category, bool searchClosedSets,
                               tSearched& searched) const;
    GVZPropertySet* _findPropertySet(const GVZString& key, KeyKind keyKind, tVisitedSets& visited) const;

    void setSchemaID(GVZString schemaID) { m_keys.set(&Keys::schemaID, std::move(schemaID)); }

private:
    /// Most sets are the properties of a content element, which has none of these, so they are kept apart.
    struct Keys
    {
        GVZString label;
        GVZString schemaID;
        GVZString setID;
    };

    bool hasKey(const GVZString& key, KeyKind keyKind) const;
    /// This set, then the sets whose properties it includes, nearest first and without those already visited.
    std::vector<const GVZPropertySet*> contributingSets(tVisitedSets& visited, bool searchClosedSets) const;

    GVZRareFields<Keys> m_keys;
    bool m_closed = false;
    GVZContent* m_content = nullptr;
    GVZPropertySet* m_parent = nullptr;
};

} // namespace GVZToolkit
