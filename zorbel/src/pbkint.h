// zorbel's own helpers, shared by its modules.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/kernel.h"
#include "zorbel.h"

namespace zorbel {

bool NameTerminated(const char* name, size_t size);
// nStructSize 92, a body length of 0 or more and a terminated name.
bool HeadValid(const t_playdef& head);
// Blocks a play of nPlaySize body bytes takes: at least 1.
int BlocksForPlay(int nPlaySize);
// Exactly eleven player records filling the size, positions 0-14, ordinals from 1.
bool BodyValid(const BYTE* body, uint32_t size);

}  // namespace zorbel
