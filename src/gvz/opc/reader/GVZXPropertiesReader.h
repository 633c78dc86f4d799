/*
 * Matches property names from the XML parser with virtual methods, which a subclass overrides to
 * receive the values; the defaults just return what they are given.
 */
#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/xml/XMLCallback.h"

namespace GVZToolkit {

/// Reads the properties of a GVZX package from the "Property" elements that have a known name and a value.
class GVZXGVZPropertiesReader : public GVZXMLCallback
{
public:
    // These texts are compared exactly, case included, with the name attribute. A new property
    // needs a constant here, a method below and a row in the table that pairs them.
    static constexpr char kSourceProductVendor[] = "SourceProductVendor";
    static constexpr char kSourceProductName[] = "SourceProductName";
    static constexpr char kSourceProductVersion[] = "SourceProductVersion";
    static constexpr char kGVZProductVendor[] = "GVZProductVendor";
    static constexpr char kGVZProductVersion[] = "GVZProductVersion";
    static constexpr char kGVZToolkitVersion[] = "GVZToolkitVersion";
    static constexpr char kGVZFormatVersion[] = "GVZFormatVersion";
    static constexpr char kPasswordEncryptedDocument[] = "_PasswordEncryptedDocument";

    // A Property element with a null list throws GVZInvalidArgumentException. Prefixes are not
    // cut, so a prefixed element or attribute name does not match.
    void notifyStartElement(const char* name, const char** list) override;

    virtual GVZString _provideSourceProductVendor(const GVZString& value) { return value; }
    virtual GVZString _provideSourceProductName(const GVZString& value) { return value; }
    virtual GVZString _provideSourceProductVersion(const GVZString& value) { return value; }
    virtual GVZString _provideGVZProductVendor(const GVZString& value) { return value; }
    virtual GVZString _provideGVZProductVersion(const GVZString& value) { return value; }
    virtual GVZString _provideGVZToolkitVersion(const GVZString& value) { return value; }
    virtual GVZString _provideGVZFormatVersion(const GVZString& value) { return value; }
    // The value arrives as text like the others, so an override has to interpret it.
    virtual GVZString _providePasswordEncryptedDocument(const GVZString& value) { return value; }
};

} // namespace GVZToolkit
