#include "gvz/package/SectionBuilder.h"

#include "gvz/package/Attributes.h"

#include <utility>

namespace GVZToolkit {

std::unique_ptr<GVZSection::Factory> GVZSectionBuilder::addFactory(std::unique_ptr<GVZSection::Factory> factory)
{
    if (!factory)
        throw GVZInvalidArgumentException(u"No factory provided");

    const GVZString type = factory->type();
    if (auto* registered = m_factories.find(type))
        return std::exchange(*registered, std::move(factory));
    m_factories.insert(type, std::move(factory));
    return nullptr;
}

std::unique_ptr<GVZSection> GVZSectionBuilder::buildSection(const char** list, GVZPackageReader* packageReader) const
{
    GVZString name;
    GVZString type;
    GVZString title;
    const Attributes attributes(list, kPackagePrefixes);
    attributes.read("name", name);
    attributes.read("type", type);
    attributes.read("title", title);

    if (const auto* factory = type.empty() ? nullptr : m_factories.find(type))
        return (*factory)->build(name, title, packageReader);
    return GVZSection::Factory(type).build(name, title, packageReader);
}

} // namespace GVZToolkit
