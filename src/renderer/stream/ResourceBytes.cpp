/*
 * Reads a resource's stream in blocks, adding each one to the data's size and checksum and to the
 * scene's progress before handing it out. A failure of get_Stream() is kept in m_result, so the
 * first next() is already empty; result() then tells an end from a failure.
 */
#include "renderer/stream/ResourceBytes.h"

#include "renderer/scene/SceneState.h"

#include <zlib.h>

namespace Renderer {

void account(EVarnSceneContents::Data& data, std::string_view bytes) noexcept
{
    data.size += bytes.size();
    data.crc32 =
        static_cast<std::uint32_t>(crc32_z(data.crc32, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

ResourceBytes::ResourceBytes(IZrResource& resource, SceneState& scene, EVarnSceneContents::Data& data)
    : m_scene(scene), m_data(data), m_block(std::make_unique_for_overwrite<char[]>(kBlockBytes))
{
    m_result = resource.get_Stream(m_stream.put());
}

std::string_view ResourceBytes::next()
{
    if (stopped() || !m_stream)
        return {};
    std::uint32_t delivered = 0;
    m_result = readWithin(*m_stream, m_block.get(), kBlockBytes, &delivered);
    if (FAILED(m_result) || delivered == 0) {
        // Without a stream each later call is empty too, so the end is final and nothing is
        // counted twice.
        m_stream.reset();
        return {};
    }
    const std::string_view block(m_block.get(), delivered);
    account(m_data, block);
    m_scene.advance(delivered);
    return block;
}

std::uint64_t ResourceBytes::skipToEnd()
{
    const std::uint64_t before = m_data.size;
    while (!next().empty()) {
    }
    return m_data.size - before;
}

bool ResourceBytes::stopped() noexcept
{
    // An abort replaces whatever result was there before.
    if (m_scene.aborted)
        m_result = E_ABORT;
    return FAILED(m_result);
}

} // namespace Renderer
