// The projector: multi-animation files (".MEN") loaded into sequences,
// anim objects that play a sequence as a sprite, frame by frame, scaled,
// mirrored and with a jersey number drawn in.
#pragma once

#include "vimbra/animate.h"

// Size of each anim object's work buffer: the largest decoded frame it takes.
#define ANIM_WORK_BUFFER_SIZE 10040
// LoadMultiAnim flag: also load the jersey-number sets.
#define MULTIANIM_NUMBERS 1

#pragma pack(push, 1)
// The first 16 bytes of a multi-animation file.
typedef struct tagMULTIANIMHEADER {
    WORD wMagic;          // non-zero
    WORD NumSequences;
    WORD NumNumberSets;
    WORD wUnused;
    DWORD dwDataSizeWithNumbers;
    DWORD dwDataSize;     // without the number sets
} MULTIANIMHEADER;
static_assert(sizeof(MULTIANIMHEADER) == 16);
#pragma pack(pop)

// Byte offsets inside a sequence image and a number-set image.
#define SEQIMAGE_TABLE 20
#define SEQIMAGE_SKIP 532
#define SEQIMAGE_HEAD 536
#define NUMSETIMAGE_HEAD 18

extern "C" {

BOOL InitProjector(ANIMLIBINST* inst, int maxAnimObjects, int maxSequences, int maxMultiAnims);
void TerminateProjector(ANIMLIBINST* inst);
int DupFHARLETableSetup(ANIMLIBINST* inst, BYTE first, BYTE count, BYTE add);
int LoadMultiAnim(ANIMLIBINST* inst, LPCSTR path, const DWORD* ids, int capacity, int colourSets, DWORD flags);
int DestroyMultiAnim(ANIMLIBINST* inst, int multiAnim);

int GetAnimObject(ANIMLIBINST* inst);
void DestroyAnimObject(ANIMLIBINST* inst, int object);
int SetAnimObjectAnim(ANIMLIBINST* inst, int object, DWORD id, int colourSet, int unused);
int SetAnimObjectPlayerNumber(ANIMLIBINST* inst, int object, int number, BOOL show);
void SetPlayerNumbersTeamColor(ANIMLIBINST* inst, int colourSet, BYTE colour);

int ProjectFrameScaleFlip(ANIMLIBINST* inst, int object, int x, int y, int depth, BOOL show, int percent, BOOL flip);
int ProjectFramePlus(ANIMLIBINST* inst, int object, int x, int y, int depth, BOOL show);
int ProjectFrame(ANIMLIBINST* inst, int object, int x, int y, int depth);
void RewindAnx(ANIMLIBINST* inst, int object);
void OldRewindAnx(ANIMLIBINST* inst, int object);
int SetFrameNum(ANIMLIBINST* inst, int object, int frame);
int GetFrameNum(ANIMLIBINST* inst, int object);
int FrameCount(ANIMLIBINST* inst, int object);
void ShowFrame(ANIMLIBINST* inst, int object);
void HideFrame(ANIMLIBINST* inst, int object);
void ErasePreviousFrame(ANIMLIBINST* inst, int object);
void ErasePreviousFramePlus(ANIMLIBINST* inst, int object, BOOL now);
int DeleteFrameImmediate(ANIMLIBINST* inst, int object);
int SetSeqFrameOffset(ANIMLIBINST* inst, int object, int frame, int x, int y);
int GetSeqFrameOffset(ANIMLIBINST* inst, int object, int frame, LPPOINT point);
int SetFrameOffsetXY(ANIMLIBINST* inst, int object, int frame, int x, int y);
int GetFrameOffsetXY(ANIMLIBINST* inst, int object, int frame, int* x, int* y);
int GetSeqFromPoint(ANIMLIBINST* inst, int x, int y);
int GetSprite(ANIMLIBINST* inst, int object);
int GetSpriteDib(ANIMLIBINST* inst, int object);

}  // extern "C"
