#pragma once

#include "gvz/package/XML.h"

#include <array>

namespace GVZToolkit {

/// The paper of a two-dimensional sheet.
class GVZPaper : public GVZXMLBuildable, public GVZXMLSerializable
{
public:
    enum class Units : std::int32_t
    {
        kMillimeters = 0,
        kInches = 1,
        kUnset = 2, ///< written as inches
    };

    static constexpr std::uint32_t kWhite = 0xFFFFFF;

    /// "show" is read, but never written.
    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    bool show() const noexcept { return m_show; }
    double width() const noexcept { return m_width; }
    double height() const noexcept { return m_height; }
    Units units() const noexcept { return m_units; }
    /// 0x00RRGGBB.
    std::uint32_t color() const noexcept { return m_color; }
    /// All zeros when there is none.
    const std::array<double, 4>& clip() const noexcept { return m_clip; }

private:
    bool m_show = false;
    double m_width = 0;
    double m_height = 0;
    Units m_units = Units::kUnset;
    std::uint32_t m_color = kWhite;
    std::array<double, 4> m_clip{};
};

} // namespace GVZToolkit
