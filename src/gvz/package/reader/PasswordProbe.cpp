/*
 * Tests a password by reading the start of one resource named in the manifest and asking whether
 * it looks like its kind of data. Noise there, or a zlib data error while reading, becomes a
 * GVZInvalidPasswordException. The manifest must have been parsed already.
 */
#include "gvz/package/reader/PasswordProbe.h"

#include "gvz/package/Manifest.h"
#include "gvzcore/io/ReadFully.h"

#include <algorithm>
#include <span>

namespace GVZToolkit {

namespace {

constexpr std::size_t kProbeBytes = 1024;

constexpr char16_t kRightsDocumentRole[] = u"Rights Document";
constexpr std::u16string_view kGraphicsRoles[] = {Role::kGraphics3D, Role::kGraphics2D};
constexpr std::u16string_view kRolesBesideRights[] = {Role::kObjectDefinition, Role::kMarkupContentPresentation,
                                                      Role::kContentDefinition, Role::kGraphicsExtension2D,
                                                      Role::kGraphicsDictionary2D};

GVZResource& resourceToProbe(const GVZSection& section)
{
    std::span<const std::u16string_view> roles = kGraphicsRoles;
    // A section with a rights document is tested on one of kRolesBesideRights instead of its
    // graphics.
    if (section.findResourcesByRole(kRightsDocumentRole)->valid())
        roles = kRolesBesideRights;

    for (const auto [mime, resource] : each(section.getResourcesByMIME())) {
        if (std::ranges::find(roles, resource->role().view()) != roles.end())
            return *resource;
    }
    throw GVZDoesNotExistException(u"No more elements");
}

bool startsPlausibly(const GVZResource& resource, GVZInputStream& stream)
{
    std::array<char, kProbeBytes> start;
    const GVZString text(std::string_view(start.data(), readFully(stream, start)));
    // The whole of what was read counts, also past a zero byte.
    const auto contains = [&](std::u16string_view part) { return text.view().find(part) != std::u16string_view::npos; };

    // 3D graphics need "HSF"; other roles need both "<" and "/>", somewhere in the first 1024
    // bytes or in the whole of a shorter resource.
    return resource.role() == Role::kGraphics3D ? contains(u"HSF") : contains(u"<") && contains(u"/>");
}

} // namespace

void probePassword(GVZManifest& manifest)
{
    const auto sections = manifest.getSections();
    if (!sections)
        throw GVZMemoryException(u"Failed to allocate iterator");

    GVZResource& resource = resourceToProbe(*sections->get());
    const auto stream = resource.getInputStream(false);
    try {
        // Thrown inside the try, so that implausible data and a real zlib error from the read take
        // the same way out.
        if (stream && !startsPlausibly(resource, *stream))
            throw GVZZlibDataException(u"ZLIB data error occured");
    } catch (const GVZZlibDataException&) {
        throw GVZInvalidPasswordException(u"Bad password provided");
    }
}

} // namespace GVZToolkit
