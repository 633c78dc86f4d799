#pragma once

#include "objectframework/Observable.h"

#include <memory>

namespace ObjectFramework {

/// Presents at most one observable, and deletes it in the end if it is still its primary owner.
class ObservablePresentationItem : public GVZOwner
{
public:
    ObservablePresentationItem() = default;
    ObservablePresentationItem(const ObservablePresentationItem&) = delete;
    ObservablePresentationItem& operator=(const ObservablePresentationItem&) = delete;
    ~ObservablePresentationItem() override;

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

    /// Null when there is none, or it has been deleted.
    Observable* getObservable() const noexcept { return m_observable; }
    /// Becomes the primary owner of `observable`, and lets go of the one presented before. Takes null.
    void setObservable(Observable* observable);
    void setObservable(std::unique_ptr<Observable> observable);

private:
    Observable* m_observable = nullptr;
};

/// A presentation item with a label.
class ObservableNode : public ObservablePresentationItem
{
public:
    virtual const GVZString& getLabel() = 0;
};

} // namespace ObjectFramework
