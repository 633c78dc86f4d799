#pragma once

#include "gvz/package/XML.h"

namespace GVZToolkit {

class GVZResource;

/// A typed link from one resource to another.
class GVZResourceRelationship : public GVZXMLBuildable
{
public:
    GVZResourceRelationship() = default;
    /// Borrows `target`.
    GVZResourceRelationship(const GVZResource* target, GVZString type) : m_target(target), m_type(std::move(type)) {}

    /// The object id that was read, else the target's. Having neither is a GVZInvalidArgumentException.
    const GVZString& resourceID() const;
    /// The object id that was read, which may be empty.
    const GVZString& objectID() const noexcept { return m_objectID; }
    const GVZString& type() const noexcept { return m_type; }

    void parseAttributeList(const char** list) override;

private:
    const GVZResource* m_target = nullptr;
    GVZString m_objectID;
    GVZString m_type;
};

} // namespace GVZToolkit
