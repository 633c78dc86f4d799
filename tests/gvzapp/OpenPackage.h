/*
 * Opens a package built in memory and sets a document over it, so that a test can add application
 * sections and hand them their descriptors. Adding a section finds or makes its toolkit section,
 * gives both to the document and then registers the section's handlers; after that, deliver offers
 * the stream named after the section. The deleter at the end plays a host that drops a toolkit
 * section in the middle of a message.
 */
#pragma once

#include "gvz/package/EVarnSection.h"
#include "gvz/package/GlobalSection.h"
#include "gvz/package/Manifest.h"
#include "gvzapp/EVarnGlobalSection.h"
#include "gvzapp/EVarnSection.h"
#include "host/document/Document.h"
#include "host/document/Listener.h"
#include "host/package/PackageReader.h"
#include "support/Files.h"
#include "support/PackageBuilder.h"

namespace GVZApplicationFramework {

using namespace GVZToolkit;

/// A package with a document over it, whose sections are taken from its manifest or made without one.
struct OpenPackage
{
    OpenPackage(const TestSupport::PackageBuilder& builder, bool withManifest)
        : stream(TestSupport::streamOver(builder.bytes())),
          reader(*stream),
          manifest(withManifest ? reader.getManifest() : nullptr)
    {
        document->addRelay(SectionType::kEVarn, sheetRelay);
        document->addRelay(SectionType::kEVarnGlobal, globalRelay);
    }

    GVZAppEVarnSection& addSheet(const GVZString& name) { return add<GVZAppEVarnSection, GVZEVarnSection>(name); }
    GVZAppEVarnGlobalSection& addGlobal(const GVZString& name)
    {
        return add<GVZAppEVarnGlobalSection, GVZEVarnGlobalSection>(name);
    }

    bool deliver(GVZAppSection& section) const
    {
        return document->deliver(section, section.getToolkitSection()->name() + u"/descriptor.xml");
    }

    template <class AppSection, class ToolkitSection>
    AppSection& add(const GVZString& name)
    {
        // With a manifest the name must be one of its sections, because the pointer found is
        // dereferenced below.
        GVZSection* section = manifest ? manifest->findSectionByName(name) : new ToolkitSection(name, {}, &reader);
        AppSection& added = document->add(std::make_unique<AppSection>(), *section);
        // The sheet relay passes over a section that has no document yet, so this must come before
        // the handlers are registered.
        added.associateDocument(document.get(), nullptr);
        document->registerHandlers(added);
        return added;
    }

    // Members are built in this order: the reader needs the stream, and the manifest and the
    // document need the reader. The document goes first on destruction.
    std::unique_ptr<GVZInputStream> stream;
    Host::PackageReader reader;
    GVZManifest* manifest;
    GVZAppEVarnSection::MessageRelay sheetRelay;
    GVZAppEVarnGlobalSection::MessageRelay globalRelay;
    std::unique_ptr<Host::Document> document = std::make_unique<Host::Document>(reader);
};

/// Takes the section's toolkit section over, and deletes it as soon as the section hears of its descriptor.
template <class DescriptorAvailable>
struct ToolkitSectionDeleter : GVZOwner
{
    explicit ToolkitSectionDeleter(GVZAppSection& section)
        : deleting(section, [this, &section](DescriptorAvailable&) {
              GVZSection* toolkitSection = section.getToolkitSection();
              toolkitSection->own(*this);
              releaseOwnable(*this, toolkitSection);
          })
    {}

    Host::Listener<DescriptorAvailable> deleting;
};

} // namespace GVZApplicationFramework
