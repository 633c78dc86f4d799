#pragma once

#include "support/PackageBuilder.h"

namespace TestSupport {

/// A GVZX package tests its password on a drawing of its first sheet, and takes it for right when it finds XML.
inline constexpr char kPasswordProbe[] = "<a/>\n";

/// A sheet titled `name`, whose descriptor has `descriptorChildren` and lists "<name>/page.k2d" with this content. In
/// an encrypted GVZX package `mimeSuffix` is "-p".
inline PackageBuilder::Section sheetDrawing(const std::string& name, const std::string& drawing,
                                            const std::string& descriptorChildren = {},
                                            const std::string& mimeSuffix = {})
{
    const std::string href = name + "/page.k2d";
    return {.name = name,
            .title = name,
            .descriptor = "<Page><Resources><GraphicResource role='2d streaming graphics' mime='application/x-k2d" +
                          mimeSuffix + "' objectId='page' href='" + href + "' size='" + std::to_string(drawing.size()) +
                          "'/></Resources>" + descriptorChildren + "</Page>",
            .resources = {{"2d streaming graphics", "application/x-k2d", href, drawing}}};
}

} // namespace TestSupport
