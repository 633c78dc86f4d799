#pragma once

#include "pageobjects/Resource.h"
#include "platform/com/ComPtr.h"
#include "renderer/SceneContents.h"

#include <memory>
#include <string_view>

namespace Renderer {

struct SceneState;

/// Adds `bytes` to the size and the checksum of `data`.
void account(EVarnSceneContents::Data& data, std::string_view bytes) noexcept;

/// The stream of a resource, block by block. Each block is accounted for and reported as progress.
class ResourceBytes
{
public:
    /// Borrows all three.
    ResourceBytes(IZrResource& resource, SceneState& scene, EVarnSceneContents::Data& data);

    /// The next block, valid until the next call. Empty at the end, and once stopped().
    std::string_view next();
    /// Returns how many bytes were left.
    std::uint64_t skipToEnd();

    /// Whether the stream has failed or the scene been aborted.
    bool stopped() noexcept;
    /// S_OK, the stream's failure, or E_ABORT.
    HRESULT result() const noexcept { return m_result; }

private:
    static constexpr std::uint32_t kBlockBytes = 16384;

    SceneState& m_scene;
    EVarnSceneContents::Data& m_data;
    /// Not zeroed: a read writes every byte that it delivers, and most streams are far smaller than a block.
    std::unique_ptr<char[]> m_block;
    CComPtr<IStream> m_stream;
    HRESULT m_result = S_OK;
};

} // namespace Renderer
