// spritegen: the player sprites, coded with vimbra32's own coders into the
// two multi-animation files the player display reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "figure.h"

namespace spritegen {

// ANIMID = class << 28 | animation << 16 | direction.
inline uint32_t AnimId(int cls, int animation, int direction)
{
    return uint32_t(cls) << 28 | uint32_t(animation) << 16 | uint32_t(direction);
}
inline constexpr int kBallAnimation = 1;
inline constexpr int kShadowAnimation = 2048;
inline constexpr int kFirstStar = 2098;

// One coded sequence: its image and, for players, its number-set image.
struct Coded {
    uint32_t id = 0;
    std::vector<uint8_t> image;
    std::vector<uint8_t> numbers;  // empty: none
};

// Codes the pictures of one sequence; false with a message on failure
// (a limit of the coders or decoders broken, or a decode that differs).
bool CodeSequence(uint32_t id, const std::vector<figure::Picture>& pictures, bool withNumbers, Coded& out,
                  std::string& error);

// The directions stored for a group of 5, 8 or 9.
std::vector<int> Directions(int count);

// Every sequence of CHUNK1.MEN and of STARS.MEN, in file order.
bool MakeChunk(std::vector<Coded>& out, std::string& error);
bool MakeStars(std::vector<Coded>& out, std::string& error);

// The identifiers of CHUNK1.MEN's sequences in file order.
std::vector<uint32_t> ChunkIds();

// The whole file; false when it cannot be written.
bool WriteMultiAnim(const std::string& path, const std::vector<Coded>& sequences);

}  // namespace spritegen
