#include "gvz/package/reader/ContentResourceReader.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/reader/HandOn.h"

namespace GVZToolkit {
namespace {

constexpr std::uint32_t kRootDepth = 0;
constexpr std::uint32_t kListDepth = 1;
constexpr std::uint32_t kInstanceDepth = 2;

} // namespace

void GVZContentResourceReader::setObjectID(const GVZString& objectID)
{
    for (GVZContentResourceReader* reader = this; reader; reader = reader->m_filter)
        reader->m_objectID = objectID;
}

void GVZContentResourceReader::notifyStartDocument()
{
    m_depth = 0;
    m_instance.reset();
}

void GVZContentResourceReader::notifyStartElement(const char* qualifiedName, const char** attributes)
{
    const std::string_view name = withoutPrefix(qualifiedName, kPackagePrefixes);
    const std::uint32_t depth = m_depth++;

    // The names above an instance do not matter: only the version is lost with a root of another name.
    if (depth == kRootDepth && (name == "SectionContent" || name == "ContentResource") && attributes) {
        if (const auto version = Attributes(attributes, kNoPrefixes).find("version"))
            provideVersion(m_filter ? m_filter->provideVersion(version->data()) : version->data());
    } else if (depth == kInstanceDepth && name == "Instance") {
        m_instance = m_builder.buildInstance(attributes);
        m_renderableRef = GVZString(Attributes(attributes, kNoPrefixes).find("renderableRef").value_or(""));
    }
}

void GVZContentResourceReader::notifyEndElement(const char* qualifiedName)
{
    const std::string_view name = withoutPrefix(qualifiedName, kPackagePrefixes);
    const std::uint32_t depth = --m_depth;

    if (depth == kRootDepth)
        m_objectID.destroy();
    else if (depth == kListDepth && name == "Instances")
        resolveInstances(name.data());
    else if (depth == kInstanceDepth && m_instance)
        _provideInstance();
}

void GVZContentResourceReader::_provideInstance()
{
    if (m_objectID.empty())
        throw GVZUnexpectedException(u"The object ID of the resource needs to be set on the reader before using it.");
    handOn(m_filter, *this, &GVZContentResourceReader::provideInstance, std::move(m_instance), m_renderableRef,
           m_objectID);
}

const char* GVZContentResourceReader::provideVersion(const char* version)
{
    return version;
}

std::unique_ptr<GVZInstance> GVZContentResourceReader::provideInstance(std::unique_ptr<GVZInstance> instance,
                                                                       const GVZString& /*renderableRef*/,
                                                                       const GVZString& /*objectID*/)
{
    return instance;
}

} // namespace GVZToolkit
