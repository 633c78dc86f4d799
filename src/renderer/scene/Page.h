#pragma once

#include "k2dtoolkit/Matrix.h"
#include "renderer/SceneContents.h"
#include "renderer/scene/Layer.h"
#include "renderer/scene/Link.h"
#include "renderer/scene/Mapping.h"
#include "renderer/scene/ObjectNode.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Renderer {

/// Values in the order of their arrival, each found by its key.
///
/// Keys mostly arrive in their order, as a stream numbers its nodes. While they do, their list in that order is all the
/// index there is, and a key past the last one is known to be new without a search. The first key out of order makes
/// a tree of them all, which is no more than a tree would have cost from the start.
template <class Key, class Value>
class KeyedList
{
public:
    const std::vector<Value>& values() const noexcept { return m_values; }

    /// Null for an unknown key; valid until the next put().
    const Value* find(const Key& key) const
    {
        const auto position = positionOf(key);
        return position ? &m_values[*position] : nullptr;
    }

    /// A value whose key is known takes the place of the earlier one.
    void put(const Key& key, Value value)
    {
        if (const auto position = positionOf(key)) {
            m_values[*position] = std::move(value);
            return;
        }
        // Room comes first, so that a failure never leaves a key without its value.
        if (m_values.size() == m_values.capacity())
            m_values.reserve(2 * m_values.size() + 1);
        if (!inOrder())
            m_positions.emplace(key, m_values.size());
        else if (isPastTheLast(key))
            m_keys.push_back(key);
        else
            indexWith(key);
        m_values.push_back(std::move(value));
    }

private:
    bool inOrder() const noexcept { return m_positions.empty(); }

    bool isPastTheLast(const Key& key) const
    {
        if (!inOrder())
            return m_positions.rbegin()->first < key;
        return m_keys.empty() || m_keys.back() < key;
    }

    std::optional<std::size_t> positionOf(const Key& key) const
    {
        if (isPastTheLast(key))
            return std::nullopt;
        if (inOrder()) {
            const auto found = std::lower_bound(m_keys.begin(), m_keys.end(), key);
            return key < *found ? std::nullopt : std::optional(static_cast<std::size_t>(found - m_keys.begin()));
        }
        const auto found = m_positions.find(key);
        return found == m_positions.end() ? std::nullopt : std::optional(found->second);
    }

    /// Moves the keys into the tree, with the first that came out of order, which from now on is the index.
    void indexWith(const Key& key)
    {
        std::map<Key, std::size_t> positions;
        for (std::size_t position = 0; position < m_keys.size(); ++position)
            positions.emplace_hint(positions.end(), m_keys[position], position);
        positions.emplace(key, m_values.size());
        m_positions = std::move(positions);
        m_keys = {};
    }

    std::vector<Value> m_values;
    /// The key of each value while they came in order; empty once the tree has them.
    std::vector<Key> m_keys;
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
