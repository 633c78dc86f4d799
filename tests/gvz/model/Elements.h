#pragma once

#include "gvz/package/XML.h"
#include "gvzcore/Owner.h"
#include "support/Expectations.h"
#include "support/Xml.h"

#include <string>
#include <vector>

namespace TestSupport {

/// Fills `element` from the start tag of a document's root.
inline void readRoot(GVZCore::GVZXMLBuildable& element, std::string_view document)
{
    struct RootReader : GVZCore::GVZXMLCallback
    {
        void notifyStartElement(const char* /*name*/, const char** attributes) override
        {
            if (auto* root = std::exchange(element, nullptr))
                root->parseAttributeList(attributes);
        }
        GVZCore::GVZXMLBuildable* element = nullptr;
    } reader;
    reader.element = &element;
    parseXml(document, reader);
}

/// A new element with these attributes, given as in a start tag.
template <class Element, class... Args>
std::unique_ptr<Element> withAttributes(const std::string& attributes, Args... args)
{
    auto element = std::make_unique<Element>(args...);
    readRoot(*element, "<e " + attributes + "/>");
    return element;
}

/// Notes what it is told: "changed" or "deleted".
struct ListeningOwner : GVZCore::GVZOwner
{
    void notifyOwnerChanged(GVZCore::IGVZOwnable& /*ownable*/) override { heard.emplace_back("changed"); }
    void notifyOwnableDeletion(GVZCore::IGVZOwnable& /*ownable*/) override { heard.emplace_back("deleted"); }

    std::vector<std::string> heard;
};

} // namespace TestSupport
