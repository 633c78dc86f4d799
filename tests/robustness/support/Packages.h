#pragma once

#include "support/PackageBuilder.h"

#include <ostream>

// Small packages that between them take every road from a package's bytes to the host's requests.
namespace Robustness {

inline constexpr char kPassword[] = "secret";

struct Package
{
    const char* name;
    std::string (*bytes)();
};

inline void PrintTo(const Package& package, std::ostream* out)
{
    *out << package.name;
}

/// Classic and encrypted: a drawing with all kinds of opcodes and both kinds of compressed runs, a font, an image and a
/// packaged thumbnail.
std::string drawingPackage();
/// Classic: the object definitions of a sheet, of its markups and of the global section, which also has bookmarks.
std::string objectsPackage();
/// GVZX and encrypted: a content library, its instances on a sheet, and the presentation "P".
std::string contentPackage();

/// Sheets that each have all that those three have, and `bulk` more properties, views and nodes in their drawing.
std::string largePackage(std::size_t sheets, std::size_t bulk);

inline constexpr Package kSmallPackages[] = {
    {"Drawing", drawingPackage}, {"Objects", objectsPackage}, {"Content", contentPackage}};

} // namespace Robustness
