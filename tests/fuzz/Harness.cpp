#include "fuzz/Harness.h"

#include "gvzcore/StringPool.h"
#include "gvzcore/io/BufferOutputStream.h"
#include "gvzcore/paging/MemoryManager.h"
#include "gvzcore/xml/XMLElement.h"
#include "gvzcore/xml/XMLParser.h"
#include "gvzcore/xml/XMLSerializer.h"
#include "platform/com/ComObject.h"
#include "platform/windows/StructuredException.h"

#include <cstdlib>
#include <iostream>

using namespace GVZCore;

// The dynamic linker prefers a program's definitions to a library's, which replaces two things without a switch in the
// code that ships.

// The real pool lasts as long as the process. Under a fuzzer it would fill the memory and pass for a leak on every run,
// until libFuzzer stops looking for leaks. This one lasts for one input.
namespace {
constinit std::unique_ptr<GVZStringPool> g_pool;
}

GVZStringPool& GVZStringPool::instance()
{
    if (!g_pool)
        g_pool.reset(new GVZStringPool);
    return *g_pool;
}

// The real translator turns a fault on a loader's thread into a failed load. This one leaves it to the sanitizer.
class ScopedSeTranslator::ThreadSetup
{};

ScopedSeTranslator::ScopedSeTranslator(Translator) noexcept : m_previous(nullptr) {}

ScopedSeTranslator::~ScopedSeTranslator()
{
    static_cast<void>(m_previous);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GVZStringPool::instance(); // made before there is a second thread
    Fuzz::run({reinterpret_cast<const char*>(data), size});
    Fuzz::require(liveComObjects() == 0, "no COM object is left");
    Fuzz::require(GVZMemoryManager::instance().usedCount() == 0, "no property is left");
    g_pool.reset();
    return 0;
}

namespace Fuzz {

void require(bool condition, std::string_view expectation)
{
    if (condition)
        return;
    std::cerr << "ERROR: expected that " << expectation << '\n';
    std::abort();
}

bool parses(std::string_view document, GVZXMLCallback& reader)
{
    return succeeds([&] {
        GVZBufferInputStream stream(document.data(), document.size());
        parseXMLStream(stream, reader);
    });
}

std::string written(GVZXMLSerializableBase& element, std::uint32_t flags)
{
    GVZUUID identifiers;
    GVZBufferOutputStream output;
    GVZXMLSerializer serializer(identifiers);
    serializer.attach(output);
    if (!succeeds([&] { element.serializeXML(serializer, flags); }))
        return {};
    serializer.detach();

    std::string text(output.view());
    GVZXMLCallback anyDocument;
    require(text.empty() || parses(text, anyDocument), "this is well-formed: " + text);
    return text;
}

} // namespace Fuzz
