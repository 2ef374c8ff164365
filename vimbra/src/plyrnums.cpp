// Jersey numbers: one set of animation frames serves every player, the
// number being lit into each frame from a mask of two seven-segment digits
// while the frame is decoded.
#include <algorithm>
#include <array>
#include <cstring>

#include "projint.h"

using namespace vimbra;

namespace {

// One pattern per digit, indexed by the digit, used as the units (low byte) or tens (high byte) of
// a pattern.
constexpr std::array<BYTE, 10> kDigits = {0x77, 0x24, 0x5D, 0x6D, 0x2E, 0x6B, 0x7B, 0x25, 0x7F, 0x6F};
// Used for the number 1 shown alone, in place of kDigits[1].
constexpr WORD kLoneOne = 0x12;

// The pattern bit each segment number lights: tens bits 8..14, units 0..6.
// Mirrored, the digits trade places and left and right swap, so the number
// still reads the right way round on a flipped frame.
constexpr std::array<signed char, 16> kNormal = {-1, 8, 9, 10, 11, 12, 13, 14, 0, 1, 2, 3, 4, 5, 6, -1};
// Entries 0 and 15 are -1 in both tables, so segment numbers 0 and 15 never light.
constexpr std::array<signed char, 16> kMirrored = {-1, 0, 2, 1, 3, 5, 4, 6, 8, 10, 9, 11, 13, 12, 14, -1};

// Offsets in a number-set image that mean "no number in this frame".
constexpr DWORD kNoNumber = 0xFFFFFFFFu;
// Frames with either offset are registered without a mask.
constexpr DWORD kNoNumberOld = DWORD(-48);

// Little-endian read that does not depend on alignment.
DWORD ReadU32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

bool SetInUse(const ANIMLIBINST* inst, int set)
{
    return inst && inst->pNumberSets && set >= 0 && set < inst->maxNumberSets && inst->pNumberSets[set].bInUse;
}

}  // namespace

namespace vimbra {

WORD NumberPattern(int number)
{
    // Zero and numbers outside 1 to 99 show two zero digits. Numbers 1 to 9 leave the tens byte
    // clear, so the tens segments stay dark. Example: 42 gives kDigits[4] << 8 | kDigits[2].
    if (number <= 0 || number > 99) return WORD(kDigits[0] << 8 | kDigits[0]);
    if (number < 10) return number == 1 ? kLoneOne : kDigits[size_t(number)];
    return WORD(kDigits[size_t(number / 10)] << 8 | kDigits[size_t(number % 10)]);
}

void DrawNumberMask(LPBYTE rows, int width, int height, LONG stride, const ANXFRAMEHEADER* mask, size_t maskLimit,
                    int x, int y, int percent, bool flip, WORD pattern, BYTE colour)
{
    if (!rows || !mask || maskLimit < sizeof(ANXFRAMEHEADER) || mask->NumRects < 0) return;
    const size_t head = AnxHeadBytes(mask);
    if (head >= maskLimit) return;
    // The crop rectangle is inclusive, hence the +1.
    const int mw = mask->cropRect.right - mask->cropRect.left + 1;
    const int mh = mask->cropRect.bottom - mask->cropRect.top + 1;
    // The size limit bounds the local line and keep buffers.
    if (mw < 1 || mh < 1 || mw > ANX_MAX_LINE_PIXELS || mh > ANX_MAX_LINE_PIXELS) return;
    percent = std::clamp(percent, 0, 100);
    bool keepW[ANX_MAX_LINE_PIXELS], keepH[ANX_MAX_LINE_PIXELS];
    // keepW and keepH decide for each mask column and row whether it is drawn. Skipped ones close
    // up, so the number shrinks with percent.
    MakeKeepList(mw, percent, keepW);
    MakeKeepList(mh, percent, keepH);
    const auto& segments = flip ? kMirrored : kNormal;
    std::array<bool, 16> lit{};
    // lit is indexed by segment number and set from the pattern bit that the chosen table names.
    for (size_t s = 0; s < 16; ++s) lit[s] = segments[s] >= 0 && (pattern >> segments[s]) & 1;

    const BYTE* p = reinterpret_cast<const BYTE*>(mask) + head;
    size_t left = maskLimit - head;
    BYTE line[ANX_MAX_LINE_PIXELS];
    int row = y;
    // Lines are read as AnxFrameLineByLine writes them: a length byte counting itself, then bytes
    // with the run in the high nibble and the segment in the low nibble. A length past the bytes
    // left is clipped.
    for (int j = 0; j < mh && left > 0; ++j) {
        const size_t length = std::min<size_t>(*p, left);
        if (length == 0) break;  // damaged: no way on to the next line
        if (keepH[j]) {
            int n = 0;
            for (size_t i = 1; i < length && n < mw; ++i) {
                // Runs are clipped to the mask width. Lit segments take colour; the rest become 0.
                const int run = std::min(p[i] >> 4, mw - n);
                std::memset(line + n, lit[p[i] & 15] ? colour : 0, size_t(run));
                n += run;
            }
            if (n < mw) std::memset(line + n, 0, size_t(mw - n));
            // Rows outside the target are skipped but still counted, so the rows after them land
            // in place.
            if (row >= 0 && row < height) {
                LPBYTE out = rows + size_t(row) * size_t(stride);
                int k = 0;
                for (int i = 0; i < mw; ++i) {
                    if (!keepW[i]) continue;
                    // Flipped, columns count in from the right: width 100, x 10, k 0 gives column
                    // 89.
                    const int col = flip ? width - x - 1 - k : x + k;
                    ++k;
                    // A 0 pixel leaves the frame pixel as it was.
                    if (line[i] && col >= 0 && col < width) out[col] = line[i];
                }
            }
            ++row;
        }
        // Unkept lines still advance past their bytes.
        p += length;
        left -= length;
    }
}

int RegisterNumberSet(ANIMLIBINST* inst, DWORD id, const BYTE* image, size_t imageLimit)
{
    if (!inst || !inst->pNumberSets || !image || imageLimit < NUMSETIMAGE_HEAD) return -1;
    // An id already registered is refused.
    if (FindNumberSet(inst, id) >= 0) return -1;
    const int count = SHORT(image[0] | image[1] << 8);
    // The count is a signed 16-bit little-endian value at byte 0. Frame data starts after 8 bytes
    // per frame past the head, and all of that must lie inside the image.
    if (count < 0 || NUMSETIMAGE_HEAD + 8 * size_t(count) > imageLimit) return -1;
    int slot = -1;
    for (int i = 0; i < inst->maxNumberSets && slot < 0; ++i)
        if (!inst->pNumberSets[i].bInUse) slot = i;
    if (slot < 0) return -1;

    const size_t n = size_t(count);
    // One block holds three arrays in this order: frame pointers, limits, offsets. A count of 0
    // allocates nothing.
    const size_t bytes = n * (sizeof(PANXFRAMEHEADER) + sizeof(DWORD) + sizeof(size_t));
    LPBYTE block = bytes ? static_cast<LPBYTE>(ALLOCATE(DWORD(bytes))) : nullptr;
    if (bytes && !block) return -1;
    tagPLAYERNUMSET set{};
    set.bInUse = TRUE;
    set.dwID = id;
    set.count = count;
    for (size_t k = 0; k < 4; ++k) set.dwKept[k] = ReadU32(image + 2 + 4 * k);
    set.pBlock = block;
    set.pFrames = reinterpret_cast<PANXFRAMEHEADER*>(block);
    set.frameLimit = reinterpret_cast<size_t*>(block + n * sizeof(PANXFRAMEHEADER));
    set.offsets = reinterpret_cast<DWORD*>(block + n * (sizeof(PANXFRAMEHEADER) + sizeof(size_t)));
    const size_t framesStart = NUMSETIMAGE_HEAD + 8 * n;
    for (size_t i = 0; i < n; ++i) {
        const DWORD offset = ReadU32(image + NUMSETIMAGE_HEAD + 4 * i);
        // No mask is recorded for these frames.
        if (offset == kNoNumber || offset == kNoNumberOld) continue;
        const size_t at = framesStart + offset;
        // A mask must lie inside the file's data, its rectangles included.
        if (at < framesStart || at + sizeof(ANXFRAMEHEADER) > imageLimit ||
            at + AnxHeadBytes(reinterpret_cast<const ANXFRAMEHEADER*>(image + at)) > imageLimit) {
            FREE(block);
            return -1;
        }
        // Masks point into the caller's image and are not copied, so the image must outlive the
        // set.
        set.pFrames[i] = reinterpret_cast<PANXFRAMEHEADER>(const_cast<BYTE*>(image + at));
        // The bytes from the mask to the image's end, later passed to DrawNumberMask as its limit.
        set.frameLimit[i] = imageLimit - at;
    }
    inst->pNumberSets[slot] = set;
    return slot;
}

int FindNumberSet(ANIMLIBINST* inst, DWORD id)
{
    for (int i = 0; inst && inst->pNumberSets && i < inst->maxNumberSets; ++i)
        if (inst->pNumberSets[i].bInUse && inst->pNumberSets[i].dwID == id) return i;
    return -1;
}

void HoldNumberSet(ANIMLIBINST* inst, int set)
{
    if (SetInUse(inst, set)) ++inst->pNumberSets[set].refCount;
}

void ReleaseNumberSet(ANIMLIBINST* inst, int set)
{
    // The count never goes below zero.
    if (SetInUse(inst, set) && inst->pNumberSets[set].refCount > 0) --inst->pNumberSets[set].refCount;
}

bool DestroyNumberSet(ANIMLIBINST* inst, int set)
{
    // A slot not in use counts as already destroyed.
    if (!SetInUse(inst, set)) return true;
    // Refused while any hold is outstanding.
    if (inst->pNumberSets[set].refCount > 0) return false;
    FREE(inst->pNumberSets[set].pBlock);
    // Zeroing clears bInUse, which frees the slot for RegisterNumberSet.
    inst->pNumberSets[set] = tagPLAYERNUMSET{};
    return true;
}

const ANXFRAMEHEADER* NumberFrame(ANIMLIBINST* inst, int set, int frame, size_t& limit)
{
    limit = 0;
    if (!SetInUse(inst, set)) return nullptr;
    const tagPLAYERNUMSET& s = inst->pNumberSets[set];
    // A set may hold fewer frames than its sequence.
    if (frame < 0 || frame >= s.count || !s.pFrames[frame]) return nullptr;
    limit = s.frameLimit[frame];
    return s.pFrames[frame];
}

}  // namespace vimbra

extern "C" {

int SetAnimObjectPlayerNumber(ANIMLIBINST* inst, int object, int number, BOOL show)
{
    if (!inst || !inst->pAnimObjects || object < 0 || object >= inst->maxAnimObjects) return -1;
    tagANIMOBJECT& o = inst->pAnimObjects[object];
    if (!o.bInUse) return -1;
    // A number the two digits cannot show is refused, the old one kept.
    if (number < 0 || number > 99) return -1;
    const int previous = o.playerNumber;
    o.playerNumber = number;
    // The show flag is set or cleared with the number, and the old number is returned so the
    // caller can restore it.
    o.flags = show ? (o.flags | ANIMOBJ_SHOWNUMBER) : (o.flags & ~DWORD(ANIMOBJ_SHOWNUMBER));
    return previous;
}

void SetPlayerNumbersTeamColor(ANIMLIBINST* inst, int colourSet, BYTE colour)
{
    // Only colour sets 0 and 1 exist; any other value is ignored.
    if (inst && (colourSet == 0 || colourSet == 1)) inst->NumberColor[colourSet] = colour;
}

}  // extern "C"
