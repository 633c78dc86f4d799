#pragma once

#include "gvzcore/Owner.h"
#include "gvzcore/ansi/String.h"

namespace GVZToolkit {
class GVZContentElement;
class GVZContentManager;
class GVZDefinedObjectInstance;
class GVZInstance;
class GVZObjectDefinition;
} // namespace GVZToolkit

namespace ObjectFramework {

using namespace GVZCore;

/// One thing of a sheet that the host can select, highlight and query. It owns nothing of the package model, which must
/// be alive whenever the observable is compared or queried; it may be deleted afterwards.
class Observable : public GVZOwnable
{
public:
    /// Tells the classes below apart without a dynamic cast, which would dominate every lookup.
    enum class Kind : unsigned char
    {
        kPlain,
        kContentItem,
        kContentElement,
        kInstance,
        kLegacyInstance,
    };

    Observable() = default;
    ~Observable() override { _notifyOwnersOfDeletion(); }

    /// A strict weak ordering in which observables of the same thing are equivalent: see ObservableUtility::less().
    virtual bool operator<(const Observable& other) const;

    Kind kind() const noexcept { return m_kind; }

private:
    friend class ObservableContentItem;
    explicit Observable(Kind kind) noexcept : m_kind(kind) {}

    Kind m_kind = Kind::kPlain;
};

/// Orders pointers to observables, or to tokens, by what they point to.
struct tPointeeLess
{
    template <class T>
    bool operator()(const T* a, const T* b) const
    {
        return *a < *b;
    }
};

/// An observable that is backed by the content of a package.
class ObservableContentItem : public Observable
{
public:
    ObservableContentItem() noexcept : Observable(Kind::kContentItem) {}

protected:
    explicit ObservableContentItem(Kind kind) noexcept : Observable(kind) {}
};

/// An observable that a graphics stream draws.
class ObservableGraphics : public ObservableContentItem
{
public:
    explicit ObservableGraphics(GVZString resourceID) noexcept : m_resourceID(std::move(resourceID)) {}
    ~ObservableGraphics() override { _notifyOwnersOfDeletion(); }

    /// The object id of the graphics resource.
    const GVZString& resourceID() const noexcept { return m_resourceID; }

protected:
    ObservableGraphics(Kind kind, GVZString resourceID) noexcept
        : ObservableContentItem(kind), m_resourceID(std::move(resourceID))
    {}

private:
    GVZString m_resourceID;
};

/// An instance of an object definition.
class ObservableLegacyInstance : public ObservableGraphics
{
public:
    ObservableLegacyInstance(GVZToolkit::GVZDefinedObjectInstance* instance, GVZString resourceID) noexcept
        : ObservableGraphics(Kind::kLegacyInstance, std::move(resourceID)), m_instance(instance)
    {}
    ~ObservableLegacyInstance() override { _notifyOwnersOfDeletion(); }

    GVZToolkit::GVZDefinedObjectInstance* instance() const noexcept { return m_instance; }

private:
    GVZToolkit::GVZDefinedObjectInstance* m_instance;
};

/// The same with its object definition, from which it has the properties of its object and of the shared sets.
class ObservableLegacyStoredInstance : public ObservableLegacyInstance
{
public:
    ObservableLegacyStoredInstance(GVZToolkit::GVZDefinedObjectInstance* instance,
                                   GVZToolkit::GVZObjectDefinition* objectDefinition, GVZString resourceID) noexcept
        : ObservableLegacyInstance(instance, std::move(resourceID)), m_objectDefinition(objectDefinition)
    {}
    ~ObservableLegacyStoredInstance() override { _notifyOwnersOfDeletion(); }

    GVZToolkit::GVZObjectDefinition* objectDefinition() const noexcept { return m_objectDefinition; }

private:
    GVZToolkit::GVZObjectDefinition* m_objectDefinition;
};

/// The side of an observable that lies in the content library.
template <class Item>
class ObservableContentLibraryItem
{
public:
    GVZToolkit::GVZContentManager* contentManager() const noexcept { return m_contentManager; }
    Item* item() const noexcept { return m_item; }

protected:
    ObservableContentLibraryItem(GVZToolkit::GVZContentManager* contentManager, Item* item) noexcept
        : m_contentManager(contentManager), m_item(item)
    {}

private:
    GVZToolkit::GVZContentManager* m_contentManager;
    Item* m_item;
};

/// An instance of a content element in one of a section's content definitions.
class ObservableInstance : public ObservableGraphics, public ObservableContentLibraryItem<GVZToolkit::GVZInstance>
{
public:
    ObservableInstance(GVZToolkit::GVZInstance* instance, GVZToolkit::GVZContentManager* contentManager,
                       GVZString resourceID) noexcept
        : ObservableGraphics(Kind::kInstance, std::move(resourceID)),
          ObservableContentLibraryItem(contentManager, instance)
    {}
    ~ObservableInstance() override { _notifyOwnersOfDeletion(); }
};

/// A key, made on the stack, that finds the cached observable of an instance.
class ObservableInstanceSurrogate : public ObservableInstance
{
public:
    explicit ObservableInstanceSurrogate(GVZToolkit::GVZInstance* instance) noexcept
        : ObservableInstance(instance, nullptr, {})
    {}
};

/// An object, feature, entity, class or group.
class ObservableContentElement : public ObservableContentItem,
                                 public ObservableContentLibraryItem<GVZToolkit::GVZContentElement>
{
public:
    ObservableContentElement(GVZToolkit::GVZContentManager* contentManager,
                             GVZToolkit::GVZContentElement* element) noexcept
        : ObservableContentItem(Kind::kContentElement), ObservableContentLibraryItem(contentManager, element)
    {}
    ~ObservableContentElement() override { _notifyOwnersOfDeletion(); }
};

} // namespace ObjectFramework
