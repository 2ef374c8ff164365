// The camera definition panel: builds the three user cameras out of the
// registered behaviours, and moves a camera by a spherical position round
// the field's centre (radius, azimuth, elevation) and a zoom, either the
// panel's own preview of the stadium or, in live input, the game's current
// camera.
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <span>

#include "cammgr.h"
#include "palette.h"
#include "panels.h"
#include "quorvex32.h"

// Shared with SetCurrentCameraParams: the panel fills it in live input. It is reset by
// InitCameraParams at construction and at every Apply.
CameraParams gCameraDefinitionParams;

namespace {

constexpr UINT kPreview = 10090;
// The four strips take the consecutive ids kFirstRotate to kFirstRotate + 3, which OnCommand's
// cases rely on.
constexpr UINT kFirstRotate = 10060;
constexpr UINT kZoomEdit = 10070;
constexpr UINT kRangeEdit = 10071;
constexpr UINT kCameraEdit = 10072;
constexpr UINT kTargetList = 10064;
constexpr UINT kPositionList = 10065;
constexpr UINT kLiveCam = 10091;
constexpr UINT kLiveInput = 10092;
constexpr UINT kApply = 10093;

constexpr RECT kPreviewRect{10, 10, 70, 60};
// Left, above, right and below the preview.
constexpr RECT kRotateRects[] = {{0, 15, 10, 55}, {20, 0, 60, 10}, {70, 15, 80, 55}, {20, 60, 60, 70}};
constexpr RECT kZoomRect{0, 85, 45, 105};
constexpr RECT kCameraRect{55, 85, 95, 105};
constexpr RECT kRangeRect{110, 85, 150, 105};
// Each list rectangle's height includes its dropped-down part.
constexpr RECT kListRects[] = {{0, 108, 155, 204}, {0, 128, 155, 224}};
constexpr RECT kLiveCamRect{85, 10, 155, 25};
constexpr RECT kLiveInputRect{85, 30, 155, 45};
constexpr RECT kApplyRect{85, 50, 155, 65};

// π / 36, the step each held strip moves the azimuth or elevation.
constexpr double kStep = 0.0872664625997;  // 5 degrees
constexpr double kPi = 3.14159265359;
constexpr double kTwoPi = 6.28318530718;
// Elevation is held between 5° and 175°.
constexpr double kHighest = 3.0543261909903;  // 175 degrees
constexpr double kLowest = kStep;
// A zoom edit value v makes the divisor 10 × v. A range value v makes the radius 360 × v inches:
// 10 gives 3600 inches, a hundred yards.
constexpr int kZoomPerStep = 10;
constexpr int kInchesPerStep = 360;  // ten yards
// The client width divided by this, as integers, gives the zoom numerator: a 155-pixel panel gives
// 4.
constexpr int kZoomColumnWidth = 36;

// Same order as kTargetBehaviours, so a list index picks the behaviour directly.
constexpr const char* kTargets[] = {"Ball",        "QuarterBack", "Ball Carrier",
                                    "Ball Target", "Player",      "Center of Field"};
constexpr const char* kPositions[] = {"Fixed", "Follow behind X Yards", "Constant Zoom", "Side Line",
                                      "User Input"};
// Index of "User Input" in kPositions and of its row in kPositionChoices. LiveCam selects it and
// Apply falls back to it.
constexpr int kUserInput = 4;

// The behaviours Apply gives the user camera, by the lists' choices.
constexpr const char* kTargetBehaviours[] = {"Ball Target",         "QuarterBack Target",
                                             "Ball Carrier Target", "Ball Target Target",
                                             "Player Target",       "Center of Field"};
// Names the position and zoom behaviours Apply sets. The two flags decide whether the panel's
// position and zoom reach the live camera.
struct PositionChoice {
    const char* position;
    const char* zoom;
    int positionLinked;
    int zoomLinked;
};
// Rows follow the order of kPositions, indexed by the position list's selection.
constexpr PositionChoice kPositionChoices[] = {
    {"Static Position", "Fixed Zoom", 0, 0},    {"X_YARDS Position", "Constant Zoom", 0, 1},
    {"Static Position", "Constant Zoom", 1, 1}, {"SideLine Position", "Constant Zoom", 0, 1},
    {"VCR Position", "VCR Zoom", 1, 1},
};
// The camera edit's value 1 to 3 picks one of these.
constexpr const char* kUserCameras[] = {"USERCAM_1", "USERCAM_2", "USERCAM_3"};

}  // namespace

BEGIN_MESSAGE_MAP(CameraDefinitionPanel, ControlRoomPanel)
ON_WM_CREATE()
ON_WM_PAINT()
ON_COMMAND(kLiveCam, OnLiveCam)
ON_COMMAND(kLiveInput, OnLiveInput)
ON_COMMAND(kApply, OnApply)
END_MESSAGE_MAP()

CameraDefinitionPanel::CameraDefinitionPanel()
{
    InitCameraParams(&gCameraDefinitionParams);
}

CameraDefinitionPanel::~CameraDefinitionPanel()
{
    // An edit may already be gone with the panel's window, hence the IsWindow check. Each handle
    // is cleared afterwards.
    for (HWND& edit : m_spinEdits) {
        if (edit && IsWindow(edit)) ::DestroyWindow(edit);
        edit = nullptr;
    }
}

int CameraDefinitionPanel::OnCreate(LPCREATESTRUCT cs)
{
    if (ControlRoomPanel::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    // Integer division before conversion, so the numerator is a whole number.
    m_zoomNumerator = double(client.Width() / kZoomColumnWidth);

    if (!m_preview.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, kPreviewRect, this, kPreview))
        PanelWarning(m_hWnd, "CAMDEF Camera View Creation Failed");
    for (int i = 0; i < 4; ++i)
        if (!m_rotate[i].Create("CC20Button", "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | CCBS_BITMAP | CCBS_AUTOREPEAT,
                                kRotateRects[i], this, kFirstRotate + UINT(i)))
            PanelWarning(m_hWnd, "CAMDEF Camera View Motion Creation Failed");
    // Puts the preview at the starting radius, azimuth, elevation and zoom once the preview
    // exists.
    ApplyCameraSettings();

    m_spinEdits[0] = CreatePanelSpinEdit(m_hWnd, kZoomEdit, "1:100:10:1", kZoomRect);
    if (!m_spinEdits[0]) PanelWarning(m_hWnd, "CAMDEF Spin Edit for Zoom Creation Failed");
    m_spinEdits[1] = CreatePanelSpinEdit(m_hWnd, kRangeEdit, "1:100:10:1", kRangeRect);
    if (!m_spinEdits[1]) PanelWarning(m_hWnd, "CAMDEF Spin Edit for Radius Creation Failed");
    m_spinEdits[2] = CreatePanelSpinEdit(m_hWnd, kCameraEdit, "1:3:1:1", kCameraRect);
    if (!m_spinEdits[2]) PanelWarning(m_hWnd, "CAMDEF Spin Edit for Radius Creation Failed");

    // A choice list: its edit shows the choice and takes no typing.
    constexpr DWORD kListStyle =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST;
    // Paired by index with kListRects; index 0 is the target list.
    const UINT listIds[] = {kTargetList, kPositionList};
    for (int i = 0; i < 2; ++i) {
        if (!m_lists[i].Create("CC20ComboBox", "", kListStyle, kListRects[i], this, listIds[i])) {
            PanelWarning(m_hWnd, "CAMDEF ComboBox Creation Failed");
            // A list that failed to be created gets no font, items or selection.
            continue;
        }
        // "Follow behind X Yards" fits the list beside its bar only in the
        // narrow face, as the command bar's panel names do.
        if (m_listFont.m_hObject || CreatePanelListFont(m_listFont))
            m_lists[i].SendMessage(WM_SETFONT, WPARAM(m_listFont.m_hObject), FALSE);
        FillBehaviourList(m_lists[i], i == 0);
        // Starting at item 0 means SelectionOf finds a choice even before the user picks one.
        m_lists[i].SendMessage(CB_SETCURSEL, 0);
    }

    if (!m_liveCam.Create("LiveCam", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, kLiveCamRect, this,
                          kLiveCam))
        PanelWarning(m_hWnd, "Cannot create OK button");
    if (!m_liveInput.Create("LiveInp", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, kLiveInputRect,
                            this, kLiveInput))
        PanelWarning(m_hWnd, "Cannot create OK button");
    if (!m_apply.Create("Apply", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kApplyRect, this,
                        kApply))
        PanelWarning(m_hWnd, "Cannot create OK button");
    // The captions fit beside their boxes only in the narrow face.
    if (CreatePanelSmallFont(m_buttonFont))
        for (CButton* button : {&m_liveCam, &m_liveInput, &m_apply})
            if (button->m_hWnd) button->SendMessage(WM_SETFONT, WPARAM(m_buttonFont.m_hObject), FALSE);
    return 0;
}

void CameraDefinitionPanel::FillBehaviourList(CWnd& list, bool targets)
{
    // Targets or positions, chosen by the flag.
    for (const char* item :
         targets ? std::span<const char* const>(kTargets) : std::span<const char* const>(kPositions))
        list.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

void CameraDefinitionPanel::OnPaint()
{
    CPaintDC paint(this);
    HDC dc = paint.m_hDC;
    if (!dc) return;
    SelectMasterPalette(dc);
    SetBkMode(dc, TRANSPARENT);
    // The labels sit above the three spin edits, at the x of their rectangles (0, 55 and 110).
    SetTextColor(dc, RGB(255, 255, 0));
    TextOut(dc, 0, 70, "Zoom", 4);
    TextOut(dc, 55, 70, "Camera", 6);
    TextOut(dc, 110, 70, "Range", 5);
}

BOOL CameraDefinitionPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
        case kFirstRotate:
        case kFirstRotate + 1:
        case kFirstRotate + 2:
        case kFirstRotate + 3:
            // The strips move the camera while held, not on a click.
            if (code != CWN_REPEAT) return TRUE;
            // The left strip raises the azimuth, the top one the elevation; the right one lowers
            // the azimuth, the bottom one the elevation.
            if (id == kFirstRotate) RotateAzimuthUp();
            if (id == kFirstRotate + 1) RaiseElevation();
            if (id == kFirstRotate + 2) RotateAzimuthDown();
            if (id == kFirstRotate + 3) LowerElevation();
            ApplyCameraSettings();
            return TRUE;
        case kZoomEdit:
        case kRangeEdit:
        case kCameraEdit: {
            const auto* text = reinterpret_cast<const char*>(lParam);
            // The new value arrives as text in lParam; atoi reads text without digits as 0.
            if (code != CWN_FORMAT || !text) return TRUE;
            const int value = std::atoi(text);
            if (id == kCameraEdit) {
                // The camera number is only stored; it takes effect at the next Apply.
                m_nUserCamera = value;
                return TRUE;
            }
            if (id == kZoomEdit)
                m_zoomDivisor = double(kZoomPerStep * value);
            else
                m_radius = double(kInchesPerStep * value);
            ApplyCameraSettings();
            return TRUE;
        }
        default:
            return ControlRoomPanel::OnCommand(wParam, lParam);
    }
}

void CameraDefinitionPanel::RotateAzimuthUp()
{
    m_azimuth += kStep;
    // Keeps the azimuth within −π to π: 178° plus 5° gives 183°, which wraps to −177°.
    if (m_azimuth > kPi) m_azimuth -= kTwoPi;
}

void CameraDefinitionPanel::RotateAzimuthDown()
{
    m_azimuth -= kStep;
    if (m_azimuth < -kPi) m_azimuth += kTwoPi;
}

void CameraDefinitionPanel::RaiseElevation()
{
    m_elevation += kStep;
    if (m_elevation > kHighest) m_elevation = kHighest;
}

void CameraDefinitionPanel::LowerElevation()
{
    m_elevation -= kStep;
    if (m_elevation < kLowest) m_elevation = kLowest;
}

void CameraDefinitionPanel::SetLinkFlags(int a, int b)
{
    m_nPositionLinked = a != 0;
    // Any non-zero a links the position, but only a positive b links the zoom, so −1 leaves it
    // unlinked.
    m_nZoomLinked = b > 0;
}

void CameraDefinitionPanel::ApplyCameraSettings()
{
    // Spherical to Cartesian round the centre. With r 3600, azimuth 0 and elevation 45°, x ≈ 2545,
    // y = 0 and z ≈ 2545.
    const int r = int(m_radius);
    const int x = int(std::cos(m_azimuth) * std::cos(m_elevation) * r);
    const int y = int(std::sin(m_azimuth) * std::cos(m_elevation) * r);
    const int z = int(std::sin(m_elevation) * r);
    if (!m_nLive) {
        // Outside live input only the preview moves. Its zoom is numerator over divisor: 4 / (10 ×
        // 10) = 0.04.
        if (m_preview.m_hWnd) m_preview.SetPositionAndZoom(x, y, z, m_zoomNumerator / m_zoomDivisor);
        return;
    }
    CameraParams& p = gCameraDefinitionParams;
    // An axis not linked gets CAMPARAM_KEEP. The zoom is −1.0 when not linked, otherwise ten times
    // the preview's ratio.
    p.nParam[CAMPARAM_X] = m_nPositionLinked ? x : CAMPARAM_KEEP;
    p.nParam[CAMPARAM_Y] = m_nPositionLinked ? y : CAMPARAM_KEEP;
    p.nParam[CAMPARAM_Z] = m_nPositionLinked ? z : CAMPARAM_KEEP;
    p.dZoom = m_nZoomLinked ? m_zoomNumerator * 10.0 / m_zoomDivisor : -1.0;
    SetCurrentCameraParams(&p);
}

int CameraDefinitionPanel::SelectionOf(CWnd& list)
{
    // No list window, or no selection (CB_ERR), counts as the first item.
    if (!list.m_hWnd) return 0;
    const int choice = int(list.SendMessage(CB_GETCURSEL));
    return choice == CB_ERR ? 0 : choice;
}

void CameraDefinitionPanel::OnLiveCam()
{
    // Turning LiveCam on forces live input and selects User Input and Ball, linking both. It
    // remembers the game's current camera, then switches to the VCR camera and sends the panel's
    // values.
    if (m_liveCam.GetCheck()) {
        m_liveInput.SetCheck(1);
        m_nLive = 1;
        if (m_lists[1].m_hWnd) m_lists[1].SendMessage(CB_SETCURSEL, kUserInput);
        if (m_lists[0].m_hWnd) m_lists[0].SendMessage(CB_SETCURSEL, 0);
        m_nPositionLinked = m_nZoomLinked = 1;
        m_nSavedCamera = GetCurrentCameraIndex();
        SelectGameCamera("VCR");
        ApplyCameraSettings();
    } else {
        m_liveInput.SetCheck(0);
        m_nLive = 0;
        // Only a camera saved by turning LiveCam on is restored; −1 marks that none is saved.
        if (m_nSavedCamera >= 0) SelectGameCameraIndex(m_nSavedCamera);
        m_nSavedCamera = -1;
    }
}

void CameraDefinitionPanel::OnLiveInput()
{
    // While LiveCam is checked, unchecking LiveInp is undone.
    if (m_liveInput.GetCheck()) {
        m_nLive = 1;
    } else if (m_liveCam.GetCheck()) {
        // The VCR camera takes only the panel's values.
        m_liveInput.SetCheck(1);
        m_nLive = 1;
    } else {
        m_nLive = 0;
    }
    // Sends the panel's values to the live camera, or redraws the preview when live input is off.
    ApplyCameraSettings();
}

void CameraDefinitionPanel::OnApply()
{
    // Resets the shared parameters before new behaviours are chosen.
    InitCameraParams(&gCameraDefinitionParams);
    const int target = SelectionOf(m_lists[0]);
    const char* targetBehaviour =
        target >= 0 && target < int(std::size(kTargetBehaviours)) ? kTargetBehaviours[target] : "Ball Target";
    int position = SelectionOf(m_lists[1]);
    // An out-of-range position falls back to User Input.
    if (position < 0 || position >= int(std::size(kPositionChoices))) position = kUserInput;
    const PositionChoice& choice = kPositionChoices[position];
    m_nPositionLinked = choice.positionLinked;
    m_nZoomLinked = choice.zoomLinked;
    // A camera number outside 1–3 sets no behaviours, though the link flags above still change.
    if (m_nUserCamera >= 1 && m_nUserCamera <= int(std::size(kUserCameras)))
        SetCameraBehaviours(kUserCameras[m_nUserCamera - 1], choice.position, targetBehaviour, choice.zoom);
    // Out of live input, the new link flags wait until live input is turned on.
    if (m_nLive) ApplyCameraSettings();
}
