// The projector's records, shared by the projector and the jersey numbers.
#pragma once

#include "anxint.h"

struct tagMULTIANIM {
    BOOL bInUse;
    int numSequences;
    int* pSequences;  // sequence table indices, -1 until registered
    int numNumberSets;
    int* pNumberSets;  // number-set table indices
    MULTIANIMHEADER header;
    LPBYTE pData;  // directory, data area, then the two index lists
    DWORD dataSize;  // bytes of the data area
};

struct tagANIMSEQUENCE {
    BOOL bInUse;
    DWORD dwID;
    int refCount;
    int NumFrames;
    DWORD dwKept[2];
    LPBYTE pBlock;  // frame pointers, offsets, frame limits, owned flags, second table
    PANXFRAMEHEADER* pAnxFrame;  // into the file data, or decoded copies
    POINT* offset;
    size_t* frameLimit;  // bytes readable from each frame
    BYTE* bOwned;        // the frame is a decoded copy the library made
    BOOL bUsingDelta;
    DWORD maxDecompressedBufferSize;
    DWORD maxCompressedBufferSize;
    const WORD* fharleDTable[2];
    int NumFharleTables;
};

struct tagPLAYERNUMSET {
    BOOL bInUse;
    DWORD dwID;
    int refCount;
    int count;
    DWORD dwKept[4];
    LPBYTE pBlock;  // number-frame pointers, offsets, limits
    PANXFRAMEHEADER* pFrames;  // NULL: no number in that frame
    DWORD* offsets;
    size_t* frameLimit;
};

// Everything a decoded frame in a work buffer depends on.
struct tagDECODEDKEY {
    int sequence, frame, percent, flip, colourSet;
    int number;  // -1 without a number shown
    int numberColour;
    bool operator==(const tagDECODEDKEY&) const = default;
};

struct tagANIMOBJECT {
    BOOL bInUse;
    DWORD dwSeqID;
    DWORD flags;  // bit 1: the number's show flag
    int playerNumber;
    int iSequence;
    int iNumberSet;
    int iSprite;
    int iSpriteDib;
    PDIB pdibPrivate;  // difference sequences
    int privateStride;
    LPBYTE pWorkBuffer;
    DWORD workBufferSize;
    int x, y, depth;
    int FrameNum;
    BOOL bUsingDelta;
    int colourSet;
    int lastWidth, lastHeight;  // the image shown last, for invalidation
    // What the work buffer holds, so an unchanged frame is not decoded
    // again: valid only while bDecoded is set; bPixels says whether its
    // pixels were decoded or left 0 (the frame was placed off the scene).
    BOOL bDecoded;
    BOOL bPixels;
    tagDECODEDKEY decoded;
};

#define ANIMOBJ_SHOWNUMBER 2

namespace vimbra {

// Number-set registry, used by the projector.
int RegisterNumberSet(ANIMLIBINST* inst, DWORD id, const BYTE* image, size_t imageLimit);
int FindNumberSet(ANIMLIBINST* inst, DWORD id);
void HoldNumberSet(ANIMLIBINST* inst, int set);
void ReleaseNumberSet(ANIMLIBINST* inst, int set);
// Frees an unheld set; false when an object still holds it.
bool DestroyNumberSet(ANIMLIBINST* inst, int set);
// The number frame of a set for a frame of its sequence, with its limit.
const ANXFRAMEHEADER* NumberFrame(ANIMLIBINST* inst, int set, int frame, size_t& limit);

}  // namespace vimbra
