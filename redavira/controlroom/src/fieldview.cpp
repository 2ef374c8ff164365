// Drawing helpers the panels share: the radar's turf and the camera preview's
// stadium as raster-library draw callbacks, the preview's scene and camera,
// the numbered-camera switch of the demo, panel type names, and the VCR's
// replay hook.
#include <cstring>

#include "cammgr.h"
#include "controlroom.h"
#include "field/field.h"
#include "gametask.h"
#include "palette.h"
#include "vimbra/dib.h"

// PreviewDrawCallback reads this pair on every draw and renders only while both are set, so a view
// can swap the pair without re-registering its callback.
CAMERA* gPreviewCamera = nullptr;
SCENE* gPreviewScene = nullptr;

namespace {

constexpr BYTE kTurfColour = 34;
// Indexed by type - PANEL_TYPE_FIRST in both PanelTypeFromName and PanelTypeName, so the names
// must stay in the order of the PANEL_ values.
constexpr const char* kTypeNames[] = {"RADAR",          "VCR",         "QUICK_CAMERA", "DEFINE_CAMERA",
                                      "STADIUM_VISION", "QUICK_STATS", "DETAIL_SCORE", "GAME_SCORE",
                                      "SET_BALL"};
// The order in which names are compared.
constexpr int kLookupOrder[] = {PANEL_RADAR,          PANEL_VCR,          PANEL_QUICK_CAMERA,
                                PANEL_STADIUM_VISION, PANEL_QUICK_STATS,  PANEL_DEFINE_CAMERA,
                                PANEL_SET_BALL,       PANEL_DETAIL_SCORE, PANEL_GAME_SCORE};
// Commands from kFirstCameraCommand onward select the numbered cameras: 10012 gives number 3 and
// the name "Camera 3".
constexpr int kFirstCameraCommand = 10010;
constexpr int kNumberedCameras = 7;

// The window the demo's camera switches last drew for.
HWND gCameraWindow = nullptr;
ReplayRequest gLastReplay;

}  // namespace

int RadarDrawCallback(HDC dc, LPBITMAPINFOHEADER header, LPBYTE bits, int, int, int left, int top, int right,
                      int bottom, LPVOID)
{
    // The fill rectangle stops one pixel short of the callback's right and bottom edges.
    RECT rect{left, top, right - 1, bottom - 1};
    SelectMasterPalette(dc);
    FillDIBRect(header, bits, &rect, kTurfColour);
    return 1;
}

int PreviewDrawCallback(HDC dc, LPBITMAPINFOHEADER header, LPBYTE bits, int, int, int, int, int, int, LPVOID)
{
    SelectMasterPalette(dc);
    if (gPreviewCamera && gPreviewScene)
        RenderScene(reinterpret_cast<const BITMAPINFO*>(header), bits, gPreviewCamera, gPreviewScene);
    return 1;
}

int PrepareSceneAndCamera(CAMERA** camera, SCENE** scene)
{
    *scene = InitScene();
    if (!*scene) {
        MessageBox(nullptr, "Unable to prepare the scene", "No Field", MB_ICONEXCLAMATION);
        return 0;
    }
    *camera = InitCamera(1);
    if (!*camera) {
        MessageBox(nullptr, "Unable to prepare the camera", "No Camera", MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

int SwitchCameraByCommand(int command)
{
    gCameraWindow = GetActiveGameWindow();
    // The palette is selected on the active game window's DC and released at once; with no active
    // game window this step is skipped, but the camera is still selected by name.
    if (HDC dc = gCameraWindow ? GetDC(gCameraWindow) : nullptr) {
        SelectMasterPalette(dc);
        ReleaseDC(gCameraWindow, dc);
    }
    int number = command - kFirstCameraCommand + 1;
    // Any command outside the seven numbered cameras falls through to "Camera 8"; for example,
    // 10020 gives number 11, which becomes 8.
    if (number < 1 || number > kNumberedCameras) number = kNumberedCameras + 1;
    char name[16];
    wsprintf(name, "Camera %d", number);
    return SelectGameCamera(name);
}

int PanelTypeFromName(char* text)
{
    // Lowercase letters are rewritten in place, so the caller's buffer comes back in capitals. For
    // example, "radar" matches "RADAR". A null or empty text gives -1.
    if (!text || !text[0]) return -1;
    for (char* c = text; *c; ++c)
        if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
    // Each type appears once in kLookupOrder, so this order decides only which names are compared
    // first, never which type is found.
    for (int type : kLookupOrder)
        if (std::strcmp(text, kTypeNames[type - PANEL_TYPE_FIRST]) == 0) return type;
    return -1;
}

int PanelTypeName(int type, char* buffer)
{
    // The buffer must hold the longest name plus its terminator, which is 15 bytes for
    // "STADIUM_VISION".
    if (!buffer || type < PANEL_TYPE_FIRST || type > PANEL_TYPE_LAST) return 0;
    std::strcpy(buffer, kTypeNames[type - PANEL_TYPE_FIRST]);
    return 1;
}

void ReplayAction(int action, int pause, int slow)
{
    // The count goes up on every call, so a reader can tell a new request from one with the same
    // arguments.
    gLastReplay = {action, pause, slow, gLastReplay.count + 1};
}

const ReplayRequest& LastReplayRequest()
{
    return gLastReplay;
}
