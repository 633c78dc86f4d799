/*
 * Answers requests about a package's resource by forwarding them to the toolkit object that
 * put_PackageResource() attached. Until then, the methods that need it fail with E_UNEXPECTED,
 * which attached() throws and resultOf() turns into a result. Contents are read through a Stream
 * that points back to its Resource, so that the text of a failed read ends up where get_Failure()
 * finds it. FontResource adds the font's own properties, and measures its size by reading.
 */
#include "host/pageobjects/Resource.h"

#include "gvz/package/FontResource.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Host {
namespace {

using GVZToolkit::GVZFontResource;
using GVZToolkit::GVZResource;

// put_PackageResource() accepts a resource of any class, so whether it is a font is tested here,
// at each request for a font's property.
const GVZFontResource& asFont(const GVZResource& resource)
{
    const auto* font = dynamic_cast<const GVZFontResource*>(&resource);
    if (!font)
        throw ComError(E_UNEXPECTED);
    return *font;
}

} // namespace

template <class Action>
HRESULT Resource::notingFailure(Action&& action)
{
    return resultOf([&] {
        try {
            return action();
        } catch (const GVZCore::GVZException& failure) {
            // The text is kept before the exception goes on to resultOf(), which leaves the caller
            // a bare HRESULT. A later success does not clear the text.
            m_notes.put(&Notes::failure, failure.message());
            throw;
        }
    });
}

// The CComPtr to the owner keeps alive the object that notingFailure() writes to, even when the
// caller releases the resource before the stream.
class Resource::Stream final : public ComObject<IStream>
{
public:
    Stream(Resource& owner, std::unique_ptr<GVZCore::GVZInputStream> bytes) : m_owner(&owner), m_bytes(std::move(bytes))
    {}

    HRESULT Read(void* buffer, std::uint32_t bytes, std::uint32_t* delivered) override
    {
        if (!buffer || !delivered)
            return E_POINTER;
        *delivered = 0;
        return m_owner->notingFailure(
            [&] { return returnValue(delivered, static_cast<std::uint32_t>(m_bytes->read(buffer, bytes))); });
    }

private:
    CComPtr<Resource> m_owner;
    std::unique_ptr<GVZCore::GVZInputStream> m_bytes;
};

GVZResource& Resource::attached() const
{
    // Loads the atomic once, so that the pointer tested is the one returned, even if
    // put_PackageResource() runs in between. It does not own the toolkit's object, which must
    // outlive its use here.
    GVZResource* resource = m_resource;
    if (!resource)
        throw ComError(E_UNEXPECTED);
    return *resource;
}

HRESULT Resource::get_Href(BSTR* href)
{
    return resultOf([&] { return returnText(href, attached().href().view()); });
}

HRESULT Resource::get_MimeType(BSTR* mimeType)
{
    return resultOf([&] { return returnText(mimeType, attached().mime().view()); });
}

HRESULT Resource::get_ObjectID(BSTR* objectID)
{
    return resultOf([&] { return returnText(objectID, attached().objectID().view()); });
}

HRESULT Resource::get_Role(BSTR* role)
{
    return resultOf([&] { return returnText(role, attached().role().view()); });
}

HRESULT Resource::get_Size(std::uint32_t* bytes)
{
    // The interface has 32 bits for the size: 5 GiB is reported as 4294967295, and not as the
    // remainder 1073741824.
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
    return resultOf(
        [&] { return returnValue(bytes, static_cast<std::uint32_t>(std::min(attached().size(), kLargest))); });
}

HRESULT Resource::get_Stream(IStream** stream)
{
    if (!stream)
        return E_POINTER;
    *stream = nullptr;
    return notingFailure([&] {
        auto bytes = attached().getInputStream();
        if (!bytes)
            throw GVZCore::GVZDoesNotExistException(u"The package holds no such entry");
        return makeComObject<Stream>(*this, std::move(bytes)).copyTo(stream);
    });
}

HRESULT Resource::put_Parent(IZrResource* parent)
{
    CComBSTR id;
    // Without a parent, the untouched id is stored. When a parent cannot tell its ObjectID, the
    // former parentID stays.
    const HRESULT result = parent ? parent->get_ObjectID(id.put()) : S_OK;
    return FAILED(result) ? result : m_notes.put(&Notes::parentID, id.view());
}

HRESULT Resource::get_PackageResource(VARIANT* resource)
{
    return resultOf([&] { return returnValue(resource, CComVariant::byReference(&attached())); });
}

HRESULT Resource::put_PackageResource(VARIANT resource)
{
    // An argument that refers to no GVZResource is refused, and leaves the former attachment in
    // place.
    auto* packageResource = referencedObject<GVZResource>(resource);
    if (!packageResource)
        return E_INVALIDARG;
    m_resource = packageResource;
    return S_OK;
}

// The caller allocates this many bytes and reads no further, so a size that the package only claims could cut the font
// short and keep its checksum from ever being tested.
HRESULT FontResource::get_Size(std::uint32_t* bytes)
{
    return resultOf([&] {
        CComPtr<IStream> stream;
        // Goes through get_Stream() and Read(), so that a toolkit failure while measuring is noted
        // for get_Failure() too.
        throwIfFailed(get_Stream(stream.put()));
        std::array<std::byte, 16384> block;
        std::uint32_t total = 0;
        std::uint32_t delivered = 0;
        // The test against kMaxBytes also keeps the sum within 32 bits, as it ends at 67108864 +
        // 16384 bytes at the latest. A font of exactly kMaxBytes still passes.
        do {
            throwIfFailed(stream->Read(block.data(), block.size(), &delivered));
            total += delivered;
        } while (delivered > 0 && total <= kMaxBytes);
        return total > kMaxBytes ? E_OUTOFMEMORY : returnValue(bytes, total);
    });
}

HRESULT FontResource::get_CanonicalName(BSTR* name)
{
    return resultOf([&] { return returnText(name, asFont(attached()).canonicalName().view()); });
}

HRESULT FontResource::get_CharacterCode(std::uint8_t* characterCode)
{
    return resultOf(
        [&] { return returnValue(characterCode, static_cast<std::uint8_t>(asFont(attached()).characterCode())); });
}

HRESULT FontResource::get_LogfontName(BSTR* name)
{
    return resultOf([&] { return returnText(name, asFont(attached()).logfontName().view()); });
}

HRESULT FontResource::get_Privilege(std::uint8_t* privilege)
{
    return resultOf([&] { return returnValue(privilege, static_cast<std::uint8_t>(asFont(attached()).privilege())); });
}

HRESULT FontResource::get_Request(std::uint32_t* request)
{
    return resultOf([&] { return returnValue(request, static_cast<std::uint32_t>(asFont(attached()).request())); });
}

} // namespace Host
