// The quick camera panel: eight buttons round the field miniature pick the
// fixed stadium cameras (each looking across the picture from where it
// stands), six below pick the best view, the offense and defense cameras and
// the three user cameras.
#include <cstdio>

#include "cammgr.h"
#include "palette.h"
#include "panels.h"
#include "utils.h"

namespace {

// Resource id of the field miniature that OnPaint draws behind the buttons. It is handed to
// LoadRoomPicture.
constexpr int kFieldPicture = 9904;
constexpr int kButtonWidth = 30;
constexpr int kButtonHeight = 20;
constexpr DWORD kPictureButton = 0x400;

struct CameraButton {
    UINT id;
    int x, y;
    const char* camera;
};
// This table runs parallel to m_nCameras and m_buttons. The first eight sit on a 3x3 grid (x 11,
// 65, 116; y 10, 40, 70) with the middle left for the field, and the last six fill two rows at y
// 100 and 125. Ids must stay distinct, because CameraOfButton takes the first match.
constexpr CameraButton kCameraButtons[QuickCameraPanel::kButtons] = {
    {10018, 65, 10, "CAMERAR0"},   {10011, 116, 10, "CAMERARB"},   {10012, 116, 40, "CAMERA0B"},
    {10013, 116, 70, "CAMERALB"},  {10014, 65, 70, "CAMERAL0"},    {10015, 11, 70, "CAMERALT"},
    {10016, 11, 40, "CAMERA0T"},   {10017, 11, 10, "CAMERART"},    {10023, 11, 100, "BESTVIEW"},
    {10024, 65, 100, "OFFENSE"},   {10025, 116, 100, "DEFENSE"},   {10020, 11, 125, "USERCAM_1"},
    {10021, 65, 125, "USERCAM_2"}, {10022, 116, 125, "USERCAM_3"},
};

}  // namespace

BEGIN_MESSAGE_MAP(QuickCameraPanel, ControlRoomPanel)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

QuickCameraPanel::QuickCameraPanel()
{
    for (int i = 0; i < kButtons; ++i) {
        const int index = FindGameCamera(kCameraButtons[i].camera);
        // A camera name that FindGameCamera does not know (a negative index) falls back to camera
        // 0, so every button in the table still selects some camera.
        m_nCameras[i] = index < 0 ? 0 : index;
    }
}

QuickCameraPanel::~QuickCameraPanel()
{
    for (HWND button : m_buttons)
        if (button) ::DestroyWindow(button);
    if (m_hBackground) FreeResource(m_hBackground);
}

int QuickCameraPanel::OnCreate(LPCREATESTRUCT cs)
{
    if (ControlRoomPanel::OnCreate(cs) == -1) return -1;
    m_hBackground =
        LoadRoomPicture(m_hWnd, MAKEINTRESOURCE(kFieldPicture), "CAMERA",
                        "VCRCAM Field Bitmap Loading Failed:0:1", "VCRCAM Field Bitmap Loading Failed:0:2");
    for (int i = 0; i < kButtons; ++i) {
        const CameraButton& b = kCameraButtons[i];
        // The table id is passed as the control id, so the button's WM_COMMAND carries it in
        // LOWORD(wParam) for OnCommand.
        m_buttons[i] = CreateWindow("CC20Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | kPictureButton,
                                    b.x, b.y, kButtonWidth, kButtonHeight, m_hWnd,
                                    reinterpret_cast<HMENU>(UINT_PTR(b.id)), AfxGetInstanceHandle(), nullptr);
        // A failed button is reported by its table position (e.g. "Camera 3 cannot be accessed")
        // and left null. The panel is still created.
        if (!m_buttons[i]) {
            char text[64];
            std::snprintf(text, sizeof text, "%s %d %s", "Camera", i, "cannot be accessed");
            MessageBox(m_hWnd, text, "Camera Control", MB_ICONEXCLAMATION);
        }
    }
    return 0;
}

void QuickCameraPanel::OnPaint()
{
    CPaintDC paint(this);
    if (paint.m_hDC) DrawPanelPicture(m_hWnd, paint.m_hDC, m_hBackground, 0);
}

int QuickCameraPanel::CameraOfButton(UINT id) const
{
    // Maps a control id back to the camera index cached by the constructor. It returns -1 when the
    // id is not in the table.
    for (int i = 0; i < kButtons; ++i)
        if (kCameraButtons[i].id == id) return m_nCameras[i];
    return -1;
}

BOOL QuickCameraPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int camera = CameraOfButton(LOWORD(wParam));
    if (camera < 0) return ControlRoomPanel::OnCommand(wParam, lParam);
    // A camera button's command is consumed here, and returning 1 reports it handled.
    SelectGameCameraIndex(camera);
    ControlRoomCommand(CRTARGET_DEFINE_CAMERAS, CRCMD_SET_LINK_FLAGS, 0, 1);
    return 1;
}
