// The projector: multi-animation files read whole into memory and their
// sequences registered under the caller's identifiers; anim objects that
// play a sequence as a sprite, decoding each frame into their own work
// buffer, or keeping a private picture that difference frames update.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "projint.h"

using namespace vimbra;

namespace {

// A file is read whole; anything near this size is not an animation file.
constexpr uint64_t kMaxFileData = 256u << 20;

void TraceProjector(LPCSTR message)
{
    AnimDebugTrace(kProjectorSource, 0, message, 0);
}

// Assembles a little-endian 32-bit value from four bytes read one at a time, so p need not be
// aligned; bytes 01 02 03 04 give 0x04030201.
DWORD ReadU32(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// True only once InitProjector has allocated the object, sequence and multi-animation tables;
// every public entry point checks this before touching them.
bool Ready(const ANIMLIBINST* inst)
{
    return inst && inst->pAnimObjects && inst->pSequences && inst->pMultiAnims;
}

// Gives null for any index out of range or for a free slot, so callers may pass any integer and
// only need to test the result.
tagANIMOBJECT* Object(ANIMLIBINST* inst, int object)
{
    if (!Ready(inst) || object < 0 || object >= inst->maxAnimObjects) return nullptr;
    tagANIMOBJECT* o = &inst->pAnimObjects[object];
    return o->bInUse ? o : nullptr;
}

// Accepts a null object and gives null when the object is detached (iSequence -1) or its sequence
// slot has been freed.
tagANIMSEQUENCE* SequenceOf(ANIMLIBINST* inst, const tagANIMOBJECT* o)
{
    if (!o || o->iSequence < 0 || o->iSequence >= inst->maxSequences) return nullptr;
    tagANIMSEQUENCE* s = &inst->pSequences[o->iSequence];
    return s->bInUse ? s : nullptr;
}

// Linear scan for the in-use sequence with this id; RegisterSequence refuses a second registration
// of the same id, so at most one slot can match.
int FindSequence(ANIMLIBINST* inst, DWORD id)
{
    for (int i = 0; i < inst->maxSequences; ++i)
        if (inst->pSequences[i].bInUse && inst->pSequences[i].dwID == id) return i;
    return -1;
}

// A frame pointer can be null after DeleteFrameImmediate, so existence is checked per frame, not
// just by count.
bool FrameExists(const tagANIMSEQUENCE* s, int f)
{
    return s && f >= 0 && f < s->NumFrames && s->pAnxFrame[f];
}

// Only the low 16 bits of Compression give the coding; the high 16 bits carry the transparent key
// read in ProjectFrameScaleFlip.
bool IsCoded(const ANXFRAMEHEADER* frame)
{
    return (frame->Compression & 0xFFFF) != 0;
}

// Crop rectangles are inclusive on both edges: left 10 and right 19 give a width of 10.
int CropWidth(const ANXFRAMEHEADER* f)
{
    return f->cropRect.right - f->cropRect.left + 1;
}
int CropHeight(const ANXFRAMEHEADER* f)
{
    return f->cropRect.bottom - f->cropRect.top + 1;
}

// ---- Sequences -------------------------------------------------------------------
int RegisterSequence(ANIMLIBINST* inst, DWORD id, const BYTE* image, size_t limit, int colourSets)
{
    if (limit < SEQIMAGE_HEAD || image[2] != 4) return -1;
    if (FindSequence(inst, id) >= 0) return -1;
    // A negative count marks a difference sequence: -3 gives three frames with bUsingDelta set.
    const int count = SHORT(image[0] | image[1] << 8);
    const size_t n = size_t(count < 0 ? -count : count);
    const uint64_t skip = ReadU32(image + SEQIMAGE_SKIP);
    // Frame offsets are measured from here, past eight bytes per frame; with skip 0 and three
    // frames this is SEQIMAGE_HEAD + 24. The 64-bit sum cannot wrap for any 32-bit skip.
    const uint64_t framesStart = SEQIMAGE_HEAD + skip + 8 * uint64_t(n);
    if (framesStart > limit) return -1;
    int slot = -1;
    for (int i = 0; i < inst->maxSequences && slot < 0; ++i)
        if (!inst->pSequences[i].bInUse) slot = i;
    if (slot < 0) return -1;

    // Frame pointers, limits, offsets, both code tables, owned flags.
    const size_t bytes = n * (sizeof(PANXFRAMEHEADER) + sizeof(size_t) + sizeof(POINT)) + 2 * 512 + n;
    LPBYTE block = static_cast<LPBYTE>(ALLOCATE(DWORD(bytes)));
    if (!block) return -1;
    tagANIMSEQUENCE s{};
    s.pBlock = block;
    s.pAnxFrame = reinterpret_cast<PANXFRAMEHEADER*>(block);
    s.frameLimit = reinterpret_cast<size_t*>(block + n * sizeof(PANXFRAMEHEADER));
    s.offset = reinterpret_cast<POINT*>(block + n * (sizeof(PANXFRAMEHEADER) + sizeof(size_t)));
    WORD* tables =
        reinterpret_cast<WORD*>(block + n * (sizeof(PANXFRAMEHEADER) + sizeof(size_t) + sizeof(POINT)));
    s.bOwned = reinterpret_cast<BYTE*>(tables + 512);
    const BYTE* imageFrames = image + SEQIMAGE_HEAD + skip;
    for (size_t i = 0; i < n; ++i) {
        // Each frame's offset is relative to framesStart, so a zero offset puts the frame directly
        // after the offset area.
        const uint64_t at = framesStart + ReadU32(imageFrames + 4 * i);
        const auto* frame = reinterpret_cast<const ANXFRAMEHEADER*>(image + at);
        // A raw frame's blocks are read in place, so all its pixels must be
        // in the file.
        if (at + sizeof(ANXFRAMEHEADER) > limit || at + AnxHeadBytes(frame) > limit ||
            (!IsCoded(frame) && frame->NumRects > 0 && at + AnxHeadBytes(frame) + frame->BufSize > limit)) {
            // On any bad frame the slot stays free and the block is released.
            FREE(block);
            return -1;
        }
        // Frames point into the caller's image, so that image must outlive the sequence;
        // SetFrameOffsetXY later writes offsets into these headers.
        s.pAnxFrame[i] = reinterpret_cast<PANXFRAMEHEADER>(const_cast<BYTE*>(image + at));
        // The bytes from the frame to the end of the image, passed to DecodeAnxFrame as its bound.
        s.frameLimit[i] = size_t(limit - at);
    }
    // The table is copied out of the file so that it is aligned wherever
    // the sequence lies.
    for (int i = 0; i < 256; ++i)
        tables[i] = WORD(image[SEQIMAGE_TABLE + 2 * i] | image[SEQIMAGE_TABLE + 2 * i + 1] << 8);
    // With one colour set both entries share the file's table.
    s.fharleDTable[0] = tables;
    s.fharleDTable[1] = tables;
    if (colourSets == 2) {
        // The second table is derived with the shift settings stored by DupFHARLETableSetup, so
        // those must be set before the file is loaded.
        ShiftFharleTable(tables, tables + 256, BYTE(inst->FharleShiftFirst), BYTE(inst->FharleShiftCount),
                         BYTE(inst->FharleShiftAdd));
        s.fharleDTable[1] = tables + 256;
    }
    s.bInUse = TRUE;
    s.dwID = id;
    s.NumFrames = int(n);
    s.bUsingDelta = count < 0;
    s.maxDecompressedBufferSize = ReadU32(image + 4);
    s.maxCompressedBufferSize = ReadU32(image + 8);
    s.dwKept[0] = ReadU32(image + 12);
    s.dwKept[1] = ReadU32(image + 16);
    s.NumFharleTables = colourSets;
    // The finished record is stored only at the end, so every earlier failure leaves the slot
    // untouched.
    inst->pSequences[slot] = s;
    return slot;
}

// Gives true when the index is out of range or already free, so callers can treat it as done;
// gives false only while anim objects still hold the sequence through refCount.
bool DestroySequence(ANIMLIBINST* inst, int index)
{
    if (index < 0 || index >= inst->maxSequences) return true;
    tagANIMSEQUENCE& s = inst->pSequences[index];
    if (!s.bInUse) return true;
    if (s.refCount > 0) return false;
    for (int f = 0; f < s.NumFrames; ++f)
        if (s.bOwned[f]) FREE(s.pAnxFrame[f]);
    FREE(s.pBlock);
    s = tagANIMSEQUENCE{};
    return true;
}

// Replaces a coded frame of a difference sequence by its decoded copy.
const ANXFRAMEHEADER* DecodedFrame(tagANIMSEQUENCE* s, int f, const WORD* table)
{
    if (!FrameExists(s, f)) return nullptr;
    PANXFRAMEHEADER frame = s->pAnxFrame[f];
    if (!IsCoded(frame)) return frame;
    PANXFRAMEHEADER copy = DecodeAnxFrame(frame, s->frameLimit[f], nullptr, 0, table, nullptr, 0, 100, 0, 0,
                                          false, ANX_DECODE_PLAIN);
    if (!copy) return nullptr;
    if (s->bOwned[f]) FREE(frame);
    s->pAnxFrame[f] = copy;
    s->bOwned[f] = 1;
    // The limit now refers to the decoded copy, not to the file image.
    s->frameLimit[f] = DecodedFrameBytes(copy);
    return copy;
}

// The frame whose pixels frame f shows: itself, or its data frame.
const ANXFRAMEHEADER* PixelFrame(tagANIMSEQUENCE* s, int f, const WORD* table)
{
    const ANXFRAMEHEADER* frame = DecodedFrame(s, f, table);
    if (!frame || frame->NumRects > 0) return frame;
    const int data = frame->iDataFrame;
    return data == f ? nullptr : DecodedFrame(s, data, table);
}

// Copies rectangle r's block of a raw frame into the private picture at
// the rectangle's place moved by d; false when it does not fit there.
bool PutBlock(tagANIMOBJECT& o, const ANXFRAMEHEADER* frame, int r, POINT d, BYTE key, RECT* placed)
{
    LPBYTE block = GetAnxFrameRectAddress(const_cast<PANXFRAMEHEADER>(frame), r);
    PDIB pic = o.pdibPrivate;
    if (!block || !pic) return false;
    const OLDRECT& rect = ANX_RECTS(frame)[r];
    const int w = rect.right - rect.left + 1, h = rect.bottom - rect.top + 1;
    const int left = rect.left + d.x, top = rect.top + d.y;
    if (left < 0 || top < 0 || left + w > pic->biWidth || top + h > pic->biHeight) return false;
    LPBYTE dst = DIB_BITS(pic) + size_t(pic->biHeight - top - h) * size_t(o.privateStride) + size_t(left);
    const LONG ss = LONG(DIB_STRIDE(w));
    // A nonzero key makes pixels of that value transparent, so only the changed pixels overwrite
    // the picture.
    if (key)
        TransCopyDIBBits(dst, block, w, h, o.privateStride, ss, key);
    else
        CopyDIBBits(dst, block, w, h, o.privateStride, ss);
    // The placed rectangle is inclusive and in picture coordinates; the caller adds the sprite
    // position.
    if (placed) *placed = RECT{left, top, left + w - 1, top + h - 1};
    return true;
}

// Clearing both flags makes the next DecodeForPlace decode again, whatever the cached key holds.
void Forget(tagANIMOBJECT& o)
{
    o.bDecoded = FALSE;
    o.bPixels = FALSE;
}

// Releases everything the object holds for its sequence but keeps its sprite, sprite DIB and work
// buffer, so the object can take another sequence.
void Detach(ANIMLIBINST* inst, tagANIMOBJECT& o)
{
    Forget(o);
    if (tagANIMSEQUENCE* s = SequenceOf(inst, &o))
        if (s->refCount > 0) --s->refCount;
    ReleaseNumberSet(inst, o.iNumberSet);
    o.iSequence = -1;
    o.iNumberSet = -1;
    if (o.pdibPrivate) {
        // The sprite DIB is pointed away from the private picture before it is deleted, so the
        // sprite never refers to freed pixels.
        SetSpriteDib(inst, o.iSpriteDib, nullptr);
        DeleteDIB(o.pdibPrivate);
        o.pdibPrivate = nullptr;
        o.privateStride = 0;
    }
}

// Only active sprites are marked; an index out of range is ignored.
void MarkVisible(ANIMLIBINST* inst, int sprite)
{
    if (sprite >= 0 && sprite < MAX_SPRITES && inst->SpriteArray[sprite].bActive)
        inst->SpriteArray[sprite].bVisible = TRUE;
}

const WORD* TableOf(const tagANIMSEQUENCE* s, const tagANIMOBJECT& o)
{
    // Colour set 1 picks the second table; with one colour set both entries are the same table.
    return s->fharleDTable[o.colourSet ? 1 : 0];
}

// Decodes frame f of a plain sequence into the object's work buffer and
// makes it the object's image, to be placed with its anchor at (x, y). The
// buffer is decoded again only when something it depends on changed, and
// its pixels only once the image meets the scene rectangle: every painted
// area lies inside that rectangle, so an image outside it is never drawn.
const ANXFRAMEHEADER* DecodeForPlace(ANIMLIBINST* inst, tagANIMOBJECT& o, tagANIMSEQUENCE* s, int f, int x,
                                     int y, int percent, bool flip)
{
    // The key gathers every input the decoded image depends on; the player number counts only when
    // numbers are shown, so unnumbered objects do not decode again when it changes.
    const bool numbered = (o.flags & ANIMOBJ_SHOWNUMBER) != 0;
    const tagDECODEDKEY key{o.iSequence,
                            f,
                            percent,
                            flip,
                            o.colourSet,
                            numbered ? o.playerNumber : -1,
                            inst->NumberColor[o.colourSet ? 1 : 0]};
    auto* buffer = reinterpret_cast<PANXFRAMEHEADER>(o.pWorkBuffer);
    // Fast path: the same image, already with its pixels, is reused as is.
    if (o.bDecoded && o.bPixels && o.decoded == key) return buffer;
    auto decode = [&](int mode) {
        size_t numberLimit = 0;
        // The number frame for this object's number set is overlaid during decoding when numbers
        // are shown.
        const ANXFRAMEHEADER* numbers = numbered ? NumberFrame(inst, o.iNumberSet, f, numberLimit) : nullptr;
        return DecodeAnxFrame(s->pAnxFrame[f], s->frameLimit[f], numbers, numberLimit, TableOf(s, o),
                              o.pWorkBuffer, o.workBufferSize, percent, o.playerNumber,
                              BYTE(key.numberColour), flip, mode);
    };
    // With a matching key but no pixels yet, the earlier placement-only decode is reused;
    // otherwise only the line placement is decoded, which is enough to learn the image size.
    const ANXFRAMEHEADER* shown = o.bDecoded && o.decoded == key ? buffer : decode(kDecodeLinesPlaceOnly);
    o.bDecoded = shown != nullptr;
    // Pixels are still missing here whatever the previous state was; they are set only after the
    // full decode below.
    o.bPixels = FALSE;
    o.decoded = key;
    if (!shown) return nullptr;
    // The sprite DIB takes its size from the buffer's first rectangle, which GetDibSize reads
    // next.
    SetSpriteDibFromAnxFrameRect0(inst, o.iSpriteDib, buffer);
    // Where the image lands, as the caller places it.
    const RECT& scene = inst->rectBackground;
    int w = 0, h = 0;
    GetDibSize(inst, o.iSpriteDib, &w, &h);
    const int left = x + s->offset[f].x + shown->iOffsetX + shown->cropRect.left + shown->deltaOffset.x;
    const int top = y + s->offset[f].y + shown->iOffsetY + shown->cropRect.top + shown->deltaOffset.y;
    // An empty scene rectangle (left past right or top past bottom) counts as on-scene, so the
    // pixels are decoded in full.
    const bool offScene =
        scene.left <= scene.right && scene.top <= scene.bottom &&
        (left + w - 1 < scene.left || left > scene.right || top + h - 1 < scene.top || top > scene.bottom);
    // An off-scene image keeps bPixels false, so it is decoded in full the first time a later call
    // places it on the scene.
    if (offScene) return shown;
    // The second pass decodes every line's pixels into the same buffer.
    shown = decode(ANX_DECODE_LINES);
    o.bDecoded = o.bPixels = shown != nullptr;
    return shown;
}

// Frame 0 of a difference sequence back into the private picture.
void RestoreKeyFrame(ANIMLIBINST* inst, tagANIMOBJECT& o, tagANIMSEQUENCE* s, int f)
{
    const ANXFRAMEHEADER* frame = DecodedFrame(s, f, TableOf(s, o));
    if (frame && frame->NumRects > 0) PutBlock(o, frame, 0, POINT{0, 0}, 0, nullptr);
}

// Frees the four tables of an instance and forgets them.
void FreeTables(ANIMLIBINST* inst)
{
    // Pointers are cleared after freeing so Ready is false and a second teardown does nothing.
    FREE(inst->pAnimObjects);
    FREE(inst->pSequences);
    FREE(inst->pNumberSets);
    FREE(inst->pMultiAnims);
    inst->pAnimObjects = nullptr;
    inst->pSequences = nullptr;
    inst->pNumberSets = nullptr;
    inst->pMultiAnims = nullptr;
}

}  // namespace

extern "C" {

// ---- Set-up and teardown ------------------------------------------------------
BOOL InitProjector(ANIMLIBINST* inst, int maxAnimObjects, int maxSequences, int maxMultiAnims)
{
    if (!inst || Ready(inst) || maxAnimObjects < 1 || maxSequences < 1 || maxMultiAnims < 1) return FALSE;
    inst->pAnimObjects =
        static_cast<tagANIMOBJECT*>(ALLOCATE(DWORD(sizeof(tagANIMOBJECT) * size_t(maxAnimObjects))));
    inst->pSequences =
        static_cast<tagANIMSEQUENCE*>(ALLOCATE(DWORD(sizeof(tagANIMSEQUENCE) * size_t(maxSequences))));
    // The number-set table is sized by the sequence count, since each sequence has at most one
    // number set.
    inst->pNumberSets =
        static_cast<tagPLAYERNUMSET*>(ALLOCATE(DWORD(sizeof(tagPLAYERNUMSET) * size_t(maxSequences))));
    inst->pMultiAnims =
        static_cast<tagMULTIANIM*>(ALLOCATE(DWORD(sizeof(tagMULTIANIM) * size_t(maxMultiAnims))));
    if (!inst->pAnimObjects || !inst->pSequences || !inst->pNumberSets || !inst->pMultiAnims) {
        FreeTables(inst);
        return FALSE;
    }
    inst->maxAnimObjects = maxAnimObjects;
    inst->maxSequences = maxSequences;
    inst->maxNumberSets = maxSequences;
    inst->maxMultiAnims = maxMultiAnims;
    inst->lastAnimObject = -1;
    for (int i = 0; i < maxAnimObjects; ++i) {
        tagANIMOBJECT& o = inst->pAnimObjects[i];
        // Every object index starts at -1 so a free slot refers to no sequence, number set or
        // sprite.
        o.iSequence = o.iNumberSet = o.iSprite = o.iSpriteDib = -1;
    }
    return TRUE;
}

// Objects go first so their sequence reference counts drop to zero; only then can each
// multi-animation destroy its sequences and free its data.
void TerminateProjector(ANIMLIBINST* inst)
{
    if (!Ready(inst)) return;
    for (int i = 0; i < inst->maxAnimObjects; ++i)
        if (inst->pAnimObjects[i].bInUse) DestroyAnimObject(inst, i);
    for (int i = 0; i < inst->maxMultiAnims; ++i)
        if (inst->pMultiAnims[i].bInUse) DestroyMultiAnim(inst, i);
    FreeTables(inst);
    inst->maxAnimObjects = inst->maxSequences = inst->maxNumberSets = inst->maxMultiAnims = 0;
    inst->lastAnimObject = -1;
}

// The settings apply only to sequences registered later with two colour sets; add is returned even
// when inst is null.
int DupFHARLETableSetup(ANIMLIBINST* inst, BYTE first, BYTE count, BYTE add)
{
    if (!inst) return add;
    inst->FharleShiftFirst = first;
    inst->FharleShiftCount = count;
    inst->FharleShiftAdd = add;
    return add;
}

// ---- Multi-animation files ----------------------------------------------------------
int LoadMultiAnim(ANIMLIBINST* inst, LPCSTR path, const DWORD* ids, int capacity, int colourSets, DWORD flags)
{
    if (!Ready(inst) || !path || (colourSets != 1 && colourSets != 2)) return -1;
    int slot = -1;
    for (int i = 0; i < inst->maxMultiAnims && slot < 0; ++i)
        if (!inst->pMultiAnims[i].bInUse) slot = i;
    if (slot < 0) return -1;

    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) {
        TraceProjector("LoadMultiAnim: cannot open the file");
        return -1;
    }
    MULTIANIMHEADER header{};
    const bool headerRead = _lread(f, &header, sizeof header) == sizeof header;
    const bool numbers = (flags & MULTIANIM_NUMBERS) != 0;
    // With numbers the larger data size, which includes the number sets, is read.
    const uint64_t dataSize = numbers ? header.dwDataSizeWithNumbers : header.dwDataSize;
    const size_t n = header.NumSequences;
    // The size cap keeps the allocation size below the DWORD it is cast to; a zero magic, no ids
    // or more sequences than ids rejects the file.
    if (!headerRead || header.wMagic == 0 || dataSize > kMaxFileData || !ids ||
        n > size_t(std::max(capacity, 0))) {
        _lclose(f);
        TraceProjector("LoadMultiAnim: not a multi-animation file this instance can take");
        return -1;
    }
    // Directory, data, then the sequence list and the number-set list; a
    // sequence has at most one number set, so both lists hold n entries.
    const uint64_t directory = 8 * uint64_t(n);
    // Eight extra bytes leave room for up to three bytes of padding that align the two int lists.
    LPBYTE block = static_cast<LPBYTE>(ALLOCATE(DWORD(directory + dataSize + 8 * uint64_t(n) + 8)));
    const UINT want = UINT(directory + dataSize);
    const bool read = block && _lread(f, block, want) == want;
    _lclose(f);
    if (!read) {
        FREE(block);
        TraceProjector("LoadMultiAnim: the file is short");
        return -1;
    }
    tagMULTIANIM& m = inst->pMultiAnims[slot];
    m = tagMULTIANIM{};
    m.bInUse = TRUE;
    m.header = header;
    m.pData = block;
    m.dataSize = DWORD(dataSize);
    m.pSequences =
        reinterpret_cast<int*>(block + directory + dataSize + (4 - (directory + dataSize) % 4) % 4);
    m.pNumberSets = m.pSequences + n;
    // Every entry starts at -1, which DestroySequence treats as already gone, so an unwinding
    // DestroyMultiAnim skips entries never registered.
    for (size_t i = 0; i < 2 * n; ++i) m.pSequences[i] = -1;
    m.numSequences = int(n);
    const BYTE* data = block + directory;
    bool ok = true;
    for (size_t i = 0; i < n && ok; ++i) {
        // Each directory entry holds a sequence offset then a number-set offset, both relative to
        // the start of the data.
        const DWORD at = ReadU32(block + 8 * i);
        ok = at < dataSize;
        if (ok)
            m.pSequences[i] = RegisterSequence(inst, ids[i], data + at, size_t(dataSize - at), colourSets);
        ok = ok && m.pSequences[i] >= 0;
    }
    for (size_t i = 0; i < n && ok && numbers; ++i) {
        const DWORD at = ReadU32(block + 8 * i + 4);
        // A zero offset means this sequence has no number set.
        if (!at) continue;
        const int set =
            at < dataSize ? RegisterNumberSet(inst, ids[i], data + at, size_t(dataSize - at)) : -1;
        ok = set >= 0;
        // numNumberSets counts only sets actually registered, so DestroyMultiAnim visits exactly
        // those.
        if (ok) m.pNumberSets[m.numNumberSets++] = set;
    }
    if (!ok) {
        TraceProjector("LoadMultiAnim: a sequence or number set cannot be registered");
        // No object can hold the new sequences yet, so this unwinding destroys them all and frees
        // the block.
        DestroyMultiAnim(inst, slot);
        return -1;
    }
    return slot;
}

// Gives 0 and keeps the data while any sequence or number set is still in use; the ones already
// destroyed are marked -1, so a later call retries only the rest. The block is freed last because
// frames point into it.
int DestroyMultiAnim(ANIMLIBINST* inst, int multiAnim)
{
    if (!Ready(inst) || multiAnim < 0 || multiAnim >= inst->maxMultiAnims) return 0;
    tagMULTIANIM& m = inst->pMultiAnims[multiAnim];
    if (!m.bInUse) return 0;
    bool all = true;
    for (int i = 0; i < m.numSequences; ++i) {
        if (DestroySequence(inst, m.pSequences[i]))
            m.pSequences[i] = -1;
        else
            all = false;
    }
    for (int i = 0; i < m.numNumberSets; ++i) {
        if (DestroyNumberSet(inst, m.pNumberSets[i]))
            m.pNumberSets[i] = -1;
        else
            all = false;
    }
    if (!all) return 0;
    FREE(m.pData);
    m = tagMULTIANIM{};
    return 1;
}

// ---- Anim objects --------------------------------------------------------------------
int GetAnimObject(ANIMLIBINST* inst)
{
    if (!Ready(inst)) return -1;
    int slot = -1;
    for (int i = 0; i < inst->maxAnimObjects && slot < 0; ++i)
        if (!inst->pAnimObjects[i].bInUse) slot = i;
    if (slot < 0) return -1;
    tagANIMOBJECT o{};
    o.iSequence = o.iNumberSet = -1;
    o.iSprite = AddSprite(inst);
    o.iSpriteDib = AddSpriteDib(inst, nullptr);
    o.pWorkBuffer = static_cast<LPBYTE>(ALLOCATE(ANIM_WORK_BUFFER_SIZE));
    if (o.iSprite < 0 || o.iSpriteDib < 0 || !o.pWorkBuffer) {
        if (o.iSprite >= 0) DeleteSprite(inst, o.iSprite);
        if (o.iSpriteDib >= 0) DeleteSpriteDib(inst, o.iSpriteDib);
        FREE(o.pWorkBuffer);
        return -1;
    }
    SetSpriteSpriteDib(inst, o.iSprite, o.iSpriteDib);
    o.workBufferSize = ANIM_WORK_BUFFER_SIZE;
    o.bInUse = TRUE;
    inst->pAnimObjects[slot] = o;
    // lastAnimObject is the highest slot in use and bounds the loops in SetFrameOffsetXY.
    inst->lastAnimObject = std::max(inst->lastAnimObject, slot);
    return slot;
}

void DestroyAnimObject(ANIMLIBINST* inst, int object)
{
    tagANIMOBJECT* o = Object(inst, object);
    if (!o) return;
    // Detach runs before the sprite DIB is deleted, so the private picture is unhooked first.
    Detach(inst, *o);
    // Its place on the screen must be repainted without it.
    HideSprite(inst, o->iSprite);
    DeleteSprite(inst, o->iSprite);
    DeleteSpriteDib(inst, o->iSpriteDib);
    FREE(o->pWorkBuffer);
    *o = tagANIMOBJECT{};
    o->iSequence = o->iNumberSet = o->iSprite = o->iSpriteDib = -1;
    int last = -1;
    // Scans down from the old highest slot to find the new one; -1 when no object is left.
    for (int i = std::min(inst->lastAnimObject, inst->maxAnimObjects - 1); i >= 0 && last < 0; --i)
        if (inst->pAnimObjects[i].bInUse) last = i;
    inst->lastAnimObject = last;
}

// Attaches the object to the sequence registered under id, starting at frame 0; id -1 only
// detaches and gives 1. An unknown id gives 0 and leaves the object detached.
int SetAnimObjectAnim(ANIMLIBINST* inst, int object, DWORD id, int colourSet, int /*unused*/)
{
    tagANIMOBJECT* o = Object(inst, object);
    if (!o) return 0;
    Detach(inst, *o);
    if (id == DWORD(-1)) return 1;
    const int index = FindSequence(inst, id);
    if (index < 0) return 0;
    tagANIMSEQUENCE* s = &inst->pSequences[index];
    ++s->refCount;
    o->iSequence = index;
    // The number set may be -1 when none was registered under this id.
    o->iNumberSet = FindNumberSet(inst, id);
    HoldNumberSet(inst, o->iNumberSet);
    o->dwSeqID = id;
    o->FrameNum = 0;
    // A colour set out of range falls back to set 0.
    o->colourSet = colourSet >= 0 && colourSet < s->NumFharleTables ? colourSet : 0;
    o->bUsingDelta = s->bUsingDelta;
    // A plain sequence whose largest decoded frame exceeds the work buffer gives 0 but stays
    // attached.
    if (!s->bUsingDelta) return s->maxDecompressedBufferSize <= o->workBufferSize ? 1 : 0;

    // A difference sequence starts from a private picture copied from frame 0; if that fails the
    // object is detached again.
    const ANXFRAMEHEADER* first = DecodedFrame(s, 0, TableOf(s, *o));
    o->pdibPrivate = first ? CopyAnxFrameRectToDIB(const_cast<PANXFRAMEHEADER>(first), 0) : nullptr;
    if (!o->pdibPrivate) {
        Detach(inst, *o);
        return 0;
    }
    o->privateStride = int(DIB_STRIDE(o->pdibPrivate->biWidth));
    return 1;
}

// ---- Projection ---------------------------------------------------------------------------
int ProjectFrameScaleFlip(ANIMLIBINST* inst, int object, int x, int y, int depth, BOOL show, int percent,
                          BOOL flip)
{
    tagANIMOBJECT* o = Object(inst, object);
    tagANIMSEQUENCE* s = SequenceOf(inst, o);
    const int f = o ? o->FrameNum : -1;
    if (!s || !FrameExists(s, f)) return 0;
    const WORD* table = TableOf(s, *o);

    // The private picture already holds frame 0 from SetAnimObjectAnim or RewindAnx, so frame 0 is
    // shown without decoding and the object moves on to frame 1.
    if (s->bUsingDelta && f == 0) {
        const ANXFRAMEHEADER* frame = s->pAnxFrame[0];
        o->x = x + s->offset[0].x + frame->iOffsetX + frame->cropRect.left;
        o->y = y + s->offset[0].y + frame->iOffsetY + frame->cropRect.top;
        o->depth = depth;
        SetSpriteDib(inst, o->iSpriteDib, o->pdibPrivate);
        if (show)
            ShowSprite(inst, o->iSprite, o->x, o->y, depth, ANCHOR_TOPLEFT);
        else
            SetSpritePosition(inst, o->iSprite, o->x, o->y, depth, ANCHOR_TOPLEFT);
        o->FrameNum = 1;
        return 1;
    }

    POINT p{x, y};
    const ANXFRAMEHEADER* shown = nullptr;
    if (s->bUsingDelta) {
        shown = DecodedFrame(s, f, table);
    } else {
        shown = DecodeForPlace(inst, *o, s, f, x, y, percent, flip != FALSE);
        if (shown) {
            // The position is the top-left of the frame's crop rectangle; the delta offset is
            // added only when the sprite is placed.
            p.x = x + s->offset[f].x + shown->iOffsetX + shown->cropRect.left;
            p.y = y + s->offset[f].y + shown->iOffsetY + shown->cropRect.top;
        }
    }
    if (!shown) {
        // Nothing decodable: the object keeps showing what it showed.
        TraceProjector("ProjectFrame: the frame cannot be decoded");
        // The frame number still advances so playback does not stall on a bad frame.
        ++o->FrameNum;
        return 1;
    }

    // A change of place or depth means the whole sprite is repainted rather than just its changed
    // blocks.
    const bool moved = p.x != o->x || p.y != o->y || depth != o->depth;
    if (moved) {
        if (show) HideSprite(inst, o->iSprite);
        o->x = p.x;
        o->y = p.y;
        o->depth = depth;
    }

    const POINT d{shown->deltaOffset.x, shown->deltaOffset.y};
    if (s->bUsingDelta) {
        // The high half of Compression is the transparent key for difference blocks; zero copies
        // them opaque.
        const BYTE key = BYTE(shown->Compression >> 16);
        const ANXFRAMEHEADER* pixels = PixelFrame(s, f, table);
        for (int r = 0; pixels && r < pixels->NumRects; ++r) {
            RECT placed;
            // A changed block shows where it changed; a moved sprite is
            // repainted whole below.
            if (PutBlock(*o, pixels, r, d, key, &placed) && show && !moved)
                MakeRectInvalid(inst, placed.left + p.x, placed.top + p.y, placed.right + p.x,
                                placed.bottom + p.y);
        }
        SetSpriteDib(inst, o->iSpriteDib, o->pdibPrivate);
        // The sprite shows only the crop-sized area of the private picture at the delta offset.
        RECT area{d.x, d.y, d.x + CropWidth(shown) - 1, d.y + CropHeight(shown) - 1};
        SetSpriteDibSizeFromRect(inst, o->iSpriteDib, &area);
        if (show && moved)
            MakeRectInvalid(inst, p.x + d.x, p.y + d.y, p.x + d.x + CropWidth(shown) - 1,
                            p.y + d.y + CropHeight(shown) - 1);
    } else {
        // The invalid area covers the larger of this and the previous size, so a shrinking frame
        // also clears its old extent: 40 by 30 followed by 20 by 10 still repaints 40 by 30.
        int w = 0, h = 0;
        GetDibSize(inst, o->iSpriteDib, &w, &h);
        if (show)
            MakeRectInvalid(inst, p.x, p.y, p.x + std::max(w, o->lastWidth) - 1,
                            p.y + std::max(h, o->lastHeight) - 1);
        o->lastWidth = w;
        o->lastHeight = h;
    }
    SetSpritePosition(inst, o->iSprite, p.x + d.x, p.y + d.y, depth, ANCHOR_TOPLEFT);
    MarkVisible(inst, o->iSprite);
    ++o->FrameNum;
    return 1;
}

// Unscaled, unflipped projection with the show flag left to the caller.
int ProjectFramePlus(ANIMLIBINST* inst, int object, int x, int y, int depth, BOOL show)
{
    return ProjectFrameScaleFlip(inst, object, x, y, depth, show, 100, FALSE);
}

// Unscaled, unflipped projection that always shows the sprite.
int ProjectFrame(ANIMLIBINST* inst, int object, int x, int y, int depth)
{
    return ProjectFramePlus(inst, object, x, y, depth, TRUE);
}

// ---- Frame numbers ---------------------------------------------------------------------------
void RewindAnx(ANIMLIBINST* inst, int object)
{
    tagANIMOBJECT* o = Object(inst, object);
    if (!o) return;
    tagANIMSEQUENCE* s = SequenceOf(inst, o);
    if (!s || !s->bUsingDelta) {
        o->FrameNum = 0;
        return;
    }
    const bool shown = HideSprite(inst, o->iSprite);
    o->FrameNum = 0;
    RestoreKeyFrame(inst, *o, s, 0);
    if (shown) UnHideSprite(inst, o->iSprite);
}

// Unlike RewindAnx, the private picture is left as it is; a difference object skips to frame 1.
void OldRewindAnx(ANIMLIBINST* inst, int object)
{
    if (tagANIMOBJECT* o = Object(inst, object)) o->FrameNum = o->bUsingDelta ? 1 : 0;
}

// For a difference object, any jump other than to the current or next frame rebuilds the private
// picture by replaying frames invisibly from a key frame. The frame number is then set to the
// target in every case, even for a plain or detached object.
int SetFrameNum(ANIMLIBINST* inst, int object, int frame)
{
    tagANIMOBJECT* o = Object(inst, object);
    if (!o) return -1;
    tagANIMSEQUENCE* s = SequenceOf(inst, o);
    const int current = o->FrameNum;
    if (s && s->bUsingDelta && o->pdibPrivate && frame != current && frame != current + 1) {
        const WORD* table = TableOf(s, *o);
        const bool shown = HideSprite(inst, o->iSprite);
        // A key frame is one whose transparent key, the high half of Compression, is zero.
        auto isKey = [&](int k) { return s->pAnxFrame[k]->Compression < 0x10000; };
        // Walk down from the target to a key frame to start over from.
        int from = current;
        // Going back, the search may reach frame 0; going forward it stops above the current
        // frame. With no usable key frame the replay starts from the current frame.
        const int floor = frame < current ? 0 : current + 1;
        for (int k = std::min(frame, s->NumFrames - 1); k >= floor; --k) {
            if (!FrameExists(s, k)) break;
            // Example: current 5, target 9, frame 7 a key frame: the picture is reset from 7 and
            // frames 7 to 9 are replayed.
            if (isKey(k)) {
                // A key frame still coded is decoded before its pixels are used.
                const ANXFRAMEHEADER* key = DecodedFrame(s, k, table);
                if (key && key->NumRects > 0 && PutBlock(*o, key, 0, POINT{0, 0}, 0, nullptr)) from = k;
                break;
            }
        }
        o->FrameNum = from;
        for (int k = from; k <= frame && FrameExists(s, k); ++k) {
            const ANXFRAMEHEADER* f = s->pAnxFrame[k];
            // The anchor is worked back from the stored position so each replayed frame lands
            // where the object already is; show is FALSE, and each call advances FrameNum in step
            // with k.
            ProjectFrameScaleFlip(inst, object, o->x - s->offset[k].x - f->iOffsetX - f->cropRect.left,
                                  o->y - s->offset[k].y - f->iOffsetY - f->cropRect.top, o->depth, FALSE, 100,
                                  FALSE);
        }
        if (shown) UnHideSprite(inst, o->iSprite);
    }
    o->FrameNum = frame;
    return frame;
}

// Gives 0 for an invalid object as well as at frame 0.
int GetFrameNum(ANIMLIBINST* inst, int object)
{
    const tagANIMOBJECT* o = Object(inst, object);
    return o ? o->FrameNum : 0;
}

// Gives 0 for an invalid or detached object.
int FrameCount(ANIMLIBINST* inst, int object)
{
    tagANIMOBJECT* o = Object(inst, object);
    const tagANIMSEQUENCE* s = SequenceOf(inst, o);
    return s ? s->NumFrames : 0;
}

// ---- Showing and hiding ---------------------------------------------------------------
void ShowFrame(ANIMLIBINST* inst, int object)
{
    // Shows the sprite at the position stored by the last projection.
    if (tagANIMOBJECT* o = Object(inst, object))
        ShowSprite(inst, o->iSprite, o->x, o->y, o->depth, ANCHOR_TOPLEFT);
}

void HideFrame(ANIMLIBINST* inst, int object)
{
    if (tagANIMOBJECT* o = Object(inst, object)) HideSprite(inst, o->iSprite);
}

void ErasePreviousFrame(ANIMLIBINST* inst, int object)
{
    // Same as HideFrame.
    HideFrame(inst, object);
}

void ErasePreviousFramePlus(ANIMLIBINST* inst, int object, BOOL now)
{
    tagANIMOBJECT* o = Object(inst, object);
    if (!o) return;
    // With now set the sprite is hidden at once; otherwise only its visible flag is cleared and it
    // stays active.
    if (now)
        HideSprite(inst, o->iSprite);
    else if (o->iSprite >= 0 && o->iSprite < MAX_SPRITES)
        inst->SpriteArray[o->iSprite].bVisible = FALSE;
}

// Drops the frame last projected, FrameNum - 1; a frame inside the file image only loses its
// pointer. Later projection of that frame gives 0, and 1 is returned only if a frame was there.
int DeleteFrameImmediate(ANIMLIBINST* inst, int object)
{
    tagANIMOBJECT* o = Object(inst, object);
    tagANIMSEQUENCE* s = SequenceOf(inst, o);
    const int f = o ? o->FrameNum - 1 : -1;
    if (!s || f < 0 || f >= s->NumFrames) return 0;
    const bool existed = s->pAnxFrame[f] != nullptr;
    if (s->bOwned[f]) FREE(s->pAnxFrame[f]);
    s->bOwned[f] = 0;
    s->pAnxFrame[f] = nullptr;
    return existed ? 1 : 0;
}

// ---- Offsets ----------------------------------------------------------------------------------
int SetSeqFrameOffset(ANIMLIBINST* inst, int object, int frame, int x, int y)
{
    tagANIMSEQUENCE* s = SequenceOf(inst, Object(inst, object));
    if (!s || frame < 0 || frame >= s->NumFrames) return 0;
    s->offset[frame] = POINT{x, y};
    return 1;
}

int GetSeqFrameOffset(ANIMLIBINST* inst, int object, int frame, LPPOINT point)
{
    tagANIMSEQUENCE* s = SequenceOf(inst, Object(inst, object));
    if (!s || !point || frame < 0 || frame >= s->NumFrames) return 0;
    *point = s->offset[frame];
    return 1;
}

// Writes the new offsets into the frame header itself, stored as SHORT. When the frame is the one
// last projected, the sprite is moved by the change so it stays in step.
int SetFrameOffsetXY(ANIMLIBINST* inst, int object, int frame, int x, int y)
{
    tagANIMOBJECT* o = Object(inst, object);
    tagANIMSEQUENCE* s = SequenceOf(inst, o);
    if (!FrameExists(s, frame)) return 0;
    PANXFRAMEHEADER f = s->pAnxFrame[frame];
    const int dx = x - f->iOffsetX, dy = y - f->iOffsetY;
    f->iOffsetX = SHORT(x);
    f->iOffsetY = SHORT(y);
    // Decoded copies of the frame carry the old offsets.
    for (int i = 0; i <= inst->lastAnimObject; ++i)
        if (inst->pAnimObjects[i].iSequence == o->iSequence) Forget(inst->pAnimObjects[i]);
    if (frame == o->FrameNum - 1 && (dx || dy)) {
        o->x += dx;
        o->y += dy;
        int sx = 0, sy = 0, sz = 0;
        GetSpritePosition(inst, o->iSprite, &sx, &sy, &sz);
        SetSpritePosition(inst, o->iSprite, sx + dx, sy + dy, sz, ANCHOR_TOPLEFT);
    }
    return 1;
}

// Either output pointer may be null; only the other one is written.
int GetFrameOffsetXY(ANIMLIBINST* inst, int object, int frame, int* x, int* y)
{
    tagANIMSEQUENCE* s = SequenceOf(inst, Object(inst, object));
    if (!FrameExists(s, frame)) return 0;
    if (x) *x = s->pAnxFrame[frame]->iOffsetX;
    if (y) *y = s->pAnxFrame[frame]->iOffsetY;
    return 1;
}

// ---- Lookups ----------------------------------------------------------------------------------
int GetSeqFromPoint(ANIMLIBINST* inst, int x, int y)
{
    int sprite = -1;
    if (!Ready(inst) || !GetSpriteFromPoint(inst, x, y, &sprite)) return -1;
    for (int i = 0; i < inst->maxAnimObjects; ++i)
        if (inst->pAnimObjects[i].bInUse && inst->pAnimObjects[i].iSprite == sprite) return i;
    return -1;
}

// Gives -1 for an invalid object.
int GetSprite(ANIMLIBINST* inst, int object)
{
    const tagANIMOBJECT* o = Object(inst, object);
    return o ? o->iSprite : -1;
}

// Gives -1 for an invalid object.
int GetSpriteDib(ANIMLIBINST* inst, int object)
{
    const tagANIMOBJECT* o = Object(inst, object);
    return o ? o->iSpriteDib : -1;
}

}  // extern "C"
