#include "gvz/opc/GVZXProperties.h"

#include "gvz/opc/DocumentWriting.h"
#include "gvz/package/XML.h"

namespace GVZToolkit {

GVZXGVZProperties::GVZXGVZProperties()
{
    setSchemaID(u"6B241FB6-E174-4B01-9685-60381F320DA7");
}

void GVZXGVZProperties::serializeXML(GVZXMLSerializer& serializer)
{
    startDocument(serializer, u"GVZProperties", {});
    getSerializable().serializeXML(serializer, Serialize::kElementOpen);
    serializer.endElement();
}

void GVZXGVZProperties::set(const char* name, const GVZString& value)
{
    addPropertyByValues(name, value);
}

GVZString GVZXGVZProperties::get(const char* name) const
{
    const GVZProperty* property = findProperty(name);
    return property ? property->value() : GVZString();
}

GVZString GVZXGVZProperties::take(const char* name, const GVZString& value)
{
    if (!value.empty())
        set(name, value);
    return value;
}

} // namespace GVZToolkit
