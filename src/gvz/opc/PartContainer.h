#pragma once

#include "gvz/opc/Part.h"

namespace GVZToolkit {

/// A list of parts in the order in which they were added. It deletes those whose primary owner it is, and forgets one
/// that somebody else deletes.
class OPCPartContainer : public GVZOwner
{
public:
    OPCPartContainer() = default;
    OPCPartContainer(const OPCPartContainer&) = delete;
    OPCPartContainer& operator=(const OPCPartContainer&) = delete;
    ~OPCPartContainer() override;

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

    const std::vector<OPCPart*>& parts() const noexcept { return m_parts; }

protected:
    /// Lists the part once, as its primary owner or as a further one. After a throw nothing has changed hands.
    void addPart(OPCPart& part, bool own);
    template <class Part>
    Part* addPart(std::unique_ptr<Part> part)
    {
        addPart(*part, true);
        return part.release();
    }

    void releasePart(OPCPart& part) noexcept;
    void releaseParts() noexcept;

private:
    std::vector<OPCPart*> m_parts;
};

} // namespace GVZToolkit
