#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/xml/XMLElement.h"

namespace GVZToolkit {

class OPCPart;

/// A typed link from a package or a part to a part. One that was read from a document knows its target only as text.
class OPCRelationship : public GVZXMLBuildable
{
public:
    enum class TargetMode : std::int32_t
    {
        Internal = 0,
        External = 1,
    };

    OPCRelationship() = default;
    /// Borrows `target`, which must outlive the relationship's use.
    OPCRelationship(OPCPart* target, GVZString type, TargetMode mode) noexcept;

    using GVZXMLBuildable::parseAttributeList;
    void parseAttributeList(const char** list) override;
    /// A relationship without an id gets one, and keeps it.
    virtual void serializeXML(GVZXMLSerializer& serializer);

    OPCPart* target() const noexcept { return m_target; }
    /// The target part's URI or, without such a part, the text as it was read; a relative one is not resolved.
    GVZString targetURI() const;
    /// The name of the part that an internal target stands for, seen from the part whose URI is `source` ("/" for the
    /// package itself): a relative target starts from the folder of `source`, and "." and ".." segments are resolved,
    /// so that the result begins with "/". An external or empty target, or one with a scheme or an authority, is
    /// targetURI() as it is.
    GVZString targetPartName(const GVZString& source) const;
    const GVZString& type() const noexcept { return m_type; }
    TargetMode targetMode() const noexcept { return m_targetMode; }
    const GVZString& id() const noexcept { return m_id; }

    /// The same link, for another source and therefore without the id.
    std::unique_ptr<OPCRelationship> copyWithoutID() const;

private:
    OPCPart* m_target = nullptr;
    GVZString m_type;
    TargetMode m_targetMode = TargetMode::Internal;
    GVZString m_targetURI;
    GVZString m_id;
};

} // namespace GVZToolkit
