#include "platform/windows/Guid.h"

#include <unistd.h>

RPC_STATUS UuidCreate(GUID* uuid) noexcept
{
    if (getentropy(uuid, sizeof *uuid) != 0)
        return RPC_S_UUID_NO_ADDRESS;
    uuid->Data3 = static_cast<std::uint16_t>((uuid->Data3 & 0x0FFF) | 0x4000);
    uuid->Data4[0] = static_cast<std::uint8_t>((uuid->Data4[0] & 0x3F) | 0x80);
    return RPC_S_OK;
}
