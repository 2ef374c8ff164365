// The turf picture (bitmap 2005) behind the exhibition and practice set-up
// screens and the team editor, and the palette answers of the season's
// screens.
#pragma once

#include "plat/windows.h"

#define IDB_SETUP_BACKGROUND 2005

// Puts the picture's colours into the shared colour table: 10-245 of the
// bitmap the first time (and keeps them), the kept copy after that, since
// drawing the picture turns its colour table into palette indices.
void TakeBackdropColours();
// Draws the picture over the dialog through a palette built from the shared
// colour table; the answer to WM_ERASEBKGND. FALSE when the program's palette
// is not set up, so the dialog erases as usual.
BOOL EraseWithBackdrop(HWND dialog, HDC dc);

// The colour messages (the master palette selected and realized into the
// control's device context, then the usual colours) and the palette
// messages (realized in the dialog) of a season screen: TRUE when the
// message is answered, FALSE to let the dialog go on with it.
BOOL AnswerPaletteMessage(HWND dialog, UINT message, WPARAM wParam);
