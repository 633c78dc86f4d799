// Does one piece of work, checks its result, and prints the bytes of resident memory that it took:
//
//     evarn_memory_probe model <object definition> <properties>    what the model adds to the process
//     evarn_memory_probe stream <package> <CRC of its drawing>     the peak of the whole process

#include "gvz/package/ObjectDefinition.h"
#include "gvzcore/io/FileInputStream.h"
#include "gvzcore/xml/XMLParser.h"
#include "host/viewer/Viewer.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

using namespace GVZToolkit;

std::size_t statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stoul(line.substr(field.size())) * 1024;
    }
    throw std::runtime_error("the system does not tell " + field);
}

std::size_t heldByModel(const GVZFile& file, std::size_t expectedProperties)
{
    const std::size_t before = statusBytes("VmRSS:");
    GVZObjectDefinition definition;
    parseXMLStream(*GVZFileInputStream::Open(file), definition);
    const std::size_t held = statusBytes("VmRSS:") - before;

    std::vector<GVZDefinedObjectInstance*> instances;
    definition.getRootInstances(instances);
    std::size_t properties = 0;
    for (const GVZDefinedObjectInstance* instance : instances)
        properties += instance->propertyCount();
    if (properties != expectedProperties)
        throw std::runtime_error("properties are missing");
    return held;
}

std::size_t peakOfLoading(const GVZFile& file, std::size_t expectedCRC)
{
    Host::Viewer viewer(file);
    Host::Sheet& sheet = viewer.sheets().at(0);
    throwIfFailed(sheet.load());
    const std::size_t peak = statusBytes("VmHWM:");

    const EVarnSceneContents::Graphic stream = sheet.contents().streams.at(0);
    if (stream.crc32 != expectedCRC || stream.passedOver > 0)
        throw std::runtime_error("the drawing did not arrive whole");
    return peak;
}

} // namespace

int main(int argc, char** argv)
try {
    if (argc != 4)
        throw std::invalid_argument("three arguments are needed");
    const auto measure = std::string_view(argv[1]) == "model" ? heldByModel : peakOfLoading;
    std::cout << measure(GVZFile(GVZString(argv[2])), std::stoul(argv[3])) << '\n';
    return 0;
} catch (...) {
    std::cerr << Host::describeCurrentException().toUTF8() << '\n';
    return 1;
}
