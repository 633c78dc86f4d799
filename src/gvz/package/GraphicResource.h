#pragma once

#include "gvz/package/CoordinateSystem.h"
#include "gvz/package/Resource.h"

#include <array>

namespace GVZToolkit {

/// A resource that is drawn, with its place on the sheet.
class GVZGraphicResource : public GVZResource
{
public:
    /// How the graphic follows the sheet when that changes.
    enum class Orientation : std::int32_t
    {
        kNone = 0,
        kAlwaysInSync = 1,
        kAlwaysDifferent = 2,
        kDecoupled = 3,
    };

    /// x1, y1, x2, y2.
    using Rectangle = std::array<double, 4>;
    /// 4 by 4, row by row.
    using Transform = std::array<double, 16>;

    using GVZResource::GVZResource;

    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    /// A snapshot, in the order of addition.
    virtual std::unique_ptr<GVZIterator<GVZCoordinateSystem*>> getCoordinateSystems() const;
    /// With `destroy` the system is deleted, whether or not it was this resource's; without, it is the caller's.
    virtual void removeCoordinateSystem(GVZCoordinateSystem* system, bool destroy);
    /// Null is ignored.
    void addCoordinateSystem(std::unique_ptr<GVZCoordinateSystem> system);

    bool show() const noexcept { return m_show; }
    std::int32_t zOrder() const noexcept { return m_zOrder; }
    const Rectangle& clip() const noexcept { return m_placement.get().clip; }
    const Rectangle& extents() const noexcept { return m_placement.get().extents; }
    const Transform& transform() const noexcept { return m_placement.get().transform; }
    std::int32_t effectiveResolution() const noexcept { return m_effectiveResolution; }
    Orientation orientation() const noexcept { return m_orientation; }
    const GVZString& author() const noexcept { return m_notes.get().author; }
    const GVZString& description() const noexcept { return m_notes.get().description; }
    /// Times are kept as the document gives them.
    const GVZString& creationTime() const noexcept { return m_notes.get().creationTime; }
    const GVZString& modificationTime() const noexcept { return m_notes.get().modificationTime; }

    void setShow(bool show) noexcept { m_show = show; }
    void setZOrder(std::int32_t zOrder) noexcept { m_zOrder = zOrder; }
    void setClip(const Rectangle& clip) { m_placement.set(&Placement::clip, clip); }
    void setExtents(const Rectangle& extents) { m_placement.set(&Placement::extents, extents); }
    void setTransform(const Transform& transform) { m_placement.set(&Placement::transform, transform); }
    void setEffectiveResolution(std::int32_t resolution) noexcept { m_effectiveResolution = resolution; }
    void setOrientation(Orientation orientation) noexcept { m_orientation = orientation; }
    void setAuthor(GVZString author) { m_notes.set(&Notes::author, std::move(author)); }
    void setDescription(GVZString description) { m_notes.set(&Notes::description, std::move(description)); }
    void setCreationTime(GVZString time) { m_notes.set(&Notes::creationTime, std::move(time)); }
    void setModificationTime(GVZString time) { m_notes.set(&Notes::modificationTime, std::move(time)); }

protected:
    /// The properties, coordinate systems and relationships.
    void serializeChildren(GVZXMLSerializer& serializer, std::uint32_t flags);
    /// Writes nothing for a rectangle of zeros.
    static void serializeRectangle(GVZXMLSerializer& serializer, const GVZString& name, const Rectangle& rectangle);

private:
    /// What few graphics are told of: kept apart, so that the others don't carry it.
    struct Notes
    {
        GVZString author;
        GVZString description;
        GVZString creationTime;
        GVZString modificationTime;
    };

    /// Where a graphic lies. Many say nothing of it, and leave it at these defaults.
    struct Placement
    {
        Rectangle clip{};
        Rectangle extents{};
        Transform transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    };

    void serializeGraphicAttributes(GVZXMLSerializer& serializer);

    bool m_show = true;
    std::int32_t m_zOrder = 0;
    std::int32_t m_effectiveResolution = 0;
    Orientation m_orientation = Orientation::kNone;
    std::vector<std::unique_ptr<GVZCoordinateSystem>> m_coordinateSystems;
    GVZRareFields<Placement> m_placement;
    GVZRareFields<Notes> m_notes;
};

} // namespace GVZToolkit
