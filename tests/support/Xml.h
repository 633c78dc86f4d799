#pragma once

#include "gvzcore/xml/XMLCallback.h"
#include "gvzcore/xml/XMLElement.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace TestSupport {

/// Parses a document from text.
void parseXml(std::string_view document, GVZCore::GVZXMLCallback& reader);

/// What `element` writes with these flags, without an XML header.
std::string writtenXml(GVZCore::GVZXMLSerializableBase& element, std::uint32_t flags);

/// What passesXmllint() makes of namespace errors, for which xmllint still exits with 0.
enum class XmlNamespaces
{
    kIgnored, ///< for an element without the root that declares its prefix, and the format's own quirks
    kChecked, ///< for a document that declares every prefix that it uses
};

/// Whether `xmllint --noout` accepts the document, by its exit status; when namespaces are checked, also by its
/// silence.
testing::AssertionResult passesXmllint(std::string_view document, XmlNamespaces namespaces = XmlNamespaces::kIgnored);

} // namespace TestSupport
