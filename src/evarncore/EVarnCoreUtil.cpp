#include "evarncore/EVarnCoreUtil.h"

const CComBSTR EVarnCoreUtil::kLAYERS(u"LAYERS");
const CComBSTR EVarnCoreUtil::kVIEWS(u"VIEWS");
const CComBSTR EVarnCoreUtil::kOBJECTNODES(u"OBJECTNODES");
const CComBSTR EVarnCoreUtil::kLINKS(u"LINKS");

IZrProperty* EVarnCoreUtil::createProperty(GVZToolkit::GVZProperty* /*property*/) noexcept
{
    return nullptr;
}
