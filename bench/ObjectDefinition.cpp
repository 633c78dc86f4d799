/*
 * Compares reading an object definition into the toolkit's model with a bare expat pass over the
 * same XML, and measures the memory that the model holds. The XML is generated in memory; for the
 * memory figure it is written to a file that the probe opens in its own process. For the timed
 * figures the model is built in a forked child, so each round starts with the parent's untouched
 * memory manager.
 */
#include "gvz/package/ObjectDefinition.h"

#include "Figure.h"
#include "gvzcore/io/BufferInputStream.h"
#include "gvzcore/paging/MemoryManager.h"
#include "gvzcore/xml/XMLParser.h"
#include "support/Files.h"

#include <expat.h>

#include <random>

namespace Bench {
namespace {

using namespace GVZToolkit;

constexpr std::size_t kInstances = 100'000;
constexpr std::size_t kPropertiesEach = 10;
constexpr std::size_t kCategories = 3;
constexpr std::size_t kValues = 5000;

std::string objectDefinition()
{
    // The default seed makes the same values on every run.
    std::minstd_rand noise;
    std::string xml = "<ObjectDefinition><Instances>";
    for (std::size_t i = 0; i < scaled(kInstances); ++i) {
        xml += "<Instance id='" + std::to_string(i) + "' nodes='" + std::to_string(i) + "'><Properties>";
        for (std::size_t name = 0; name < kPropertiesEach; ++name) {
            // The category follows from the name: Name 4 is in Category 1 in every instance.
            xml += "<Property name='Name " + std::to_string(name) + "' value='Value " +
                   std::to_string(noise() % kValues) + "' category='Category " + std::to_string(name % kCategories) +
                   "'/>";
        }
        xml += "</Properties></Instance>";
    }
    return xml + "</Instances></ObjectDefinition>";
}

void parseWithEmptyHandlers(std::string_view xml)
{
    constexpr std::size_t kBlock = 16384;
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    XML_SetElementHandler(parser.get(), [](void*, const char*, const char**) {}, [](void*, const char*) {});
    while (!xml.empty()) {
        const std::string_view block = xml.substr(0, kBlock);
        // Removed before the call, so that xml.empty() below is true for the last block and tells
        // expat that the document ends there.
        xml.remove_prefix(block.size());
        require(XML_Parse(parser.get(), block.data(), static_cast<int>(block.size()), xml.empty()) == XML_STATUS_OK,
                "expat parses");
    }
}

void check(GVZObjectDefinition& definition)
{
    std::vector<GVZDefinedObjectInstance*> instances;
    definition.getRootInstances(instances);
    require(instances.size() == scaled(kInstances), "every instance is read");
    for (const GVZDefinedObjectInstance* instance : instances)
        require(instance->propertyCount() == kPropertiesEach, "every property is read");
    // At full size there are a million properties, and fewer than that many may be in use at once.
    // This fails if the model keeps them all in memory.
    require(GVZMemoryManager::instance().usedCount() < instances.size() * kPropertiesEach, "properties are paged out");
}

void readModel(benchmark::State& state, bool withDestruction)
{
    const std::string xml = objectDefinition();
    const auto work = [&] {
        // On the heap, so that reset() can time the destruction by itself. The check lies between
        // the two timed parts and counts in neither.
        auto definition = std::make_unique<GVZObjectDefinition>();
        GVZBufferInputStream stream(xml.data(), xml.size());
        const double reading = timed([&] { parseXMLStream(stream, *definition); });
        check(*definition);
        const double destruction = timed([&] { definition.reset(); });
        // The model is destroyed either way; the flag decides whether that time is counted.
        return withDestruction ? reading + destruction : reading;
    };
    compare(state, isolated(work), [&] { return timed([&] { parseWithEmptyHandlers(xml); }); });
}

void modelMemory(benchmark::State& state)
{
    const TestSupport::TempFolder folder;
    folder.write("objects.xml", objectDefinition());
    // The probe gets this count, and it is also the divisor, which turns the bytes into bytes a
    // property. The folder has to live until the probe is done.
    const std::size_t properties = scaled(kInstances) * kPropertiesEach;
    probeMemory(state, "model '" + (folder.path() / "objects.xml").string() + "' " + std::to_string(properties),
                static_cast<double>(properties));
}

} // namespace

void addObjectDefinitionFigures()
{
    constexpr char kFloor[] = "expat with empty handlers";
    addFigure("model/read", {"an object definition of 100,000 instances with ten properties each", kFloor, 3.5},
              [](benchmark::State& state) { readModel(state, /*withDestruction=*/false); });
    addFigure("model/destroy", {"the same with its destruction", kFloor, 4},
              [](benchmark::State& state) { readModel(state, /*withDestruction=*/true); });
    addFigure("model/memory", {"the memory that this model holds", "", 160, "bytes a property"}, modelMemory);
}

} // namespace Bench
