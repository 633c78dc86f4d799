#pragma once

#include "platform/com/Variant.h"

// Objects of all four classes offer IZrResource and IDispatch.
inline constexpr CLSID CLSID_ZrResource = guidOf("{E5B18E0F-804D-4FAF-A315-8E4B56BC9B80}");
/// Also IZrFontResource.
inline constexpr CLSID CLSID_ZrFontResource = guidOf("{65E0B7F3-42E7-410C-907E-AB0CD2621EF7}");
/// Also IZrGraphicResource.
inline constexpr CLSID CLSID_ZrGraphicResource = guidOf("{CDA6ADBC-6248-4FCB-8F87-5C4C68D0C4CF}");
/// Also IZrImageResource and IZrGraphicResource.
inline constexpr CLSID CLSID_ZrImageResource = guidOf("{D6C06F41-4B91-434F-8CFF-2D6084886D88}");

/// A resource of the package, as the host and the scene see it. Until one is attached, what asks about it is
/// E_UNEXPECTED.
struct IZrResource : IUnknown
{
    COM_INTERFACE(IZrResource, IUnknown, "{A7F17834-A761-4B59-9AC1-BFB460EA59FD}");

    virtual HRESULT get_Href(BSTR* href) = 0;
    virtual HRESULT get_MimeType(BSTR* mimeType) = 0;
    virtual HRESULT get_ObjectID(BSTR* objectID) = 0;
    virtual HRESULT get_Role(BSTR* role) = 0;
    /// The size that the package claims. For a font, which is read whole into memory, it is the true size.
    virtual HRESULT get_Size(std::uint32_t* bytes) = 0;
    /// A new stream of the decrypted and inflated bytes.
    virtual HRESULT get_Stream(IStream** stream) = 0;
    /// Why a stream of this resource last failed to open or to read; empty when none did.
    virtual HRESULT get_Failure(BSTR* text) = 0;
    /// The object id of the parent; empty without one.
    virtual HRESULT get_ParentID(BSTR* objectID) = 0;
    /// Keeps no reference, so parents that form a cycle keep nothing alive.
    virtual HRESULT put_Parent(IZrResource* parent) = 0;
    /// A VT_BYREF variant that points to the GVZToolkit::GVZResource.
    virtual HRESULT get_PackageResource(VARIANT* resource) = 0;
    /// Attaches one, in the same form. It is borrowed, and must live as long as its bytes are asked for.
    virtual HRESULT put_PackageResource(VARIANT resource) = 0;
};

/// What EVarnScene::AddFont() needs to know of an embedded font.
struct IZrFontResource : IUnknown
{
    COM_INTERFACE(IZrFontResource, IUnknown, "{07794F9E-AD6E-49A3-9DFA-6751DCEDE801}");

    virtual HRESULT get_CanonicalName(BSTR* name) = 0;
    virtual HRESULT get_CharacterCode(std::uint8_t* characterCode) = 0;
    virtual HRESULT get_LogfontName(BSTR* name) = 0;
    virtual HRESULT get_Privilege(std::uint8_t* privilege) = 0;
    virtual HRESULT get_Request(std::uint32_t* request) = 0;
};

/// Marks a resource as a raster image.
struct IZrImageResource : IDispatch
{
    COM_INTERFACE(IZrImageResource, IDispatch, "{53568BF5-7393-4BC3-8A5B-B5B42CDECCE5}");
};

/// How much of a graphic's transform applies when it is placed on the paper.
enum class ZrTransformMode : std::int32_t
{
    kNone = 0, ///< sheets that came from a classic package
    kStandard = 1,
    kComplete = 3, ///< markups, and sheets that ask for it
};

struct IZrGraphicResource : WithUnusedSlots<IDispatch, 10>
{
    COM_INTERFACE(IZrGraphicResource, IDispatch, "{32974BB3-C317-45D2-B51C-C6944E7305AC}");

    virtual HRESULT get_TransformMode(ZrTransformMode* mode) = 0;
    virtual HRESULT put_TransformMode(ZrTransformMode mode) = 0;
};
