// The set-up screens' and the team editor's background picture.
#include "backdrop.h"

#include <cstring>

#include "mainwnd.h"
#include "skin.h"
#include "utils.h"

namespace {

// The whole colour table as first filled from the background picture; later calls copy it back
// instead of loading the picture again.
RGBQUAD gBackdropColours[256];
bool gBackdropColoursSaved = false;

}  // namespace

void TakeBackdropColours()
{
    LPRGBQUAD table = GetColorTable();
    if (!table) return;
    if (gBackdropColoursSaved) {
        std::memcpy(table, gBackdropColours, sizeof gBackdropColours);
        return;
    }
    HGLOBAL picture = LoadDIBRes(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_SETUP_BACKGROUND));
    auto* header = picture ? static_cast<const BITMAPINFOHEADER*>(LockResource(picture)) : nullptr;
    // When the picture or its colours cannot be had, nothing is saved, so the next call tries
    // again.
    if (!header || !GetColorsFromPDIB(header, table, 10, 245)) return;
    std::memcpy(gBackdropColours, table, sizeof gBackdropColours);
    gBackdropColoursSaved = true;
}

BOOL EraseWithBackdrop(HWND dialog, HDC dc)
{
    if (!DrawBitmapWithPalette(MAKEINTRESOURCE(IDB_SETUP_BACKGROUND), 0, 0, 0, 0, 620, 460, 0, 0, dc))
        return FALSE;
    // The nonzero result tells the dialog manager the background is erased, and the TRUE return
    // makes it use that result.
    SetWindowLongPtr(dialog, DWL_MSGRESULT, 1);
    return TRUE;
}

BOOL AnswerPaletteMessage(HWND dialog, UINT message, WPARAM wParam)
{
    // The master palette goes into the message's device context, but FALSE leaves the message's
    // answer to the default handling.
    if (IsColourMessage(message)) {
        SelectMasterPalette(reinterpret_cast<HDC>(wParam));
        return FALSE;
    }
    if (message != WM_QUERYNEWPALETTE && message != WM_PALETTECHANGED) return FALSE;
    HDC dc = GetDC(dialog);
    SelectMasterPalette(dc);
    ReleaseDC(dialog, dc);
    return TRUE;
}
