#include "Figure.h"
#include "evarncore/K2DObservableCacheImpl.h"
#include "host/viewer/Viewer.h"
#include "support/Drawings.h"
#include "support/Files.h"

// Each figure is the time from opening a package to tearing it down, over that for a package of a tenth the size.
namespace Bench {
namespace {

using namespace TestSupport;

/// The pattern for each number below `count`, with that number in place of every "#".
std::string repeated(std::size_t count, std::string_view pattern)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        for (const char letter : pattern)
            text += letter == '#' ? std::to_string(i) : std::string(1, letter);
    }
    return text;
}

PackageBuilder withSheet(const std::string& resources)
{
    return PackageBuilder().section(
        {.name = "sheet", .descriptor = "<Page><Resources>" + resources + "</Resources></Page>"});
}

constexpr char kDrawing[] =
    "<GraphicResource role='2d streaming graphics' mime='application/x-k2d' objectId='page#' href='sheet/page#'/>";

/// A sheet that draws `count` nodes, with a document in that role which tells what they are.
PackageBuilder withNodes(std::size_t count, const std::string& role, const std::string& document)
{
    return withSheet(
               repeated(1, kDrawing) + "<Resource role='" + role +
               "' mime='text/xml' objectId='objects' href='sheet/objects' parentObjectId='page0' contentIds='c'/>")
        .add("sheet/page0", repeated(count, "(Node # 0 0 # #)"))
        .add("sheet/objects", document);
}

PackageBuilder manyResources(std::size_t count)
{
    PackageBuilder package = withSheet(repeated(count, kDrawing));
    for (std::size_t i = 0; i < count; ++i)
        package.add("sheet/page" + std::to_string(i), "(Node 1 0 0 9 9)");
    return package;
}

PackageBuilder manyInstances(std::size_t count)
{
    return withNodes(count, "object definition",
                     "<ObjectDefinition><Instances>" +
                         repeated(count, "<Instance id='#' nodes='#'><Properties><Property name='name' value='Door #'/>"
                                         "</Properties></Instance>") +
                         "</Instances></ObjectDefinition>");
}

PackageBuilder manyProperties(std::size_t count)
{
    return PackageBuilder().section(sheetDrawing(
        "sheet", "", "<Properties>" + repeated(count, "<Property name='Name #' value='Value #'/>") + "</Properties>"));
}

PackageBuilder manyContentObjects(std::size_t count)
{
    return withNodes(count, "content definition",
                     "<SectionContent><Instances>" +
                         repeated(count, "<Instance id='i#' renderableRef='o#' node='#'/>") +
                         "</Instances></SectionContent>")
        .manifestChildren("<Contents><Content href='c.content.xml'/></Contents>")
        .add("c.content.xml",
             "<Content><Entities><Entity id='e'/></Entities><Objects>" +
                 repeated(count, "<Object id='o#' entityRef='e'><Property name='name' value='Pump #'/></Object>") +
                 "</Objects></Content>");
}

PackageBuilder manySheets(std::size_t count)
{
    PackageBuilder package;
    for (std::size_t i = 0; i < count; ++i)
        package.section(sheetDrawing("sheet" + std::to_string(i), "(Node 1 0 0 9 9)"));
    return package;
}

/// Global sections that serve no sheet, each no more than a line of the manifest, and one sheet to count them.
PackageBuilder manyGlobalSections(std::size_t count)
{
    PackageBuilder package;
    for (std::size_t i = 0; i < count; ++i)
        package.section({.type = "com.brenmoor.gvz.eVarnGlobal", .name = "global" + std::to_string(i)});
    return package.section(sheetDrawing("sheet", "(Node 1 0 0 9 9)"));
}

std::size_t streamsOf(Host::Sheet& sheet)
{
    return sheet.contents().streams.size();
}

std::size_t objectsOf(Host::Sheet& sheet)
{
    std::size_t count = 0;
    sheet.walkObjects([&](const auto&, std::size_t) { ++count; });
    return count;
}

/// Without a presentation content makes no tree, but asking for one makes its objects selectable.
std::size_t selectablesOf(Host::Sheet& sheet)
{
    objectsOf(sheet);
    return sheet.section().getObservableCache()->getTokenMap().size();
}

/// The sections of the sheet's document but the sheet.
std::size_t othersOf(Host::Sheet& sheet)
{
    return sheet.section().getDocument()->sections().size() - 1;
}

std::size_t propertiesOf(Host::Sheet& sheet)
{
    return sheet.properties().size();
}

struct Growth
{
    std::string name;
    std::string what;
    std::size_t size;
    PackageBuilder (*package)(std::size_t count);
    /// How many of the things a loaded sheet shows.
    std::size_t (*count)(Host::Sheet& sheet);
    std::optional<double> target = 12.5;
};

Trial visit(const Growth& growth, std::size_t size, const TempFolder& folder)
{
    return [&growth, size, file = folder.write(std::to_string(size), growth.package(size).bytes())] {
        return timed([&] {
            Host::Viewer viewer(file);
            std::size_t count = 0;
            for (Host::Sheet& sheet : viewer.sheets()) {
                require(sheet.load() == S_OK, "the sheet loads");
                count += growth.count(sheet);
            }
            require(count == size, "everything is shown");
        });
    };
}

void measure(benchmark::State& state, const Growth& growth)
{
    const TempFolder folder;
    // Each is opened twice and the second time counts. The first pays for fresh pages and for what a process does
    // only once, which would make the growth look smaller than it is.
    const auto trial = [&](std::size_t size) {
        return isolated([open = visit(growth, size, folder)] {
            open();
            return open();
        });
    };
    compare(state, trial(scaled(growth.size)), trial(scaled(growth.size) / 10));
}

} // namespace

void addGrowthFigures()
{
    const Growth growths[] = {
        {"resources", "resources of a sheet", 20'000, manyResources, streamsOf},
        {"instances", "instances of its tree", 100'000, manyInstances, objectsOf},
        {"properties", "properties of one container", 100'000, manyProperties, propertiesOf},
        {"content", "content objects with their instances", 100'000, manyContentObjects, selectablesOf},
        // The document offers each message to every sheet, so this one cannot be linear.
        {"sheets", "sheets of a package", 1000, manySheets, streamsOf, std::nullopt},
        // Each section that turns ready or goes is announced to every global section, so neither can this one.
        {"globals", "global sections of a package", 8000, manyGlobalSections, othersOf, std::nullopt},
    };
    for (const Growth& growth : growths) {
        addFigure("growth/" + growth.name,
                  {std::to_string(growth.size) + " " + growth.what, std::to_string(growth.size / 10), growth.target},
                  [growth](benchmark::State& state) { measure(state, growth); });
    }
}

} // namespace Bench
