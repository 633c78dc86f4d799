#include "gvz/opc/Part.h"

namespace GVZToolkit {

OPCPart::OPCPart() : OPCPart({}, {}) {}

OPCPart::OPCPart(GVZString path, GVZString name)
    : OPCRelationshipSource(u"Failed to allocate relationship container"),
      m_path(std::move(path)),
      m_name(std::move(name))
{}

OPCPart::~OPCPart()
{
    _notifyOwnersOfDeletion();
}

void OPCPart::setName(const GVZString& name)
{
    if (name.view().starts_with(u'/') || name.view().starts_with(u".."))
        throw GVZUnexpectedException(u"A part name cannot start with '/' or '..'");
    m_name = name;
}

GVZString OPCPart::uri() const
{
    if (m_name.empty())
        throw GVZUnexpectedException(u"No name was provided for the part. Cannot compute the uri.");
    if (m_path.empty() || m_path.view().ends_with(u'/'))
        return m_path + m_name;
    return m_path + u"/" + m_name;
}

GVZString OPCPart::relationshipUri() const
{
    const GVZString partURI = uri();
    if (partURI.empty())
        throw GVZUnexpectedException(u"The URI of the part could not be determined.");

    const std::u16string_view text = partURI.view();
    const std::size_t nameStart = text.rfind(u'/') + 1; // 0 without a slash
    const GVZString folder = nameStart == 0 ? u"/" : text.substr(0, nameStart);
    return folder + u"_rels/" + text.substr(nameStart) + u".rels";
}

MaybeOwned<GVZInputStream> OPCPart::getInputStream()
{
    if (!m_stream)
        return nullptr;
    return *m_stream;
}

std::unique_ptr<GVZInputStream> OPCPart::getRelationshipsInputStream()
{
    return relationshipContainer().getInputStream();
}

void OPCPart::loadRelationships(GVZInputStream& stream)
{
    relationshipContainer().loadRelationships(stream);
}

void OPCPart::setInputStream(MaybeOwned<GVZInputStream> stream, std::size_t size)
{
    m_streamSize = size == 0 && stream ? stream->available() : size;
    m_stream = std::move(stream);
}

} // namespace GVZToolkit
