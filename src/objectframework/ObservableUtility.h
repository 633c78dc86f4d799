#pragma once

#include "objectframework/ObservableToken.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace GVZToolkit {
class GVZSection;
}

namespace ObjectFramework {

class ObservableCache;

/// A provider that lists what it is given.
template <class Item>
class ObservableCollector : public ObservableProvider<Item>
{
public:
    void add(Item item) override { m_items.push_back(std::forward<Item>(item)); }

protected:
    /// The list, without the items that repeat the one before them.
    auto& collected()
    {
        m_items.erase(std::unique(m_items.begin(), m_items.end()), m_items.end());
        return m_items;
    }

private:
    std::vector<std::remove_cvref_t<Item>> m_items;
};

/// Knows what each kind of observable stands for in the package. It has no state: make one where it is needed.
///
/// `section` is the sheet in whose content definitions the instances of a content element are looked up; they are read
/// on first use, and what that throws passes. A null observable or provider gives nothing.
class ObservableUtility
{
public:
    struct TokenCollector : ObservableCollector<std::unique_ptr<ObservableToken>>
    {
        std::vector<std::unique_ptr<ObservableToken>>& getTokens() { return collected(); }
    };
    struct GraphicsCollector : ObservableCollector<ObservableGraphics*>
    {
        const std::vector<ObservableGraphics*>& getGraphics() { return collected(); }
    };
    struct InstanceCollector : ObservableCollector<GVZToolkit::GVZInstance*>
    {
        const std::vector<GVZToolkit::GVZInstance*>& getInstances() { return collected(); }
    };
    struct GraphicsIDCollector : ObservableCollector<std::uint32_t>
    {
        const std::vector<std::uint32_t>& getGraphicsIDs() { return collected(); }
    };
    struct ResourceIDCollector : ObservableCollector<const GVZString&>
    {
        const std::vector<GVZString>& getResourceIDs() { return collected(); }
    };
    /// Keeps the last label.
    class LabelCollector : public ObservableLabelProvider
    {
    public:
        void add(const GVZString& label) override { m_label = label; }
        const GVZString& getLabel() const noexcept { return m_label; }

    private:
        GVZString m_label;
    };
    /// See objectframework/PropertiesCollector.h.
    class PropertiesCollector;

    virtual ~ObservableUtility() = default;

    /// A strict weak ordering. Equivalent are two elements or two instances of one id (without an id, of the very same
    /// item), two legacy instances of one defined instance, and any two observables that are no content items. Legacy
    /// instances come last.
    virtual bool less(const Observable* a, const Observable* b) const;

    /// The objects and features behind an element or an instance.
    virtual void getRenderables(Observable* observable, ObservableRenderableProvider* provider) const;
    /// An instance of either kind itself; for an element, the cached observables of its instances.
    virtual void getGraphics(Observable* observable, ObservableCache* cache, ObservableGraphicsProvider* provider,
                             GVZToolkit::GVZSection* section) const;
    /// Includes the inherited and the shared properties. They stay the package model's.
    virtual void getProperties(Observable* observable, ObservablePropertiesProvider* provider) const;
    /// The object ids of the resources that draw its graphics.
    virtual void getResourceIDs(Observable* observable, ObservableCache* cache, ObservableResourceIDProvider* provider,
                                GVZToolkit::GVZSection* section) const;
    /// The content instances behind an element or an instance. A content definition without an object id adds none.
    virtual void getInstances(Observable* observable, ObservableInstanceProvider* provider,
                              GVZToolkit::GVZSection* section) const;
    /// The ids of the graphics nodes that draw it.
    virtual void getGraphicsIDs(Observable* observable, ObservableGraphicsIDProvider* provider,
                                GVZToolkit::GVZSection* section) const;
    /// Only a legacy instance has one: the first value among its properties "name", "_name" and "Name".
    virtual void getLabel(Observable* observable, ObservableLabelProvider* provider) const;
    /// Adds to what the observable stands for. False when it stands for nothing that holds properties; the property is
    /// then still the caller's.
    virtual bool addProperty(Observable* observable, GVZToolkit::GVZProperty* property, bool own) const;
};

} // namespace ObjectFramework
