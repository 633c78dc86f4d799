#pragma once

#include "gvz/package/XML.h"
#include "gvzcore/Owner.h"
#include "gvzcore/paging/Proxy.h"

#include <memory>
#include <vector>

namespace GVZToolkit {

/// One named value of a package object, identified in its container by category and name.
///
/// A package may hold millions, so the texts are pooled and the rest is paged: any operation but owner(),
/// removeOwner() and the destructor may throw what paging throws, and has then changed nothing. Those three work while
/// the store fails. Any number of threads may read a property, while others work on other properties.
class GVZProperty : public GVZXMLBuildable, public GVZXMLSerializable, public IGVZOwnable
{
public:
    struct tPropertyContent;
    class tPropertyArchive;

    GVZProperty();
    GVZProperty(const GVZString& name, const GVZString& value, const GVZString& category = {},
                const GVZString& type = {}, const GVZString& units = {});
    /// The copy has the texts and the extra attributes, and no owners.
    GVZProperty(const GVZProperty& other);
    GVZProperty& operator=(const GVZProperty&) = delete;
    /// Tells every further owner, whatever the store does.
    ~GVZProperty() override;

    // The texts live as long as the process.
    const GVZString& name() const;
    const GVZString& category() const;
    const GVZString& type() const;
    const GVZString& units() const;
    const GVZString& value() const;

    /// Adds an attribute that is written back under the namespace's prefix. An empty name or value is a
    /// GVZInvalidArgumentException.
    void addXMLAttribute(const GVZXMLNamespace& xmlNamespace, const GVZString& name, const GVZString& value);

    /// Whatever is not one of the five texts becomes an extra attribute, under the prefix "unknown" if it has none.
    /// Not for a property that a container holds.
    void parseAttributeList(const char** list) override;
    /// Always a whole element. Of extra attributes with one qualified name, only the first is written.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    void own(GVZOwner& owner) override;
    bool disown(GVZOwner& owner, bool forget) override;
    GVZOwner* owner() const override { return m_primaryOwner; }
    void addOwner(GVZOwner& owner) override;
    bool removeOwner(GVZOwner& owner) override;
    /// Whether it has further owners, who would hear of its deletion. Works while the store fails.
    bool isWatched() const noexcept { return m_furtherOwners != nullptr; }

private:
    /// In order of address, without the primary owner.
    using Owners = std::vector<GVZOwner*>;

    Owners furtherOwners() const;
    /// What m_furtherOwners keeps of `further`: null for none.
    static std::unique_ptr<Owners> keptCopy(const Owners& further);
    /// `kept` is keptCopy(further).
    void setOwners(GVZOwner* primary, Owners further, std::unique_ptr<Owners> kept);
    void notifyPrimaryOwnerOfChange();
    void notifyOwnersOfDeletion() noexcept;

    GVZProxy<tPropertyContent, tPropertyArchive> m_content;
    // The owners are also kept out of the store, which holds them for its record only, so that telling them and
    // tearing down a model need nothing of it. Few properties have further owners, so their list is kept behind a
    // pointer, which takes one word of every property where a list would take three.
    GVZOwner* m_primaryOwner = nullptr;
    std::unique_ptr<Owners> m_furtherOwners;
};

} // namespace GVZToolkit
