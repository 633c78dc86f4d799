/*
 * Leaves the comparison of two observables to ObservableUtility::less(), which gets their
 * addresses.
 */
#include "objectframework/Observable.h"

#include "objectframework/ObservableUtility.h"

namespace ObjectFramework {

bool Observable::operator<(const Observable& other) const
{
    return ObservableUtility().less(this, &other);
}

} // namespace ObjectFramework
