/*
 * Supplies what the tests of this folder share: a cache that makes tokens from a node and its
 * resource, an opened package section, and helpers that flatten collected properties and node
 * numbers into plain vectors. A Sheet owns the package behind its section, so it has to outlive
 * the observables and instances taken from it.
 */
#pragma once

#include "gvz/package/Manifest.h"
#include "host/package/PackageReader.h"
#include "objectframework/InstanceTree.h"
#include "objectframework/ObjectDefinitionFilter.h"
#include "objectframework/ObservableCache.h"
#include "objectframework/PropertiesCollector.h"
#include "support/Expectations.h"
#include "support/Files.h"
#include "support/Outline.h"
#include "support/PackageBuilder.h"

namespace ObjectFramework {

using namespace GVZToolkit;
using TestSupport::outline;
using Token = ObservableFactory::ObjectDefinitionToken;
using TreeBuilder = ObservableFactory::InstanceTreeBuilder;

/// Gives an observable one token for each of its graphics nodes. Those of the resource "unknown" cannot be made.
class NodeCache : public ObservableCache
{
public:
    Observable* find(const char16_t* node, const char16_t* resource = u"R")
    {
        // The token on the stack serves only as a search key.
        Token token(node, resource);
        return findByToken(&token);
    }

    /// Moves all tokens of the resource "pending" to the resource of `token`.
    void updateToken(ObservableToken* token) override
    {
        // Node ids are decimal numbers, so as text they lie between "0" and "z".
        Token first(u"0", u"");
        Token last(u"z", u"");
        _changeTokens(first, last, [&](ObservableToken& held) {
            // The cast holds because _makeToken puts nothing but Token objects into the cache.
            auto& node = static_cast<Token&>(held);
            if (node.qualifier() == u"pending")
                node = Token(node.nodeID(), static_cast<Token*>(token)->qualifier());
        });
    }

protected:
    void _makeToken(Observable* observable, ObservableToken::Provider* provider) override
    {
        // Casting to a reference makes an observable that is not graphics throw instead of
        // yielding null.
        const GVZString& resource = dynamic_cast<ObservableGraphics&>(*observable).resourceID();
        if (resource == u"unknown")
            throw GVZUnexpectedException(u"No tokens");
        ObservableUtility::GraphicsIDCollector nodes;
        // No section is passed: the node numbers come from the graphics observable itself.
        ObservableUtility().getGraphicsIDs(observable, &nodes, nullptr);
        for (const std::uint32_t node : nodes.getGraphicsIDs())
            provider->add(std::make_unique<Token>(GVZString(std::to_string(node)), resource));
    }
};

/// The section "s" of a real package, with its descriptor read if it has one.
struct Sheet
{
    // The package needs a section named "s", because the body uses the pointer without a check.
    explicit Sheet(const TestSupport::PackageBuilder& builder)
        : stream(TestSupport::streamOver(builder.bytes())),
          reader(*stream),
          section(reader.getManifest()->findSectionByName(u"s"))
    {
        if (section->findResourceByHREF(u"s/descriptor.xml"))
            section->readDescriptor();
    }

    // The order of the members matters: the reader is built on the stream, the section comes from
    // the reader, and destruction runs the other way round.
    std::unique_ptr<GVZInputStream> stream;
    Host::PackageReader reader;
    GVZSection* section;
};

// Both texts go into the attributes as they are, so they must not contain quotes or other XML
// markup.
inline std::string property(const std::string& name, const std::string& value)
{
    return "<Property name='" + name + "' value='" + value + "'/>";
}

/// Each as "name=value".
inline std::vector<std::string> propertiesOf(Observable* observable)
{
    ObservableUtility::PropertiesCollector collector;
    ObservableUtility().getProperties(observable, &collector);
    std::vector<std::string> texts;
    for (const GVZProperty& found : collector.getProperties())
        texts.push_back((found.name() + u"=" + found.value()).toUTF8());
    return texts;
}

// Without a section there is none to search for instances, which suits graphics observables;
// content elements are passed with theirs.
inline std::vector<std::uint32_t> graphicsIDsOf(Observable* observable, GVZSection* section = nullptr)
{
    ObservableUtility::GraphicsIDCollector collector;
    ObservableUtility().getGraphicsIDs(observable, &collector, section);
    return collector.getGraphicsIDs();
}

} // namespace ObjectFramework
