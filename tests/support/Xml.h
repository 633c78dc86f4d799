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

/// Whether `xmllint --noout` accepts the document, by its exit status.
testing::AssertionResult passesXmllint(std::string_view document);

} // namespace TestSupport
