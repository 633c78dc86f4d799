#pragma once

#include "gvzcore/Memory.h"
#include "gvzcore/ansi/String.h"

#include <memory>

namespace GVZCore {

/// A generator behind GVZUUID. The texts that it returns live until its next call.
class GVZUUIDImpl
{
public:
    virtual ~GVZUUIDImpl() = default;
    virtual std::unique_ptr<GVZUUIDImpl> clone() const = 0;
    virtual const GVZString& uuid(bool squash) = 0;
    virtual const GVZString& next(bool squash) = 0;
};

/// A source of identifiers: the first is generated and the others count up from it. A text has the hyphenated form of
/// 36 characters or, squashed, 22 characters of Base64; it lives until the next call.
class GVZUUID
{
public:
    /// Without a generator the platform's is used. One that throws GVZNotImplementedException is replaced by our own.
    explicit GVZUUID(std::unique_ptr<GVZUUIDImpl> generator = nullptr) noexcept : m_generator(std::move(generator)) {}

    /// The current identifier.
    const GVZString& uuid(bool squash);
    /// Moves on to a new identifier.
    const GVZString& next(bool squash);

private:
    const GVZString& ask(const GVZString& (GVZUUIDImpl::*request)(bool), bool squash,
                         const tAllocationFailure& failure);

    std::unique_ptr<GVZUUIDImpl> m_generator;
};

} // namespace GVZCore
