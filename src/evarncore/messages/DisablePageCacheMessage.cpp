/*
 * Allocates the message for a sender, who then owns it; exhausted memory raises
 * GVZMemoryException.
 */
#include "evarncore/messages/DisablePageCacheMessage.h"

#include "gvzcore/Memory.h"

std::unique_ptr<DisablePageCacheMessage> DisablePageCacheMessage::Factory::build(std::int32_t token) const
{
    return GVZCore::allocate<DisablePageCacheMessage>(u"Failed to allocate message", token);
}
