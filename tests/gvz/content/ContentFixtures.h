/*
 * Builds small content documents as XML text and turns what a content holds back into strings, so
 * that a test compares one line with another. Library joins the two: it serves a document from a
 * fake package and loads it on the first access to an element or a property set. The describing
 * functions write "null" for a missing result, which keeps it apart from an empty one.
 */
#pragma once

#include "gvz/package/Content.h"
#include "support/Expectations.h"
#include "support/FakePackageReader.h"
#include "support/Xml.h"

#include <string>

namespace ContentTest {

using namespace GVZToolkit;
using namespace TestSupport;

// The arguments go in unescaped, so they must not contain an apostrophe, "<" or a bare "&".
inline std::string property(const std::string& name, const std::string& value, const std::string& category = "")
{
    return "<Property name='" + name + "' value='" + value + "' category='" + category + "'/>";
}

/// The texts that `make` gives for 0 to count - 1, joined.
template <class Make>
std::string repeated(std::size_t count, Make make)
{
    // `make` also gets the next number, so that an item can refer to its successor: a count of 2
    // calls it with "0", "1" and then "1", "2".
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += make(std::to_string(i), std::to_string(i + 1));
    return text;
}

/// What `describe` says of each item, with spaces between.
template <class Range, class Describe>
std::string listed(const Range& items, Describe describe)
{
    std::string text;
    for (const auto* item : items)
        text += (text.empty() ? "" : " ") + describe(*item).toUTF8();
    return text;
}

template <class Range>
std::string ids(const Range& items)
{
    return listed(items, [](const auto& item) { return item.id(); });
}

// Chosen for the iterators that the content hands out; it consumes the iterator.
template <class Iterator>
std::string ids(std::unique_ptr<Iterator> items)
{
    return items ? ids(each(std::move(items))) : "null";
}

inline std::string values(std::unique_ptr<GVZIterator<GVZProperty*>> properties)
{
    const auto describe = [](const GVZProperty& item) { return item.name() + u"=" + item.value(); };
    return properties ? listed(each(std::move(properties)), describe) : "null";
}

inline std::string valueOf(const GVZProperty* found)
{
    return found ? found->value().toUTF8() : "null";
}

/// A package with one content, "c", whose document has `lists` below its root. It is not loaded yet.
struct Library
{
    explicit Library(const std::string& lists) { setDocument(lists); }

    // Replaces the entry in the package only. A content that is already loaded has to be loaded
    // again to show it.
    void setDocument(const std::string& lists)
    {
        package.entries["c.content.xml"] = "<Content>" + lists + "</Content>";
    }

    // Loads by itself, so a test must prepare the package before the first use. The id has to
    // exist, because the result is dereferenced unchecked.
    GVZContentElement& operator[](const GVZString& id)
    {
        content.load();
        return *content.getElement(id);
    }

    GVZPropertySet& set(const GVZString& id)
    {
        content.load();
        return *content.sharedPropertySets().lookup(id);
    }

    // Declared before the content, which keeps its address and must be destroyed first.
    FakePackageReader package;
    GVZContent content{&package, u"c"};
};

inline void readInstances(GVZContent& content, const GVZString& resourceID, const std::string& instances)
{
    // The reader must know which resource the instances belong to before it parses them.
    content.resourceReader().setObjectID(resourceID);
    parseXml("<SectionContent version='9'><Instances>" + instances + "</Instances></SectionContent>",
             content.resourceReader());
}

inline std::string instance(const std::string& id, const std::string& renderable)
{
    return "<Instance id='" + id + "' renderableRef='" + renderable + "'/>";
}

} // namespace ContentTest
