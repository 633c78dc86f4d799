#pragma once

#include "gvz/presentation/ContentPresentation.h"
#include "gvz/presentation/ContentPresentationDocument.h"
#include "gvz/presentation/ContentPresentationModelViewNode.h"
#include "gvz/presentation/ContentPresentationView.h"
#include "gvz/presentation/PropertyReference.h"
#include "gvzcore/xml/XMLSerializer.h"
#include "support/Expectations.h"
#include "support/Xml.h"

#include <regex>
#include <string>

// Documents and outlines that the tests of presentations share.
namespace PresentationTests {

using namespace GVZToolkit;
using namespace TestSupport;

using Document = GVZContentPresentationDocument;
using ModelView = GVZContentPresentationModelViewNode;
using Node = GVZContentPresentationNode;
using Presentation = GVZContentPresentation;
using ReferenceNode = GVZContentPresentationReferenceNode;
using View = GVZContentPresentationView;

inline std::string documentOf(const std::string& presentations)
{
    return R"(<ContentPresentation version="1.0"><Presentations>)" + presentations +
           "</Presentations></ContentPresentation>";
}

inline std::string presentationOf(const std::string& views, const std::string& id = "p")
{
    return "<Presentation id=\"" + id + "\"><Views>" + views + "</Views></Presentation>";
}

inline std::string viewOfNodes(const std::string& nodes, const std::string& id = "v")
{
    return "<View id=\"" + id + "\"><Nodes>" + nodes + "</Nodes></View>";
}

/// A document with one presentation "p", whose one view "v" holds these nodes.
inline std::string documentOfNodes(const std::string& nodes)
{
    return documentOf(presentationOf(viewOfNodes(nodes)));
}

/// A text that is laid out for reading, as the serializer would write it: without its line breaks and indentation.
inline std::string compact(const std::string& xml)
{
    return std::regex_replace(std::regex_replace(xml, std::regex(R"(\s*\n\s*(<|$))"), "$1"), std::regex(R"(\n\s*)"),
                              " ");
}

inline std::string written(GVZXMLSerializableBase& element)
{
    return writtenXml(element, Serialize::kContentPresentation);
}

/// What `base` writes into the element "Derived" that a derived class has started.
inline std::string writtenAsBase(GVZXMLSerializableBase& base, std::uint32_t flags)
{
    struct Derived : GVZXMLSerializable
    {
        explicit Derived(GVZXMLSerializableBase& share) : base(share) {}
        void serializeXML(GVZXMLSerializer& serializer, std::uint32_t given) override
        {
            serializer.startElement(u"Derived");
            base.serializeXML(serializer, given | Serialize::kElementOpen);
            serializer.endElement();
        }
        GVZXMLSerializableBase& base;
    } derived(base);
    return writtenXml(derived, flags);
}

/// The elements as "id" or "id=label", separated by blanks.
template <class Iterator>
std::string outline(std::unique_ptr<Iterator> elements)
{
    std::string text;
    for (const auto* element : each(std::move(elements))) {
        text += (text.empty() ? "" : " ") + element->id().toUTF8();
        if (!element->label().empty())
            text += "=" + element->label().toUTF8();
    }
    return text;
}

} // namespace PresentationTests
