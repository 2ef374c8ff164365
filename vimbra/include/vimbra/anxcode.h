// Anx frames: making them from pictures, taking rectangles back out,
// decoding them (plain and scaled line by line, with the jersey number),
// and the preparation tools that build FHARLE code tables and code frames.
#pragma once

#include "vimbra/anx.h"
#include "vimbra/dib.h"

// A FHARLE code table: 256 16-bit entries. T[0] holds the escape byte (low)
// and the marker (high); the others say what their byte means in a stream.
#define FHARLE_TABLE_ENTRIES 256
#define FHARLE_ESCAPE(table) ((BYTE)((table)[0] & 0xFF))
#define FHARLE_MARKER(table) ((BYTE)((table)[0] >> 8))

// Run statistics: counts[colour][length] for runs of length 1..99.
#define FHARLE_MAX_COUNTED_RUN 100
typedef DWORD FHARLECOUNTS[256][FHARLE_MAX_COUNTED_RUN];

// Decoding modes of AnxUnFHARLEFrame.
#define ANX_DECODE_PLAIN 1
#define ANX_DECODE_LINES 2

// The widest and highest frame the scaled line decoder takes.
#define ANX_MAX_LINE_PIXELS 255

extern "C" {

// ---- Frames --------------------------------------------------------------
PANXFRAMEHEADER CopyDIBToAnxFrame(PDIB dib, POINT origin, const RECT* rects, int count);
PDIB CopyAnxFrameRectToDIB(PANXFRAMEHEADER frame, int rect);
LPBYTE GetAnxFrameRectAddress(PANXFRAMEHEADER frame, int rect);
void DeleteAnxFrame(PANXFRAMEHEADER frame);
PANXFRAMEHEADER AnxUnFHARLEFrame(PANXFRAMEHEADER frame, PANXFRAMEHEADER numberFrame, const WORD* table,
                                 LPVOID buffer, DWORD bufferSize, int percent, int number, BYTE numberColor,
                                 BOOL flip, int mode);

// ---- Statistics and the table builder -----------------------------------
void FHARLEStartDecompTable(FHARLECOUNTS counts);
void FHARLEUpdateDecompTable(const BYTE* pixels, DWORD length, FHARLECOUNTS counts);
void FHARLEUpdateDecompTableLineByLine(const BYTE* pixels, int width, int lines, FHARLECOUNTS counts);
void FHARLEFinishDecompTable(FHARLECOUNTS counts, WORD* table, int reserve, int wanted);

// ---- Coders: each frees its input on success --------------------------
PANXFRAMEHEADER AnxFHARLEFrame(PANXFRAMEHEADER frame, const WORD* table);
PANXFRAMEHEADER AnxFHARLEFrameLineByLine(PANXFRAMEHEADER frame, const WORD* table, int width, int lines);
PANXFRAMEHEADER AnxFrameLineByLine(PANXFRAMEHEADER frame, const WORD* table, int width, int lines);
PANXFRAMEHEADER CompressAnxFrame(PANXFRAMEHEADER frame);
PDIB CompressPDIB(PDIB dib, BOOL whole);
void AnxFilterJerseyColors(LPBYTE pixels, int width, int height);

}  // extern "C"
