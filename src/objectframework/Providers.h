/*
 * Declares the one-method sinks through which a walk hands over graphics, ids, properties,
 * instances and strings, so that it need not know what becomes of them.
 */
#pragma once

#include "objectframework/Observable.h"

#include <cstdint>

namespace GVZToolkit {
// Declarations are enough here, since the providers pass these types only as pointers.
class GVZProperty;
class GVZRenderable;
} // namespace GVZToolkit

namespace ObjectFramework {

/// Receives what a walk finds, one item at a time.
template <class Item>
class ObservableProvider
{
public:
    // Virtual, so that a provider can be deleted through this base.
    virtual ~ObservableProvider() = default;
    virtual void add(Item item) = 0;
};

using ObservableGraphicsProvider = ObservableProvider<ObservableGraphics*>;
using ObservableGraphicsIDProvider = ObservableProvider<std::uint32_t>;
using ObservablePropertiesProvider = ObservableProvider<GVZToolkit::GVZProperty*>;
using ObservableResourceIDProvider = ObservableProvider<const GVZString&>;
using ObservableInstanceProvider = ObservableProvider<GVZToolkit::GVZInstance*>;
using ObservableRenderableProvider = ObservableProvider<GVZToolkit::GVZRenderable*>;
using ObservableLabelProvider = ObservableProvider<const GVZString&>;

} // namespace ObjectFramework
