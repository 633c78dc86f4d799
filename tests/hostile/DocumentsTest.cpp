// Sound archives whose documents are out to exhaust the stack, the memory or the host's patience, or are missing,
// broken or listed in one place only.

#include "gvzcore/xml/XMLParser.h"
#include "hostile/Plans.h"
#include "support/Threads.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

namespace Hostile {
namespace {

using namespace std::string_literals;

constexpr std::size_t kMany = 100'000;
constexpr std::size_t kGiB = std::size_t{1} << 30;
constexpr char kOneProperty[] = "<Property name='Maker' value='Joiner'/>";
constexpr char kInstanceOfFirst[] = "<Instance id='i' renderableRef='0' node='1'/>";

std::string in(const std::string& element, const std::string& children)
{
    return "<" + element + ">" + children + "</" + element + ">";
}

Plans withEntities(const std::string& declarations, const std::string& page)
{
    return {.prolog = "<!DOCTYPE Page [" + declarations + "]>", .page = page};
}

/// Each entity names the next, and the last is empty.
std::string entityChain(const std::string& text, std::size_t length)
{
    return numbered("<!ENTITY e# '" + text + "'>", length) + "<!ENTITY e" + std::to_string(length) + " ''>";
}

Plans withDescriptor(const std::string& start, const std::string& unit, std::size_t bytes, const std::string& end = {})
{
    return {.flood = Flood{"a/descriptor.xml", start, unit, bytes, end}};
}

struct Attack
{
    const char* name;
    Plans (*plans)();
    /// A regular expression for outcomeOf().
    const char* outcome;
    /// One that takes seconds under the sanitizers is tried in this layout only.
    std::optional<Layout> only = {};
    /// What loading it may add to the peak of the process.
    std::size_t peak = kGiB;
};

const Attack kAttacks[] = {
    {"None", [] { return Plans{.font = "glyphs", .thumbnail = "pixels"}; }, "^holds 19 bytes 1 fonts 1 thumbnail$"},

    {"EntitiesThatDouble", [] { return withEntities(entityChain("&e+;&e+;", 60), "&e0;"); }, "amplification.*holds$"},
    {"EntitiesInACircle", [] { return withEntities("<!ENTITY a '&b;'><!ENTITY b '&a;'>", "&a;"); },
     "recursive entity.*holds$"},
    {"ChainOfEntities", [] { return withEntities(entityChain("&e+;", kMany), "&e0;"); }, "too many entities.*holds$"},
    {"ChainOfEntitiesInAnAttribute", [] { return withEntities(entityChain("&e+;", kMany), "<a b='&e0;'/>"); },
     "too many entities.*holds$"},
    {"ChainOfEntitiesInTheObjects",
     [] {
         return Plans{.objects = "-",
                      .flood = Flood{"a/objects",
                                     "<!DOCTYPE ObjectDefinition [" + entityChain("&e+;", kMany) +
                                         "]><ObjectDefinition><Instances><Instance id='&e0;i' nodes='1'/>",
                                     " ", 1, "</Instances></ObjectDefinition>"}};
     },
     "^objects: result 0x80004005; holds 19 bytes$"},
    {"ChainOfEntitiesThatFits",
     [] {
         return Plans{.objects = "-",
                      .flood = Flood{"a/objects",
                                     "<!DOCTYPE ObjectDefinition [" +
                                         entityChain("&e+;", GVZCore::GVZXMLParser::kMaxGeneralEntities - 1) +
                                         "]><ObjectDefinition><Instances><Instance id='&e0;i' nodes='1'/>",
                                     " ", 1, "</Instances></ObjectDefinition>"}};
     },
     "^holds 19 bytes 1 objects$"},
    {"EntityThatMultipliesAFlood",
     [] {
         return withDescriptor("<!DOCTYPE Page [<!ENTITY e '" + std::string(270, ' ') + "'>]><Page>", "&e;", 3 * kGiB);
     },
     "amplification.*holds$"},

    {"NestedBookmarks", [] { return Plans{.bookmarks = nested("<Bookmark name='#'>", "</Bookmark>", kMany)}; },
     "^holds 100000 bookmarks 19 bytes$"},
    {"NestedUnknownElements", [] { return Plans{.page = nested("<a>", "</a>", kMany)}; }, "^holds 19 bytes$"},
    {"NestedObjects",
     [] {
         return Plans{.library = in("Objects", nested("<Object id='#' entityRef='e'>", "</Object>", kMany)),
                      .instances = kInstanceOfFirst};
     },
     "too deeply.*holds 19 bytes$"},
    {"NestedPropertySets",
     [] {
         return Plans{.library = in("SharedProperties", nested("<Properties id='#'>", "</Properties>", kMany)),
                      .instances = kInstanceOfFirst};
     },
     "too deeply.*holds 19 bytes$"},
    {"NestedSetsOfAnInstance",
     [] {
         return Plans{.objects = "<Instances><Instance id='i' nodes='1'>" +
                                 nested("<Properties id='#'>", "</Properties>", kMany) + "</Instance></Instances>"};
     },
     "^holds 19 bytes 1 objects$"},
    {"ReferenceNodesAmongManyContents",
     [] {
         return Plans{.library = in("Objects", "<Object id='0'/>"),
                      .contents = numbered("<Content href='#.content.xml'/>", kMany),
                      .nodes = numbered("<ReferenceNode id='#' contentElementRefs='#'/>", kMany)};
     },
     "^holds 19 bytes 100000 nodes$"},
    {"NestedPresentationNodes", [] { return Plans{.nodes = nested("<Node id='#'><Nodes>", "</Nodes></Node>", kMany)}; },
     "too deeply.*holds 19 bytes$"},

    {"ChainOfChildren",
     [] { return Plans{.objects = in("Instances", numbered("<Instance id='#' nodes='#' children='+'/>", kMany))}; },
     "^holds 19 bytes 100000 objects$", Layout::kClassic},
    {"CircleOfChildren",
     [] {
         return Plans{.objects = in("Instances", numbered("<Instance id='#' nodes='#' children='+'/>", 3) +
                                                     "<Instance id='3' nodes='3' children='1 3'/>")};
     },
     "^holds 19 bytes 4 objects$"},
    {"ChildrenSharedLevelUponLevel",
     [] {
         return Plans{.objects = in("Instances", numbered("<Instance id='a#' nodes='1' children='a+ b+'/>"
                                                          "<Instance id='b#' nodes='2' children='a+ b+'/>",
                                                          60))};
     },
     "^objects: .*holds 19 bytes$", Layout::kGVZX},
    {"ChainOfSetsOfAnInstance",
     [] {
         return Plans{.objects = numbered("<Properties id='#' refs='0 + +'>"s + kOneProperty + "</Properties>", kMany) +
                                 in("Instances", "<Instance id='i' nodes='1'><Properties refs='0'/></Instance>")};
     },
     "^holds 19 bytes 1 objects 1 properties$", Layout::kClassic},
    {"CircleOfClasses",
     [] {
         return Plans{.library = in("Classes", numbered("<Class id='c#' classRefs='c+ c+'/>", kMany) +
                                                   "<Class id='c100000' classRefs='c0'>" +
                                                   in("Properties", kOneProperty) + "</Class>") +
                                 in("Entities", "<Entity id='e' classRefs='c0'/>") +
                                 in("Objects", "<Object id='0' entityRef='e'/>"),
                      .instances = kInstanceOfFirst};
     },
     "^holds 19 bytes 1 properties$", Layout::kGVZX},

    {"LongIDForManyNodes",
     [] {
         return Plans{.drawingID = std::string(kMany, 'x'),
                      .objects = in("Instances", "<Instance id='i' nodes='" + numbered("# ", 5000) + "'/>")};
     },
     "object id is too long.*holds$"},
    {"LongNameForManyObjects",
     [] {
         return Plans{.objects = "<Properties id='s'><Property name='name' value='" + std::string(3 * kMany, 'x') +
                                 "'/></Properties>" +
                                 in("Instances",
                                    numbered("<Instance id='#' nodes='0'><Properties refs='s'/></Instance>", 2000))};
     },
     "^holds 19 bytes 2000 objects$", Layout::kClassic},

    {"FloodOfOpenElements", [] { return withDescriptor("<Page>", "<a>", 3 * kGiB); }, "nested too deeply.*holds$",
     Layout::kClassic},
    {"LongCommentWithinTheLimit",
     [] {
         return Plans{.objects = "-",
                      .flood = Flood{"a/objects", "<ObjectDefinition><!--", "x", 31 << 20,
                                     "--><Instances><Instance id='i' nodes='1'/></Instances></ObjectDefinition>"}};
     },
     "^holds 19 bytes 1 objects$", Layout::kClassic},
    {"FloodInAnAttribute", [] { return withDescriptor("<Page name='", "x", 3 * kGiB, "'/>"); }, "too long.*holds$",
     Layout::kGVZX},
    {"FloodInAComment", [] { return withDescriptor("<Page><!--", "x", 3 * kGiB, "--></Page>"); }, "too long.*holds$",
     Layout::kClassic},
    {"FloodInANameAfterARepetition",
     [] { return withDescriptor("<Page><a x='1' x='2'/><b ", "n", 2000 << 20, "='1'/></Page>"); }, "too long.*holds$",
     Layout::kClassic, 256 << 20},
    {"FloodOfText", [] { return withDescriptor("<Page>", "x", 3 * kGiB, "</Page>"); }, "too large.*holds$",
     Layout::kGVZX},
    {"FloodOfElements", [] { return withDescriptor("<Page>", "<a/>", 3 * kGiB, "</Page>"); }, "too many.*holds$",
     Layout::kClassic},
    {"PresentationsOfThePackageThatAreMissing", [] { return Plans{.packagePresentations = "-"}; },
     "^package: cannot read its presentations: .*p.presentations.xml.*; holds 19 bytes$"},
    {"PresentationsOfThePackageThatBreakOff",
     [] { return Plans{.packagePresentations = "<Presentations><Presentation id='x'>"}; },
     "^package: cannot read its presentations: .*; holds 19 bytes$"},
    {"PresentationThatOnlyTheManifestLists",
     [] {
         return Plans{.objects = in("Instances", "<Instance id='i' nodes='1'/>"),
                      .unlisted = {{"content presentation", "text/xml", "a/stray", "<ContentPresentation/>"}}};
     },
     "^holds 19 bytes 1 objects$"},
    {"InstanceThatDrawsNothing", [] { return Plans{.objects = in("Instances", "<Instance id='i'/>")}; },
     "^holds 19 bytes 1 objects$"},

    {"FloodOfFont", [] { return Plans{.font = "-", .flood = Flood{"a/font", "", "x", 3 * kGiB}}; }, "^holds 19 bytes$"},
    {"FloodOfThumbnail", [] { return Plans{.thumbnail = "-", .flood = Flood{"a/thumbnail", "", "x", kGiB / 4}}; },
     "^holds 19 bytes$"},
};

TEST(HostThread, RefusesAChainOfEntitiesOnASmallStack)
{
    const std::string package = withEntities(entityChain("&e+;", kMany), "&e0;").bytes(Layout::kClassic);
    TestSupport::onThreadWithStack(
        256 << 10, [&] { EXPECT_THAT(outcomeOf(package), testing::ContainsRegex("too many entities.*holds$")); });
}

void PrintTo(const Attack& attack, std::ostream* out)
{
    *out << attack.name;
}

std::size_t peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

#ifdef __SANITIZE_ADDRESS__
/// Freed memory waits in the sanitizer's quarantine, which holds up to 256 MiB.
constexpr std::size_t kQuarantine = std::size_t{256} << 20;
#else
constexpr std::size_t kQuarantine = 0;
#endif

using HostileDocument = testing::TestWithParam<std::tuple<Attack, Layout>>;

TEST_P(HostileDocument, EndsInBoundedMemoryAndSparesTheOtherSheet)
{
    const auto& [attack, layout] = GetParam();
    const std::string package = attack.plans().bytes(layout);
    [[maybe_unused]] const std::size_t before = peakMemory();
    EXPECT_THAT(outcomeOf(package), testing::ContainsRegex(attack.outcome));
#ifndef __SANITIZE_THREAD__ // whose shadow is several times the memory in use
    EXPECT_LT(peakMemory() - before, attack.peak + kQuarantine);
#endif
}

std::vector<HostileDocument::ParamType> trials()
{
    std::vector<HostileDocument::ParamType> all;
    for (const Attack& attack : kAttacks) {
        for (const Layout layout : {Layout::kClassic, Layout::kGVZX}) {
            if (attack.only.value_or(layout) == layout)
                all.emplace_back(attack, layout);
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(, HostileDocument, testing::ValuesIn(trials()), [](const auto& test) {
    return std::get<Attack>(test.param).name +
           std::string(std::get<Layout>(test.param) == Layout::kGVZX ? "_GVZX" : "_Classic");
});

} // namespace
} // namespace Hostile
