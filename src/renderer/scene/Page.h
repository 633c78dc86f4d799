#pragma once

#include "k2dtoolkit/Matrix.h"
#include "renderer/SceneContents.h"
#include "renderer/scene/Layer.h"
#include "renderer/scene/Link.h"
#include "renderer/scene/Mapping.h"
#include "renderer/scene/ObjectNode.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Renderer {

/// Values in the order of their arrival, each found by its key.
///
/// Keys mostly arrive in their order, as a stream numbers its nodes, so a key past the last one is known to be new
/// without a search: a search would read a whole path of nodes that the work between two keys has pushed out of the
/// cache.
template <class Key, class Value>
class KeyedList
{
public:
    const std::vector<Value>& values() const noexcept { return m_values; }

    /// Null for an unknown key; valid until the next put().
    const Value* find(const Key& key) const
    {
        if (isPastTheLast(key))
            return nullptr;
        const auto found = m_positions.find(key);
        return found == m_positions.end() ? nullptr : &m_values[found->second];
    }

    /// A value whose key is known takes the place of the earlier one.
    void put(const Key& key, Value value)
    {
        // Room comes first, so that a failure never leaves a key without its value.
        if (m_values.size() == m_values.capacity())
            m_values.reserve(2 * m_values.size() + 1);
        auto place = m_positions.end();
        if (!isPastTheLast(key)) {
            place = m_positions.lower_bound(key);
            if (!(key < place->first)) {
                m_values[place->second] = std::move(value);
                return;
            }
        }
        m_positions.emplace_hint(place, key, m_values.size());
        m_values.push_back(std::move(value));
    }

private:
    bool isPastTheLast(const Key& key) const { return m_positions.empty() || m_positions.rbegin()->first < key; }

    std::vector<Value> m_values;
    std::map<Key, std::size_t> m_positions;
};

/// The content of a scene: all that is dropped when it is cleared.
struct Page
{
    struct Graphic
    {
        EVarnSceneContents::Graphic facts;
        bool isImage = false;
    };
    /// A stream's number and a node id.
    using NodeKey = std::pair<std::uint32_t, std::int32_t>;

    /// Whether a graphic has been given this number.
    bool knows(std::uint32_t number) const noexcept { return number > 0 && number < nextNumber; }
    /// The topmost visible node that covers the point, or null.
    CComPtr<ObjectNode> nodeAt(const EVarnPoint& k2d) const;
    /// Fills in the lists of `contents`.
    void inspect(EVarnSceneContents& contents) const;

    std::vector<EVarnSceneContents::Font> fonts;
    std::set<std::u16string, std::less<>> usedFonts;
    std::map<std::uint32_t, Graphic> graphics; ///< by number, once read to their end
    std::set<std::uint32_t> hiddenGraphics;    ///< also those that are still being read
    KeyedList<std::u16string, CComPtr<Layer>> layers;
    KeyedList<std::u16string, EVarnSceneContents::View> views;
    KeyedList<NodeKey, CComPtr<ObjectNode>> nodes;
    std::vector<CComPtr<Link>> links;

    Mapping k2dToPaper;
    KT_Matrix4x4 units;
    std::optional<KT_Matrix4x4> unitsAdjoint;

    std::uint32_t nextNumber = 1;
    std::uint32_t nextFontID = 1;
    std::uint64_t bytesTaken = 0;
    bool ended = false;
};

} // namespace Renderer
