/*
 * Sends both requests through one helper, which creates the platform's generator on first use
 * unless one was supplied.
 */
#include "gvzcore/win32/UUID.h"

#include "gvzcore/Memory.h"
#include "gvzcore/win32/UUIDImpl.h"

namespace GVZCore {

const GVZString& GVZUUID::uuid(bool squash)
{
    return ask(&GVZUUIDImpl::uuid, squash, u"Failed to initialize object");
}

const GVZString& GVZUUID::next(bool squash)
{
    return ask(&GVZUUIDImpl::next, squash, u"Failed to initialize object");
}

const GVZString& GVZUUID::ask(const GVZString& (GVZUUIDImpl::*request)(bool), bool squash,
                              const tAllocationFailure& failure)
{
    if (!m_generator)
        m_generator = allocate<GVZUUIDImpl_Win32>(failure);
    try {
        return (*m_generator.*request)(squash);
    } catch (const GVZNotImplementedException&) {
        // The replacement is kept, so later calls go straight to it. The assignment destroys the
        // old generator and the texts it held.
        m_generator = allocate<GVZUUIDImpl_ANSI>(failure);
        return (*m_generator.*request)(squash);
    }
}

} // namespace GVZCore
