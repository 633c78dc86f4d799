/*
 * Turns a Property start tag into one call of the provide method that its name selects from a
 * table. The call is made at the start tag, so nothing is kept between elements.
 */
#include "gvz/opc/reader/GVZXPropertiesReader.h"

#include "gvz/package/Attributes.h"

namespace GVZToolkit {
namespace {

using Reader = GVZXGVZPropertiesReader;
using Provide = GVZString (Reader::*)(const GVZString&);

// The rows point to virtual methods, so a call through them reaches a subclass's override.
constexpr Keyword<Provide> kProviders[] = {
    {Reader::kSourceProductVendor, &Reader::_provideSourceProductVendor},
    {Reader::kSourceProductName, &Reader::_provideSourceProductName},
    {Reader::kSourceProductVersion, &Reader::_provideSourceProductVersion},
    {Reader::kGVZProductVendor, &Reader::_provideGVZProductVendor},
    {Reader::kGVZProductVersion, &Reader::_provideGVZProductVersion},
    {Reader::kGVZToolkitVersion, &Reader::_provideGVZToolkitVersion},
    {Reader::kGVZFormatVersion, &Reader::_provideGVZFormatVersion},
    {Reader::kPasswordEncryptedDocument, &Reader::_providePasswordEncryptedDocument},
};

} // namespace

void GVZXGVZPropertiesReader::notifyStartElement(const char* name, const char** list)
{
    if (name != std::string_view("Property"))
        return;
    const Attributes attributes(list, kNoPrefixes);
    Provide provide = nullptr;
    GVZString value;
    // An unknown name leaves provide null, and the short circuit then keeps that null from being
    // called. An empty value still counts as present.
    if (attributes.read("name", provide, kProviders) && attributes.read("value", value))
        (this->*provide)(value);
}

} // namespace GVZToolkit
