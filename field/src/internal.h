// Shared inside field only.
#pragma once

#include <cstddef>

#include "field/field.h"

// Truncation toward zero that saturates instead of overflowing.
int TruncToInt(double v);

// Zero-filled, moveable global memory, locked for the life of the block.
void* AllocLocked(size_t bytes);
void FreeLocked(void* p);

// Model building steps that are not exported.
void PolygonModelSetDefaultAction(int action);
void PolygonModelSetSurfaceAction(int polygon, int action, int high, int middle);
void PolygonModelSetEdgeAction(int edge, int action, int high, int middle);

// Builds the stadium into the freshly made global model; false when the
// model's arrays cannot be had or a polygon is refused.
bool MakeField(MODEL* model);
void FreeFieldPicture();
// The field's picture read from the file: the file header "BM", then a packed
// picture of plain 8-bit rows, in a locked block (FreeLocked); NULL when the
// file is missing, is another kind or holds less than its header describes.
BITMAPINFOHEADER* ReadFieldPicture(LPCSTR path);
// Screen points are held within +-15000, keeping their direction.
sSPOINT ClampedScreenPoint(double x, double y);
