#include "evarncore/EVarnCoreUtil.h"

namespace {

/// The keys are made as the library opens, inside the host's call, which an exception would end; a key that finds no
/// memory stays null, and each lookup by it fails for want of memory instead.
CComBSTR keyOrNull(const char16_t* text) noexcept
{
    CComBSTR key;
    returnText(key.put(), text);
    return key;
}

} // namespace

const CComBSTR EVarnCoreUtil::kLAYERS = keyOrNull(u"LAYERS");
const CComBSTR EVarnCoreUtil::kVIEWS = keyOrNull(u"VIEWS");
const CComBSTR EVarnCoreUtil::kOBJECTNODES = keyOrNull(u"OBJECTNODES");
const CComBSTR EVarnCoreUtil::kLINKS = keyOrNull(u"LINKS");

IZrProperty* EVarnCoreUtil::createProperty(GVZToolkit::GVZProperty* /*property*/) noexcept
{
    return nullptr;
}
