#include "gvzcore/MIME.h"

#include "gvzcore/ansi/String.h"

#include <span>

namespace GVZCore {
namespace {

struct tMIMEPair
{
    std::u16string_view type;
    std::u16string_view extension;
};

/// These hold in both directions.
constexpr tMIMEPair kPlainTypes[] = {
    {u"model/vnd.gvz", u"gvz"},
    {u"application/x-gvz", u"gvz"},
    {u"drawing/x-gvz", u"gvz"},
    {u"application/x-k2d", u"k2d"},
    {u"application/x-k3d", u"k3d"},
    {u"application/x-mvh", u"mvh"},
    {u"application/x-tkr-state", u"pia"},
    {u"image/bmp", u"bmp"},
    {u"image/cals", u"cals"},
    {u"image/flic", u"flc"},
    {u"image/gif", u"gif"},
    {u"image/ig4", u"ig4"},
    {u"image/jpeg", u"jpg"},
    {u"image/pcx", u"pcx"},
    {u"image/pict", u"pct"},
    {u"image/png", u"png"},
    {u"image/rlc", u"rlc"},
    {u"image/targa", u"tga"},
    {u"image/tiff", u"tif"},
    {u"text/plain", u"txt"},
    {u"text/xml", u"xml"},
    {u"application/x-font", u"ef_"},
    {u"application/vnd.openxmlformats-package.relationships+xml", u"rels"},
    {u"application/vnd.brmr-package.gvzx-gvzdocumentsequence+xml", u"gvzseq"},
    {u"application/vnd.ms-package.xps-fixeddocumentsequence+xml", u"fdseq"},
    {u"application/vnd.ms-package.xps-fixeddocument+xml", u"fdoc"},
    {u"application/vnd.ms-package.xps-fixedpage+xml", u"fpage"},
    {u"application/vnd.ms-opentype", u"ttf"},
    {u"application/vnd.ms-package.xps-resourcedictionary+xml", u"xml"},
    {u"application/vnd.ms-package.obfuscated-opentype", u"odttf"},
};

/// The "-s" variants, from type to extension.
constexpr tMIMEPair kVariantTypes[] = {
    {u"application/x-k2d-s", u"k2d_s"},
    {u"application/x-k3d-s", u"k3d_s"},
    {u"application/x-mvh-s", u"mvh_s"},
    {u"application/x-tkr-state-s", u"pia_s"},
    {u"image/bmp-s", u"bmp_s"},
    {u"image/cals-s", u"cals_s"},
    {u"image/flic-s", u"flc_s"},
    {u"image/gif-s", u"gif_s"},
    {u"image/ig4-s", u"ig4_s"},
    {u"image/jpeg-s", u"jpg_s"},
    {u"image/pcx-s", u"pcx_s"},
    {u"image/pict-s", u"pct_s"},
    {u"image/png-s", u"png_s"},
    {u"image/rlc-s", u"rlc_s"},
    {u"image/targa-s", u"tga_s"},
    {u"image/tiff-s", u"tif_s"},
    {u"text/plain-s", u"txt_s"},
    {u"text/xml-s", u"xml_s"},
    {u"application/x-font-s", u"ef__s"},
    {u"application/vnd.ms-package.xps-fixedpage+xml-s", u"fpage_s"},
    {u"application/vnd.ms-opentype-s", u"ttf_s"},
    {u"application/vnd.ms-package.xps-resourcedictionary+xml-s", u"xml_s"},
    {u"application/vnd.ms-package.obfuscated-opentype-s", u"odttf_s"},
};

/// The few "-s" variants that are known from extension to type. The fixed page has another type in this direction.
constexpr tMIMEPair kVariantExtensions[] = {
    {u"application/vnd.brmr-package.gvzx-fixedpage+xml-s", u"fpage_s"},
    {u"application/vnd.ms-opentype-s", u"ttf_s"},
    {u"application/vnd.ms-package.obfuscated-opentype-s", u"odttf_s"},
};

using Table = std::span<const tMIMEPair>;

} // namespace

const char16_t* GVZMIME::GetExtension(const char16_t* type) noexcept
{
    const std::u16string_view key = viewOf(type);
    for (const Table table : {Table(kPlainTypes), Table(kVariantTypes)}) {
        for (const tMIMEPair& pair : table) {
            if (pair.type == key)
                return pair.extension.data();
        }
    }
    return nullptr;
}

std::vector<const char16_t*> GVZMIME::GetTypes(const char16_t* extension)
{
    const std::u16string_view key = viewOf(extension);
    std::vector<const char16_t*> types;
    for (const Table table : {Table(kPlainTypes), Table(kVariantExtensions)}) {
        for (const tMIMEPair& pair : table) {
            if (pair.extension == key)
                types.push_back(pair.type.data());
        }
    }
    return types;
}

} // namespace GVZCore
