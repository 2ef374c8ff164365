// Checks of playbook records read from a file or handed in by a caller.
// Playbooks arrive inside imported team files, so nothing in them is taken
// on trust: every length is checked against the bytes that hold it before
// anything is read through it.
#include "pbkint.h"

#include <cstring>

namespace zorbel {

bool NameTerminated(const char* name, size_t size)
{
    return std::memchr(name, '\0', size) != nullptr;
}

bool HeadValid(const t_playdef& head)
{
    return head.nStructSize == sizeof(t_playdef) && head.nPlaySize >= 0 &&
           NameTerminated(head.szPlayName, sizeof head.szPlayName);
}

int BlocksForPlay(int nPlaySize)
{
    const int bytes = static_cast<int>(sizeof(t_playdef)) + nPlaySize;
    const int blocks = (bytes + PBK_BLOCK_SIZE - 1) / PBK_BLOCK_SIZE;
    return blocks < 1 ? 1 : blocks;
}

bool BodyValid(const BYTE* body, uint32_t size)
{
    uint32_t at = 0;
    for (int player = 0; player < PBK_PLAYERS; ++player) {
        if (size - at < sizeof(PLAYER_CONTROL_TAG))
            return false;
        PLAYER_CONTROL_TAG pc;
        std::memcpy(&pc, body + at, sizeof pc);
        if (pc.position < 0 || pc.position > 14 || pc.ordinal < 1 || pc.numcommands < 0)
            return false;
        at += sizeof pc;
        const uint32_t commands = static_cast<uint32_t>(pc.numcommands) * sizeof(PLAYER_COMMAND_TAG);
        if (size - at < commands)
            return false;
        at += commands;
    }
    return at == size;
}

}  // namespace zorbel

extern "C" int ValidatePlay(const t_playdef* pPlay, uint32_t nBytes)
{
    if (!pPlay || nBytes < sizeof(t_playdef))
        return PBK_ERR_PLAY;
    if (!zorbel::HeadValid(*pPlay))
        return PBK_ERR_PLAY;
    const uint32_t body = static_cast<uint32_t>(pPlay->nPlaySize);
    if (nBytes - sizeof(t_playdef) < body)
        return PBK_ERR_PLAY;
    const BYTE* start = reinterpret_cast<const BYTE*>(pPlay) + sizeof(t_playdef);
    return zorbel::BodyValid(start, body) ? PBK_OK : PBK_ERR_PLAY;
}
