#pragma once

#include "support/PackageBuilder.h"

namespace Hostile {

using Layout = TestSupport::PackageBuilder::Layout;

/// `start`, then `unit` again and again up to at least `bytes`, then `end`.
struct Flood
{
    std::string entry;
    std::string start;
    std::string unit;
    std::size_t bytes;
    std::string end = {};
};

/// A package with the sheet "a", which is made of these texts, and the sound sheet "b". Empty texts give no resource.
struct Plans
{
    /// Before the root of the descriptor, and inside it.
    std::string prolog = {};
    std::string page = {};

    std::string drawingID = "apage";
    std::string drawingHref = "a/page";
    std::string drawingSize = "19";

    // Each without its root element.
    std::string bookmarks = {};
    std::string objects = {};
    std::string library = {};
    /// Further contents that the manifest lists, whose documents are not there.
    std::string contents = {};
    std::string instances = {};
    /// The nodes of the presentation "P".
    std::string nodes = {};

    std::string font = {};
    std::string thumbnail = {};

    /// Resources of "a" that the manifest lists and the descriptor does not.
    std::vector<TestSupport::PackageBuilder::Resource> unlisted = {};
    /// The package's own presentations document after the start tag of its root; "-" names one that is not there.
    std::string packagePresentations = {};

    /// Replaces an entry by one that is small until it is inflated.
    std::optional<Flood> flood = {};

    std::string bytes(Layout layout) const;
};

/// Opens the package, loads "a" and asks it everything. Gives the errors that this met, each closed by ";", and then
/// what the sheet holds. Fails the test unless "b" loads as well, or if anything stays behind.
std::string outcomeOf(const std::string& package);

/// `item` once for each number below `count`, with "#" replaced by that number and "+" by the next.
std::string numbered(std::string_view item, std::size_t count);
std::string nested(std::string_view open, std::string_view close, std::size_t depth);

} // namespace Hostile
