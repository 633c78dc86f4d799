#pragma once

#include "objectframework/Providers.h"

#include <memory>

namespace ObjectFramework {

/// The key by which a node of a graphics stream finds its observable in an ObservableCache.
class ObservableToken : public GVZOwnable
{
public:
    using Provider = ObservableProvider<std::unique_ptr<ObservableToken>>;

    ObservableToken() = default;
    ObservableToken(const ObservableToken&) = default;
    ObservableToken& operator=(const ObservableToken&) = default;
    ~ObservableToken() override { _notifyOwnersOfDeletion(); }

    /// A strict weak ordering among the tokens of one class.
    virtual bool operator<(const ObservableToken& other) const = 0;
};

} // namespace ObjectFramework
