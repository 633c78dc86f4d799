#pragma once

#include <vector>

namespace GVZCore {

struct IGVZOwnable;

/// Holds or watches ownables. An owner that dies first must leave them: see releaseOwnable().
class GVZOwner
{
public:
    virtual ~GVZOwner() = default;

    /// This owner is no longer the primary owner of `ownable`.
    virtual void notifyOwnerChanged(IGVZOwnable& ownable);
    /// `ownable` is being destroyed by someone else: forget it, and do not delete it.
    virtual void notifyOwnableDeletion(IGVZOwnable& ownable);
};

/// An object with one primary owner, who deletes it, and any number of further owners, who are told when that
/// happens. This is notification, not reference counting, and it takes no lock.
struct IGVZOwnable
{
    /// Makes `owner` the primary owner. The previous one is told and stays on as a further owner.
    virtual void own(GVZOwner& owner) = 0;
    /// Ends the primary ownership of `owner`, who stays on as a further owner unless `forget` is set. False, and
    /// nothing happens, for anyone but the primary owner.
    virtual bool disown(GVZOwner& owner, bool forget) = 0;
    /// The primary owner, or null.
    virtual GVZOwner* owner() const = 0;
    virtual void addOwner(GVZOwner& owner) = 0;
    /// False, and nothing happens, for the primary owner.
    virtual bool removeOwner(GVZOwner& owner) = 0;
    virtual ~IGVZOwnable() = default;
};

/// The standard ownable. The destructor of a derived class calls _notifyOwnersOfDeletion() first, while the object is
/// still whole.
class GVZOwnable : public IGVZOwnable
{
public:
    GVZOwnable() = default;
    /// A copy is another object, so it starts without owners; assignment leaves the target's owners alone.
    GVZOwnable(const GVZOwnable&) noexcept {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it assigns nothing
    GVZOwnable& operator=(const GVZOwnable&) noexcept { return *this; }

    /// Changes nothing when it throws for lack of memory, of which a further owner that takes over needs none.
    void own(GVZOwner& owner) override;
    bool disown(GVZOwner& owner, bool forget) override;
    GVZOwner* owner() const override { return m_primary; }
    void addOwner(GVZOwner& owner) override;
    bool removeOwner(GVZOwner& owner) override;

protected:
    /// Tells each further owner once, however often it is called along a chain of destructors. An owner may remove
    /// itself or others meanwhile; what it throws is dropped.
    void _notifyOwnersOfDeletion() noexcept;
    /// The owners beside the primary one, in no meaningful order.
    const std::vector<GVZOwner*>& furtherOwners() const noexcept { return m_further; }

private:
    GVZOwner* m_primary = nullptr;
    std::vector<GVZOwner*> m_further; // sorted; never holds the primary owner
};

/// Lets go of `ownable`: deletes it when `owner` is its primary owner, and otherwise stops watching it. Takes null.
inline void releaseOwnable(GVZOwner& owner, IGVZOwnable* ownable)
{
    if (!ownable)
        return;
    if (ownable->owner() == &owner)
        delete ownable;
    else
        ownable->removeOwner(owner);
}

} // namespace GVZCore
