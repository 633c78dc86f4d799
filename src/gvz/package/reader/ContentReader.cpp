/*
 * Turns the parse events of a content document into items, child objects and property sets, and
 * hands them to the provide methods at their end tags. Depth steers the control flow: the root
 * decides whether the document counts as content, the next level selects a list, and its items may
 * hold nested elements. Elements under construction wait on the stack m_open, each beside its
 * unresolved references. A list's references are resolved at its end tag, those of property sets
 * at the root's.
 */
#include "gvz/package/reader/ContentReader.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/Property.h"
#include "gvz/package/reader/HandOn.h"

namespace GVZToolkit {
namespace {

// A depth is the number of open ancestors: in Content, Objects, Object, Properties the elements
// stand at 0, 1, 2 and 3, and from 3 on they count as nested.
constexpr std::uint32_t kRootDepth = 0;
constexpr std::uint32_t kListDepth = 1;
constexpr std::uint32_t kItemDepth = 2;

constexpr char16_t kNoOpenItem[] = u"The PropertyContainer stack and UnresolvedList stack should not be empty.";
constexpr char16_t kNoOpenNested[] = u"The stacks of propertycontainers and unresolved references should not be empty.";

} // namespace

/// One of the lists below the root.
struct GVZContentReader::tList
{
    std::string_view name;
    // The bit of m_flags without which the list is passed over.
    std::uint32_t flag;
    std::string_view itemName;
    // Pushes the entry that provideItem pops, so both must mean the same element class, or close()
    // throws.
    void (GVZContentReader::*openItem)(const char** attributes);
    void (GVZContentReader::*provideItem)();
    void (GVZContentReader::*resolve)(const char* name); // may be null
};

void GVZContentReader::notifyStartDocument()
{
    // Clears what a document broken off by an exception may have left. The flags and the filter
    // stay, as they were chosen for the document now starting.
    m_declaredNamespaces.clear();
    m_depth = 0;
    m_foreignDocument = false;
    m_list = nullptr;
    m_open.clear();
}

void GVZContentReader::notifyStartElement(const char* qualifiedName, const char** attributes)
{
    const std::string_view name = withoutPrefix(qualifiedName, kPackagePrefixes);
    // Properties below keep their attributes under the prefixes that inner elements declare too, and only the root
    // declares them when the document is written again.
    if (m_depth != kRootDepth && !m_foreignDocument)
        m_declaredNamespaces.add(attributes);
    // The depth rises after this choice and falls before the one in notifyEndElement(), so both
    // tags of an element reach the same case: an item goes from 2 to 3 and back to 2.
    switch (m_depth++) {
    case kRootDepth:
        startRoot(name, attributes);
        break;
    case kListDepth:
        startList(name);
        break;
    case kItemDepth:
        if (m_list && name == m_list->itemName)
            (this->*m_list->openItem)(attributes);
        break;
    default:
        startNested(name, attributes);
    }
}

void GVZContentReader::notifyEndElement(const char* qualifiedName)
{
    const std::string_view name = withoutPrefix(qualifiedName, kPackagePrefixes);
    switch (--m_depth) {
    case kRootDepth:
        // The name is passed on as a C string, so the view must end where the qualified name ends.
        endRoot(name.data());
        break;
    case kListDepth:
        // startList() sets m_list only on a match, so it has to be cleared here, or the items of a
        // skipped list would be handled as this one's.
        if (const tList* list = std::exchange(m_list, nullptr); list && list->resolve)
            (this->*list->resolve)(name.data());
        break;
    case kItemDepth:
        if (m_list)
            (this->*m_list->provideItem)();
        break;
    default:
        if (isChildObject(name))
            _provideChildObject();
        else if (name == "Properties")
            _providePropertySet();
    }
}

void GVZContentReader::startRoot(std::string_view name, const char** attributes)
{
    // Under any other root no list is selected and no namespaces are gathered.
    m_foreignDocument = name != "Content";
    if (m_foreignDocument || !attributes)
        return;
    for (const auto [attribute, value] : Attributes(attributes, kPackagePrefixes)) {
        // The filter sees the version first, and this reader receives the filter's answer.
        if (attribute == "version" && (m_flags & kProvideVersion))
            provideVersion(m_filter ? m_filter->provideVersion(value.data()) : value.data());
    }
    // The root's namespaces are added here because only now is it known that the document is not
    // foreign.
    m_declaredNamespaces.add(attributes);
}

void GVZContentReader::endRoot(const char* name)
{
    resolvePropertySets(name);
    // Flags and filter serve one document; the next is read in full and unfiltered unless they are
    // set again.
    m_flags = kProvideAll;
    m_filter = nullptr;
}

void GVZContentReader::startList(std::string_view name)
{
    using Builder = GVZXMLElementBuilder;
    using Self = GVZContentReader;
    // Static, because m_list keeps pointing into the table after this method has returned.
    static constexpr tList kLists[] = {
        {"Classes", kProvideClasses, "Class", &Self::open<&Builder::buildClass>, &Self::_provideClass,
         &Self::resolveClasses},
        {"Features", kProvideFeatures, "Feature", &Self::open<&Builder::buildFeature>, &Self::_provideFeature,
         &Self::resolveFeatures},
        {"Entities", kProvideEntities, "Entity", &Self::open<&Builder::buildEntity>, &Self::_provideEntity,
         &Self::resolveEntities},
        {"Objects", kProvideObjects, "Object", &Self::open<&Builder::buildObject>, &Self::_provideObject,
         &Self::resolveObjects},
        {"Groups", kProvideGroups, "Group", &Self::open<&Builder::buildGroup>, &Self::_provideGroup,
         &Self::resolveGroups},
        {"SharedProperties", kProvideSharedProperties, "Properties", &Self::open<&Builder::buildPropertySet>,
         &Self::_provideSharedProperty, nullptr},
    };

    for (const tList& list : kLists) {
        if (name == list.name && (m_flags & list.flag) && !m_foreignDocument)
            m_list = &list;
    }
}

void GVZContentReader::startNested(std::string_view name, const char** attributes)
{
    // Child objects and property sets are pushed until their end tags. A Property joins the
    // innermost open element immediately, and its end tag needs no work.
    if (isChildObject(name))
        open<&GVZXMLElementBuilder::buildObject>(attributes);
    else if (name == "Properties")
        open<&GVZXMLElementBuilder::buildPropertySet>(attributes);
    else if (name == "Property" && !m_open.empty())
        m_open.back().element->addProperty(m_builder.buildProperty(attributes));
}

bool GVZContentReader::isChildObject(std::string_view name) const noexcept
{
    return name == "Object" && m_list && m_list->flag == kProvideObjects;
}

template <auto Build>
void GVZContentReader::open(const char** attributes)
{
    // Checked before building, so the stack never grows beyond kMaxNesting entries.
    if (m_open.size() >= kMaxNesting)
        throw GVZOverflowException(u"The content document nests its objects or property sets too deeply");
    tUnresolvedList unresolved;
    // Held as the common base, so that one stack takes every kind. If the builder throws, the
    // stack is unchanged.
    std::unique_ptr<GVZPropertySet> element = (m_builder.*Build)(attributes, unresolved);
    m_open.push_back({std::move(element), std::move(unresolved)});
}

template <class Element>
auto GVZContentReader::close(const char16_t* messageWhenEmpty, const std::source_location& where) -> tOpen<Element>
{
    if (m_open.empty())
        throw GVZUnexpectedException(messageWhenEmpty, where);
    auto& [element, unresolved] = m_open.back();
    // The type is checked before ownership moves, so a mismatch leaves the entry on the stack.
    if (!dynamic_cast<Element*>(element.get()))
        throw GVZUnexpectedException(u"Incorrect element type on property container stack.", where);

    tOpen<Element> closed{std::unique_ptr<Element>(static_cast<Element*>(element.release())), std::move(unresolved)};
    // Only now may the entry go, since the two names above are references into it.
    m_open.pop_back();
    return closed;
}

template <class Element>
void GVZContentReader::provideItem(std::unique_ptr<Element> (GVZContentReader::*provide)(std::unique_ptr<Element>,
                                                                                         const tUnresolvedList&),
                                   const std::source_location& where)
{
    // Element is deduced from the provide method, which restores the class that the stack entry
    // had lost.
    auto [element, unresolved] = close<Element>(kNoOpenItem, where);
    handOn(m_filter, *this, provide, std::move(element), unresolved);
}

// These methods without parameters give the table entries a single pointer type, whatever the
// class of the item.
void GVZContentReader::_provideClass()
{
    provideItem(&GVZContentReader::provideClass);
}

void GVZContentReader::_provideFeature()
{
    provideItem(&GVZContentReader::provideFeature);
}

void GVZContentReader::_provideEntity()
{
    provideItem(&GVZContentReader::provideEntity);
}

void GVZContentReader::_provideObject()
{
    provideItem(&GVZContentReader::provideObject);
}

void GVZContentReader::_provideGroup()
{
    provideItem(&GVZContentReader::provideGroup);
}

// Handles a Properties element at item depth; the same name further down goes to
// _providePropertySet().
void GVZContentReader::_provideSharedProperty()
{
    provideItem(&GVZContentReader::provideSharedProperty);
}

void GVZContentReader::_provideChildObject()
{
    auto [child, unresolved] = close<GVZObject>(kNoOpenNested);
    GVZObject* parent = nullptr;
    // Inner end tags come first, so for object B inside A, B is provided while its parent A is
    // still open on the stack. With nothing open, the parent is null.
    if (!m_open.empty()) {
        parent = dynamic_cast<GVZObject*>(m_open.back().element.get());
        if (!parent)
            throw GVZUnexpectedException(u"The container at the top of the stack should be a GVZObject.");
    }
    handOn(m_filter, *this, &GVZContentReader::provideChildObject, std::move(child), parent, unresolved);
}

void GVZContentReader::_providePropertySet()
{
    auto [set, unresolved] = close<GVZPropertySet>(kNoOpenNested);
    // Unlike a child object, a nested set cannot do without an owner, which is passed by reference
    // and stays on the stack.
    if (m_open.empty())
        throw GVZUnexpectedException(
            u"The property container stack should have owner container for the current property set.");
    handOn(m_filter, *this, &GVZContentReader::providePropertySet, std::move(set), *m_open.back().element, unresolved);
}

} // namespace GVZToolkit
