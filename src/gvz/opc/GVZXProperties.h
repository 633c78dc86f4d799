#pragma once

#include "gvz/opc/XMLPart.h"
#include "gvz/opc/reader/GVZXPropertiesReader.h"
#include "gvz/package/PropertySet.h"

namespace GVZToolkit {

/// The part that describes the producer and the format of a GVZX package. It starts without a name. A later value
/// replaces an earlier one, except that an empty value in a document is ignored.
class GVZXGVZProperties : public OPCXMLPart, public GVZXGVZPropertiesReader, private GVZPropertySet
{
public:
    GVZXGVZProperties();
    ~GVZXGVZProperties() override { _notifyOwnersOfDeletion(); }

    void serializeXML(GVZXMLSerializer& serializer) override;

    void setSourceProductVendor(const GVZString& value) { set(kSourceProductVendor, value); }
    void setSourceProductName(const GVZString& value) { set(kSourceProductName, value); }
    void setSourceProductVersion(const GVZString& value) { set(kSourceProductVersion, value); }
    void setGVZProductVendor(const GVZString& value) { set(kGVZProductVendor, value); }
    void setGVZProductVersion(const GVZString& value) { set(kGVZProductVersion, value); }
    void setGVZToolkitVersion(const GVZString& value) { set(kGVZToolkitVersion, value); }
    void setGVZFormatVersion(const GVZString& value) { set(kGVZFormatVersion, value); }
    void setPasswordEncryptedDocument(const GVZString& value) { set(kPasswordEncryptedDocument, value); }

    // Empty when not set.
    GVZString getGVZFormatVersion() const { return get(kGVZFormatVersion); }
    GVZString getPasswordEncryptedDocument() const { return get(kPasswordEncryptedDocument); }

    GVZString _provideSourceProductVendor(const GVZString& value) override { return take(kSourceProductVendor, value); }
    GVZString _provideSourceProductName(const GVZString& value) override { return take(kSourceProductName, value); }
    GVZString _provideSourceProductVersion(const GVZString& value) override
    {
        return take(kSourceProductVersion, value);
    }
    GVZString _provideGVZProductVendor(const GVZString& value) override { return take(kGVZProductVendor, value); }
    GVZString _provideGVZProductVersion(const GVZString& value) override { return take(kGVZProductVersion, value); }
    GVZString _provideGVZToolkitVersion(const GVZString& value) override { return take(kGVZToolkitVersion, value); }
    GVZString _provideGVZFormatVersion(const GVZString& value) override { return take(kGVZFormatVersion, value); }
    GVZString _providePasswordEncryptedDocument(const GVZString& value) override
    {
        return take(kPasswordEncryptedDocument, value);
    }

private:
    using GVZPropertySet::serializeXML;

    void set(const char* name, const GVZString& value);
    GVZString get(const char* name) const;
    GVZString take(const char* name, const GVZString& value);
};

} // namespace GVZToolkit
