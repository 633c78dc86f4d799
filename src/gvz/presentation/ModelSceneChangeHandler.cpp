/*
 * Stores user attributes for a scene change and writes them as a single child element. Derived
 * changes start their own element, write their content and finish with endElement(), which puts
 * the user attributes last.
 */
#include "gvz/presentation/ModelSceneChangeHandler.h"

#include "gvzcore/xml/XMLSerializer.h"

#include <set>

namespace GVZToolkit {

void GVZModelSceneChangeHandler::serializeXML(GVZXMLSerializer& serializer, std::uint32_t /*flags*/)
{
    if (m_userAttributes.empty())
        return;
    serializer.startElement(u"UserAttributes");
    std::set<GVZString> written; // a repeated attribute would make the whole document malformed
    for (const auto& attribute : m_userAttributes) {
        // The prefix is part of the key: "a:" with "x" and "b:" with "x" are both written, while a
        // second "a:x" is dropped.
        if (written.insert(attribute->namespacePrefix + attribute->name).second)
            serializer.addAttribute(attribute->name, attribute->value, attribute->namespacePrefix);
    }
    serializer.endElement();
}

void GVZModelSceneChangeHandler::addUserAttribute(const GVZString& name, const GVZString& value,
                                                  const GVZString& namespacePrefix)
{
    if (namespacePrefix.empty() || name.empty() || value.empty())
        throw GVZInvalidArgumentException(u"The namespace, attribute and value must all be non null strings");
    allocating(kHandlerAllocationFailed, [&] {
        m_userAttributes.push_back(std::make_unique<UserAttribute>(UserAttribute{name, value, namespacePrefix}));
    });
}

std::unique_ptr<GVZIterator<GVZModelSceneChangeHandler::UserAttribute*>>
GVZModelSceneChangeHandler::getUserAttributes() const
{
    // The iterator gets its own list of pointers, so attributes added later do not appear in it.
    // Each attribute is allocated separately, so growth of the member list leaves these pointers
    // valid.
    std::vector<UserAttribute*> attributes;
    for (const auto& attribute : m_userAttributes)
        attributes.push_back(attribute.get());
    return allocate<GVZVectorIterator<UserAttribute*>>(u"Failed to allocate iterator", std::move(attributes));
}

void GVZModelSceneChangeHandler::endElement(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    // The qualified name bypasses virtual dispatch; a virtual call would re-enter the derived
    // serializeXML() that called this method, without end.
    GVZModelSceneChangeHandler::serializeXML(serializer, flags);
    serializer.endElement();
}

} // namespace GVZToolkit
