#pragma once

#include "gvz/package/XML.h"

#include <memory>
#include <vector>

namespace GVZToolkit {

class GVZModelScene;

/// What every change of a model scene is beside an opcode handler: an XML element with attributes of its author's own.
class GVZModelSceneChangeHandler : public GVZXMLSerializable
{
public:
    struct UserAttribute
    {
        GVZString name;
        GVZString value;
        /// With its colon.
        GVZString namespacePrefix;
    };

    GVZModelSceneChangeHandler() = default;
    /// A copy has no user attributes, and belongs to no scene.
    GVZModelSceneChangeHandler(const GVZModelSceneChangeHandler&) noexcept : GVZXMLSerializable() {}
    GVZModelSceneChangeHandler& operator=(const GVZModelSceneChangeHandler&) = delete;

    /// Writes "UserAttributes", when there are any. Of several with one name only the first is written.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    /// A copy, or null when there is no memory for one.
    virtual std::unique_ptr<GVZModelSceneChangeHandler> clone() const = 0;
    /// Whether the change concerns one instance, as opposed to the whole scene.
    virtual bool appliesToInstance() const = 0;

    /// Throws GVZInvalidArgumentException when any of the three is empty.
    virtual void addUserAttribute(const GVZString& name, const GVZString& value, const GVZString& namespacePrefix);
    /// In the order of adding. The attributes live as long as the change.
    virtual std::unique_ptr<GVZIterator<UserAttribute*>> getUserAttributes() const;

    /// Whether a scene has taken the change over.
    bool recorded() const noexcept { return m_recorded; }

protected:
    /// Ends the change's element, whose last child are the user attributes.
    void endElement(GVZXMLSerializer& serializer, std::uint32_t flags);

private:
    friend class GVZModelScene;

    std::vector<std::unique_ptr<UserAttribute>> m_userAttributes;
    bool m_recorded = false;
};

inline constexpr char16_t kHandlerAllocationFailed[] = u"Failed to allocate handler";

} // namespace GVZToolkit
