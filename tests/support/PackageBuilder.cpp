/*
 * Turns the sections and changes that a PackageBuilder has gathered into the bytes of a package.
 * The setters store what they are given; bytes() does the work on copies, so it can be called
 * again after further changes. It generates the entries that the layout needs, lays the caller's
 * additions, replacements and removals over them by name, and hands what is left to zipArchive().
 * The XML comes from small helpers that join strings without escaping, so names and values must
 * already be fit for XML.
 */
#include "support/PackageBuilder.h"

#include <map>
#include <utility>

namespace TestSupport {
namespace {

constexpr char kXMLHeader[] = R"(<?xml version="1.0" encoding="utf-8"?>)";
constexpr char kSequencePart[] = "/GVZDocumentSequence.gvzseq";
// The Open Packaging Conventions put a part's relationships in a _rels folder beside it, under its
// name plus .rels, so this path has to follow kGVZXManifest.
constexpr char kManifestRelationships[] = "/gvz/documents/1/_rels/manifest.xml.rels";
constexpr char kPropertiesPart[] = "/gvz/documents/1/GVZProperties.xml";

std::string attribute(const std::string& name, const std::string& value)
{
    // The leading space lets results be joined straight after an element name or another
    // attribute.
    return ' ' + name + "=\"" + value + '"';
}

std::string element(const std::string& name, const std::string& attributes, const std::string& children = {})
{
    // Without children the element closes itself.
    return '<' + name + attributes + (children.empty() ? "/>" : '>' + children + "</" + name + '>');
}

std::string document(const std::string& root, const std::string& xmlns, const std::string& children)
{
    return kXMLHeader + element(root, attribute("xmlns", xmlns), children);
}

std::string relationships(const std::string& kind, const std::string& target)
{
    // EVARN_SCHEMA_BASE must expand to a string literal, because the compiler joins it with the
    // one that follows.
    const std::string type = EVARN_SCHEMA_BASE "/gvzx/2007/relationships/" + kind;
    // Each part made here holds a single relationship, so the fixed Id cannot clash.
    return document(
        "Relationships", "http://schemas.openxmlformats.org/package/2006/relationships",
        element("Relationship", attribute("Target", target) + attribute("Id", "_1") + attribute("Type", type)));
}

std::string contentTypes()
{
    const auto byDefault = [](const char* extension, const char* type) {
        return element("Default", attribute("Extension", extension) + attribute("ContentType", type));
    };
    // Types go by file extension alone; a part such as page.k2d gets none from here.
    return document("Types", "http://schemas.openxmlformats.org/package/2006/content-types",
                    byDefault("rels", "application/vnd.openxmlformats-package.relationships+xml") +
                        byDefault("gvzseq", "application/vnd.brmr-package.gvzx-gvzdocumentsequence+xml") +
                        byDefault("xml", "text/xml"));
}

std::string property(const std::string& name, const std::string& value)
{
    return element("Property", attribute("name", name) + attribute("value", value));
}

std::string listing(const std::string& role, const std::string& mime, const std::string& href)
{
    return element("gvz:Resource", attribute("role", role) + attribute("mime", mime) + attribute("href", href));
}

std::string descriptorOf(const PackageBuilder::Section& section)
{
    return section.name + "/descriptor.xml";
}

} // namespace

PackageBuilder& PackageBuilder::password(std::string text)
{
    m_password = std::move(text);
    return *this;
}

PackageBuilder& PackageBuilder::compression(Compression how)
{
    m_compression = how;
    return *this;
}

PackageBuilder& PackageBuilder::version(std::string text)
{
    m_version = std::move(text);
    return *this;
}

PackageBuilder& PackageBuilder::section(Section section)
{
    m_sections.push_back(std::move(section));
    return *this;
}

PackageBuilder& PackageBuilder::manifestChildren(std::string_view xml)
{
    m_manifestChildren += xml;
    return *this;
}

PackageBuilder& PackageBuilder::manifest(std::string xml)
{
    // Recorded as a change like any other, so it takes the generated manifest's place in the
    // archive, and a later call overrides an earlier one.
    return add(m_layout == Layout::kGVZX ? kGVZXManifest : "manifest.xml", std::move(xml));
}

PackageBuilder& PackageBuilder::add(std::string name, std::string content)
{
    m_changes.push_back({std::move(name), std::move(content)});
    return *this;
}

PackageBuilder& PackageBuilder::add(ZipEntry entry)
{
    // The removal clears a generated or earlier plain entry of this name, which would otherwise
    // stand in the archive beside the finished one.
    return without(m_finishedEntries.emplace_back(std::move(entry)).name);
}

PackageBuilder& PackageBuilder::without(std::string name)
{
    m_changes.push_back({std::move(name), std::nullopt});
    return *this;
}

std::string PackageBuilder::generatedManifest() const
{
    std::string sections;
    for (const Section& section : m_sections) {
        std::string resources;
        // The descriptor keeps its plain type even with a password, in step with
        // generatedEntries(), which stores it unencrypted.
        if (!section.descriptor.empty())
            resources = listing("descriptor", "text/xml", descriptorOf(section));
        for (const Resource& resource : section.resources)
            resources += listing(resource.role, resource.mime + (encryptsResources() ? "-p" : ""), resource.href);
        sections += element("gvz:Section",
                            attribute("type", section.type) + attribute("name", section.name) +
                                attribute("title", section.title),
                            element("gvz:Toc", "", resources));
    }
    return kXMLHeader + element("gvz:Manifest",
                                attribute("xmlns:gvz", "GVZ-Manifest:6.0") + attribute("version", "6.0") +
                                    attribute("objectId", "package"),
                                m_manifestChildren + element("gvz:Sections", "", sections));
}

std::vector<PackageBuilder::Change> PackageBuilder::generatedEntries() const
{
    std::vector<Change> entries;
    if (m_layout == Layout::kClassic) {
        entries.push_back({"manifest.xml", generatedManifest()});
    } else {
        // The second property records that a password was set, not the password itself.
        const std::string properties = property("GVZFormatVersion", m_version.value_or("7.00")) +
                                       (m_password ? property("_PasswordEncryptedDocument", "true") : "");
        entries = {
            {"_rels/.rels", relationships("documentsequence", kSequencePart)},
            {"[Content_Types].xml", contentTypes()},
            {kSequencePart, document("GVZDocumentSequence", EVARN_SCHEMA_BASE "/gvzx/2006/11",
                                     element("ManifestReference", attribute("Source", kGVZXManifest)))},
            {kGVZXManifest, generatedManifest()},
            {kManifestRelationships, relationships("gvzproperties", kPropertiesPart)},
            {kPropertiesPart, kXMLHeader + element("GVZProperties", "", properties)},
        };
    }
    for (const Section& section : m_sections) {
        if (!section.descriptor.empty())
            entries.push_back({descriptorOf(section), section.descriptor});
        for (const Resource& resource : section.resources) {
            // encryptsResources() is false without a password, which covers the dereference. In a
            // classic package the content stays plain here, because bytes() gives every such entry
            // the password as its key.
            entries.push_back({resource.href, encryptsResources() ? encryptedResource(resource.content, *m_password)
                                                                  : resource.content});
        }
    }
    return entries;
}

std::string PackageBuilder::bytes() const
{
    std::vector<Change> changes = generatedEntries();
    // The caller's changes follow the generated entries, so they win in the loop below.
    changes.insert(changes.end(), m_changes.begin(), m_changes.end());

    // An entry stands where its name first came up, with the content that was given last.
    std::map<std::string, Change*> byName;
    // byName points into this vector, so it must not grow or shrink from here on.
    for (Change& change : changes) {
        if (change.name.starts_with('/'))
            change.name.erase(0, 1);
        // The later content moves up to the name's first place and leaves its own place empty.
        // Adding a, b and a again gives a with its last content, then b. A removal moves up as an
        // empty content, and a later add fills the place again.
        if (const auto [first, isNew] = byName.emplace(change.name, &change); !isNew)
            first->second->content = std::exchange(change.content, std::nullopt);
    }

    const bool classic = m_layout == Layout::kClassic;
    std::vector<ZipEntry> entries;
    for (Change& change : changes) {
        if (change.content)
            entries.push_back(
                {change.name, std::move(*change.content), m_compression, classic ? m_password : std::nullopt});
    }
    // Finished entries skip the merge and keep their own compression and key.
    entries.insert(entries.end(), m_finishedEntries.begin(), m_finishedEntries.end());
    // The classic header stands before the archive, whose offsets still count from the archive's
    // own start. Without a version() it is "(GVZ V06.00)", 12 bytes.
    return (classic ? "(GVZ V" + m_version.value_or("06.00") + ')' : "") + zipArchive(entries);
}

} // namespace TestSupport
