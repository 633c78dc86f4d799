#pragma once

#include "gvzcore/ansi/String.h"

#include <cstdint>
#include <vector>

// The bases of the objects that stand for XML elements.
namespace GVZCore {

class GVZXMLSerializer;

/// A namespace declaration.
class GVZXMLNamespaceBase
{
public:
    /// Throws GVZInvalidArgumentException when either text is empty.
    GVZXMLNamespaceBase(GVZString prefix, GVZString uri);
    virtual ~GVZXMLNamespaceBase() = default;

    virtual const GVZString& prefix() const { return m_prefix; }
    virtual const GVZString& uri() const { return m_uri; }

private:
    GVZString m_prefix;
    GVZString m_uri;
};

/// An object that writes itself as XML, in the form that `flags` select.
class GVZXMLSerializableBase
{
public:
    virtual ~GVZXMLSerializableBase() = default;

    virtual void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) = 0;
    /// The prefix of the element's name.
    virtual GVZString namespaceXML(std::uint32_t flags) const = 0;
    virtual void setDefaultNamespace(const GVZString& prefix);
    /// Only the root of a document takes further namespaces, and returns the one it keeps; the others throw
    /// GVZNotImplementedException.
    virtual const GVZXMLNamespaceBase* addNamespace(const GVZString& prefix, const GVZString& uri);

protected:
    const GVZString& defaultNamespace() const;

private:
    const GVZString* m_defaultNamespace = nullptr; // pooled: millions of properties carry this field and never set it
};

/// An object that is filled from the attribute list of its start tag.
class GVZXMLBuildable
{
public:
    /// Ids that an attribute names, to be resolved when the whole document has been read.
    struct tUnresolvedReference
    {
        int kind;
        GVZString text;
    };
    using tUnresolvedList = std::vector<tUnresolvedReference>;

    virtual ~GVZXMLBuildable() = default;

    virtual void parseAttributeList(const char** /*attributes*/, tUnresolvedList& /*unresolved*/) {}
    virtual void parseAttributeList(const char** attributes) = 0;
};

} // namespace GVZCore
