#pragma once

#include "gvz/package/utility/AddedNamespaces.h"
#include "gvz/presentation/ContentPresentationReferenceNode.h"
#include "gvz/presentation/ModelScene.h"

#include <optional>

namespace GVZToolkit {

/// The node of a 3D model view: a reference node that records the changes of its own scene.
///
/// Changes of an instance stand inside an open one, and those of the whole scene outside. A change of the whole scene
/// therefore closes the open instance, which the next change of an instance opens again, unless an instance has been
/// opened or closed explicitly meanwhile.
class GVZContentPresentationModelViewNode : public GVZContentPresentationReferenceNode, public GVZModelScene
{
public:
    using GVZContentPresentationReferenceNode::GVZContentPresentationReferenceNode;

    /// Replays the changes into `target`, between its open() and close(). It gets copies, without user attributes.
    virtual void getModelSceneChanges(GVZModelScene& target) const;
    /// Read, written and merged without being interpreted.
    virtual std::uint32_t resetFlags() const { return m_resetFlags; }
    /// Closes the open instance, appends copies of the changes of `other`, and adds its reset flags.
    virtual void insertSceneChanges(const GVZContentPresentationModelViewNode& other);
    virtual void setResetFlags(std::uint32_t flags) { m_resetFlags = flags; }

    /// Records a change and takes it over; one that is recorded already is left alone. What is no change of a scene
    /// (GVZTypeMismatchException) or lacks an instance to apply to (GVZIllegalStateException) stays with the caller.
    void notify(BBaseOpcodeHandler* handler, std::uint64_t argument) override;
    void close() override;

    /// Besides the reference node's attributes, reads "resetFlags" and declares the namespaces that the element
    /// declares, so that they are written again with the user attributes that use them.
    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
    /// Declares a namespace on the element; the prefix comes without its colon. Throws GVZUnexpectedException for one
    /// that is taken.
    const GVZXMLNamespace* addNamespace(const GVZString& prefix, const GVZString& uri) override
    {
        return &m_namespaces.add(prefix, uri);
    }
    /// Whether addNamespace() has declared the prefix, which comes without its colon.
    bool declaresNamespace(const GVZString& prefix) const { return m_namespaces.contains(prefix); }
    /// Whether addNamespace() has declared the prefix, which comes without its colon, for this very URI.
    bool declaresNamespace(const GVZString& prefix, const GVZString& uri) const
    {
        return m_namespaces.contains(prefix, uri);
    }
    /// The prefix that an attribute of a start tag declares, without its colon; empty for any other attribute.
    static std::string_view declaredPrefix(std::string_view attribute) noexcept
    {
        constexpr std::string_view kDeclaration = "xmlns:";
        return attribute.starts_with(kDeclaration) ? attribute.substr(kDeclaration.size()) : std::string_view();
    }

private:
    void _preProcessHandler(const GVZModelSceneChangeHandler& change);

    AddedNamespaces m_namespaces;
    std::uint32_t m_resetFlags = 0;
    std::optional<GVZString> m_instanceToReopen;
};

} // namespace GVZToolkit
