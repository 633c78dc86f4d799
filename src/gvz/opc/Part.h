#pragma once

#include "gvz/opc/RelationshipSource.h"
#include "gvzcore/Owner.h"

namespace GVZToolkit {

/// One named stream of an OPC package, with its relationships. Deleting a part tells its further owners.
class OPCPart : public OPCRelationshipSource, public GVZOwnable
{
public:
    OPCPart();
    ~OPCPart() override;

    virtual void setPath(const GVZString& path) { m_path = path; }
    /// Throws GVZUnexpectedException, and keeps the old name, for one that begins with "/" or "..".
    virtual void setName(const GVZString& name);
    virtual const GVZString& path() const { return m_path; }
    virtual const GVZString& name() const { return m_name; }

    /// The path joined with the name. Both of these throw GVZUnexpectedException for a part without a name.
    virtual GVZString uri() const;
    /// Where the part's relationships are kept: "/a/_rels/b.rels" for "/a/b".
    virtual GVZString relationshipUri() const;

    /// The attached stream, on loan, or null. A part that makes its content gives a stream that the result owns.
    virtual MaybeOwned<GVZInputStream> getInputStream();
    virtual std::unique_ptr<GVZInputStream> getRelationshipsInputStream();
    /// Throws GVZUnexpectedException when the part has relationships already.
    virtual void loadRelationships(GVZInputStream& stream);
    /// Replaces the attached stream. A size of 0 stands for what the stream has available.
    virtual void setInputStream(MaybeOwned<GVZInputStream> stream, std::size_t size = 0);

    std::size_t streamSize() const noexcept { return m_streamSize; }

protected:
    /// For a part with a fixed place in the package.
    OPCPart(GVZString path, GVZString name);

private:
    GVZString m_path;
    GVZString m_name;
    MaybeOwned<GVZInputStream> m_stream;
    std::size_t m_streamSize = 0;
};

} // namespace GVZToolkit
