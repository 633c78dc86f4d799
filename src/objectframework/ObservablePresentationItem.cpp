/*
 * Holds one observable under the owner protocol: setting takes the new one before letting the old
 * one go, and a deletion notice clears the pointer.
 */
#include "objectframework/ObservablePresentationItem.h"

#include <tuple>
#include <utility>

namespace ObjectFramework {

ObservablePresentationItem::~ObservablePresentationItem()
{
    releaseOwnable(*this, m_observable);
}

void ObservablePresentationItem::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    if (&ownable == m_observable)
        m_observable = nullptr;
}

void ObservablePresentationItem::setObservable(Observable* observable)
{
    if (observable)
        observable->own(*this);
    // Setting the same observable again must not release it; otherwise the old one leaves the
    // member first.
    if (observable != m_observable)
        releaseOwnable(*this, std::exchange(m_observable, observable));
}

void ObservablePresentationItem::setObservable(std::unique_ptr<Observable> observable)
{
    // The pointer lets go only after ownership is taken.
    setObservable(observable.get());
    std::ignore = observable.release();
}

} // namespace ObjectFramework
