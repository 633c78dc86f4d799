#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/Functors.h"
#include "gvzcore/Iterator.h"

#include <map>

namespace GVZToolkit {

/// A standard map whose values can be handed out through a GVZIterator.
template <class K, class V, class Less = tGVZCompareLess<K>>
class GVZSTDMap : public std::map<K, V, Less>
{
    struct ValueOf
    {
        V& operator()(std::pair<const K, V>& entry) const noexcept { return entry.second; }
    };

public:
    /// Made from the map, which it borrows; walks the values in key order.
    using Iterator = GVZRangeIterator<V, typename std::map<K, V, Less>::iterator, ValueOf>;
};

} // namespace GVZToolkit
