#pragma once

#include "gvz/package/Section.h"

namespace GVZToolkit {

/// A section that is its own descriptor reader, with the items that every descriptor has. A section keeps each element
/// that it is provided, and so returns null for it.
template <class Reader>
class GVZTypedSection : public GVZSection, public Reader
{
public:
    using GVZSection::readDescriptor;
    GVZResource* readDescriptor(GVZSectionDescriptorReader* reader = nullptr) override
    {
        return GVZSection::readDescriptor(reader ? reader : this);
    }

    /// A descriptor's "name" is the section's title.
    const char* provideName(const char* name) override
    {
        setTitle(name);
        return name;
    }
    double provideVersion(double version) override { return m_version = version; }
    std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty> property) override
    {
        return keepProperty(std::move(property));
    }
    std::unique_ptr<GVZResource> provideResource(std::unique_ptr<GVZResource> resource) override
    {
        return keepResource(std::move(resource));
    }

protected:
    GVZTypedSection(GVZString type, GVZString name, GVZString title, GVZPackageReader* packageReader)
        : GVZSection(std::move(type), std::move(name), std::move(title), packageReader), Reader(packageReader)
    {
        this->setElementBuilder(descriptorElementBuilder());
    }
};

/// Builds the sections of class `Section`, whose type is its `kType`.
template <class Section>
class GVZTypedSectionFactory : public GVZSection::Factory
{
public:
    GVZTypedSectionFactory() : GVZSection::Factory(Section::kType) {}

    using GVZSection::Factory::build;
    std::unique_ptr<GVZSection> build(const GVZString& name, const GVZString& title,
                                      GVZPackageReader* packageReader) override
    {
        return allocate<Section>(u"Failed to allocate new section", name, title, packageReader);
    }
};

} // namespace GVZToolkit
