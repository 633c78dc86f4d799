#pragma once

#include "gvzapp/Message.h"
#include "gvzcore/ansi/String.h"
#include "platform/com/Bstr.h"

#include <cstdint>

// What a section tells the host about itself, on its own dispatcher and without asking for a response. Those that the
// scene gives rise to come on the loader's thread while it loads.

namespace GVZToolkit {
class GVZBookmark;
}

class ZrEVarnSection;
class ZrSection;

/// The field of the messages that name their section by its token.
struct SectionTokenMessage : GVZApplicationFramework::GVZAppMessage
{
    explicit SectionTokenMessage(std::uint32_t sectionToken) noexcept : token(sectionToken) {}

    std::uint32_t token;
};

/// The section is being destroyed, and must not be reached afterwards.
GVZ_APP_DERIVED_MESSAGE(SectionDestructionMessage, SectionTokenMessage);
/// The drawing has added a property to the section, or replaced one.
GVZ_APP_DERIVED_MESSAGE(SectionPropertiesChangedMessage, SectionTokenMessage);
GVZ_APP_DERIVED_MESSAGE(PaperChangedMessage, SectionTokenMessage);

/// From the global section, each time it becomes ready.
struct BookmarksFoundMessage : GVZApplicationFramework::GVZAppMessage
{
    GVZ_APP_MESSAGE(BookmarksFoundMessage);
    explicit BookmarksFoundMessage(const GVZToolkit::GVZBookmark* root) noexcept : bookmark(root) {}

    /// The root of the tree, which stays the toolkit section's.
    const GVZToolkit::GVZBookmark* bookmark;
};

/// The standard instance tree was built anew; the old one is gone, with its nodes and observables.
struct ObjectDefinitionChangedMessage : SectionTokenMessage
{
    GVZ_APP_MESSAGE(ObjectDefinitionChangedMessage);
    ObjectDefinitionChangedMessage(std::uint32_t sectionToken, std::uintptr_t changeValue) noexcept
        : SectionTokenMessage(sectionToken), value(changeValue)
    {}

    std::uintptr_t value;
};

/// A URI parameter asks for a command. The text comes from a link or a command line, so it is not to be trusted.
struct ExecuteCommandMessage : GVZApplicationFramework::GVZAppMessage
{
    GVZ_APP_MESSAGE(ExecuteCommandMessage);
    explicit ExecuteCommandMessage(const char16_t* text) : command(text) {}

    CComBSTR command;
};

/// The scene shows another view, given by its name or as a view string.
struct SetEVarnViewMessage : GVZApplicationFramework::GVZAppMessage
{
    GVZ_APP_MESSAGE(SetEVarnViewMessage);
    explicit SetEVarnViewMessage(const char16_t* text) : view(text) {}

    CComBSTR view;
};

struct ThumbnailChangedMessage : GVZApplicationFramework::GVZAppMessage
{
    GVZ_APP_MESSAGE(ThumbnailChangedMessage);
    explicit ThumbnailChangedMessage(ZrSection* changed) noexcept : section(changed) {}

    ZrSection* section;
};

/// The answer to notifySectionProgress().
struct SectionProgressMessage : SectionTokenMessage
{
    GVZ_APP_MESSAGE(SectionProgressMessage);
    SectionProgressMessage(std::uint32_t sectionToken, std::uint32_t percentage) noexcept
        : SectionTokenMessage(sectionToken), percent(percentage)
    {}

    /// From 0 to 100.
    std::uint32_t percent;
};

struct LayerChangedMessage : SectionTokenMessage
{
    GVZ_APP_MESSAGE(LayerChangedMessage);
    LayerChangedMessage(std::uint32_t sectionToken, GVZCore::GVZString layer, bool isVisible) noexcept
        : SectionTokenMessage(sectionToken), name(std::move(layer)), visible(isVisible)
    {}

    GVZCore::GVZString name;
    bool visible;
};

/// The fields of both ends of a draw.
struct DrawMessage : GVZApplicationFramework::GVZAppMessage
{
    DrawMessage(ZrEVarnSection* drawn, std::uint32_t rendererValue) noexcept : section(drawn), value(rendererValue) {}

    ZrEVarnSection* section;
    /// As the renderer reported it.
    std::uint32_t value;
};

struct BeginDrawMessage : DrawMessage
{
    GVZ_APP_MESSAGE(BeginDrawMessage);
    BeginDrawMessage(ZrEVarnSection* drawn, std::uint32_t rendererValue, double leftEdge, double rightEdge,
                     double topEdge, double bottomEdge) noexcept
        : DrawMessage(drawn, rendererValue), left(leftEdge), right(rightEdge), top(topEdge), bottom(bottomEdge)
    {}

    /// All 0 when the renderer named no rectangle.
    double left, right, top, bottom;
};

GVZ_APP_DERIVED_MESSAGE(EndDrawMessage, DrawMessage);
