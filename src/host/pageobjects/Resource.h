#pragma once

#include "host/pageobjects/Guarded.h"
#include "pageobjects/Resource.h"
#include "platform/com/ComObject.h"

#include <atomic>
#include <string>

namespace GVZToolkit {
class GVZResource;
}

namespace Host {

/// What the four classes of resource object share.
class Resource : public IZrResource
{
public:
    HRESULT get_Href(BSTR* href) override;
    HRESULT get_MimeType(BSTR* mimeType) override;
    HRESULT get_ObjectID(BSTR* objectID) override;
    HRESULT get_Role(BSTR* role) override;
    HRESULT get_Size(std::uint32_t* bytes) override;
    HRESULT get_Stream(IStream** stream) override;
    HRESULT get_Failure(BSTR* text) override { return m_notes.get(&Notes::failure, text); }
    HRESULT get_ParentID(BSTR* objectID) override { return m_notes.get(&Notes::parentID, objectID); }
    HRESULT put_Parent(IZrResource* parent) override;
    HRESULT get_PackageResource(VARIANT* resource) override;
    HRESULT put_PackageResource(VARIANT resource) override;

protected:
    Resource() = default;
    ~Resource() = default;

    /// Throws ComError(E_UNEXPECTED) while none is attached.
    GVZToolkit::GVZResource& attached() const;

private:
    class Stream;

    struct Notes
    {
        std::u16string failure;
        std::u16string parentID;
    };

    /// resultOf() that keeps the text of a toolkit's exception for get_Failure().
    template <class Action>
    HRESULT notingFailure(Action&& action);

    std::atomic<GVZToolkit::GVZResource*> m_resource{nullptr};
    Guarded<Notes> m_notes;
};

class PlainResource final : public ComObject<IDispatch, Resource>
{};

class FontResource final : public ComObject<IDispatch, Resource, IZrFontResource>
{
public:
    /// A font is held whole in memory, so a larger one counts as unreadable.
    static constexpr std::uint32_t kMaxBytes = 64 << 20;

    HRESULT get_Size(std::uint32_t* bytes) override;
    HRESULT get_CanonicalName(BSTR* name) override;
    HRESULT get_CharacterCode(std::uint8_t* characterCode) override;
    HRESULT get_LogfontName(BSTR* name) override;
    HRESULT get_Privilege(std::uint8_t* privilege) override;
    HRESULT get_Request(std::uint32_t* request) override;
};

/// With IZrImageResource as its `Kind`, an image.
template <class... Kind>
class GraphicResource final : public ComObject<IZrGraphicResource, Resource, Kind...>
{
public:
    HRESULT get_TransformMode(ZrTransformMode* mode) override { return returnValue(mode, m_mode.load()); }
    HRESULT put_TransformMode(ZrTransformMode mode) override
    {
        m_mode = mode;
        return S_OK;
    }

private:
    std::atomic<ZrTransformMode> m_mode{ZrTransformMode::kStandard};
};

} // namespace Host
