// The stadium vision panel: the board, and over it a video window that plays
// a clip through the master palette and is closed when the clip stops.
#include <string>

#include "palette.h"
#include "panels.h"
#include "plat/vfw.h"
#include "seasonenv.h"
#include "utils.h"

namespace {

constexpr WORD kLeastVersion = 0x010A;  // 1.10
constexpr DWORD kPlayerStyle = WS_CHILD | WS_VISIBLE | MCIWNDF_NOAUTOSIZEWINDOW | MCIWNDF_NOPLAYBAR |
                               MCIWNDF_NOMENU | MCIWNDF_NOTIFYMODE | MCIWNDF_NOTIFYANSI | MCIWNDF_NOERRORDLG;
constexpr const char* kBuiltInFile = "C:\\redavira\\dev\\sample.avi";
constexpr const char* kDefaultFile = "c:\\redavira\\dev\\run\\redavira.avi";
// A settings value longer than this is not a path.
constexpr DWORD kLongestSetting = 32768;

// The whole value of a key of the settings file, however long.
std::string ReadSetting(LPCSTR section, LPCSTR key)
{
    std::string value(256, '\0');
    for (;;) {
        const DWORD got =
            GetPrivateProfileString(section, key, "", value.data(), DWORD(value.size()), GetIniPath());
        if (got + 1 < value.size() || value.size() >= kLongestSetting) {
            value.resize(got);
            return value;
        }
        value.resize(value.size() * 2);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(StadiumVisionPanel, ControlRoomPanel)
ON_WM_CREATE()
ON_MESSAGE(MCIWNDM_NOTIFYMODE, OnNotifyMode)
ON_WM_PAINT()
END_MESSAGE_MAP()

StadiumVisionPanel::StadiumVisionPanel() : m_strFile(kBuiltInFile)
{
    m_bVideo = HIWORD(VideoForWindowsVersion()) >= kLeastVersion;
    if (!m_bVideo) MessageBox(nullptr, "Installed Video for Windows is not VFW 1.1", "Warning", MB_OK);
    if (!MCIWndRegisterClass()) m_bVideo = false;
}

StadiumVisionPanel::~StadiumVisionPanel()
{
    if (m_hPlayback && IsWindow(m_hPlayback)) ::SendMessage(m_hPlayback, WM_CLOSE, 0, 0);
    if (m_hBackground) FreeResource(m_hBackground);
}

int StadiumVisionPanel::OnCreate(LPCREATESTRUCT cs)
{
    if (ControlRoomPanel::OnCreate(cs) == -1) return -1;
    m_hBackground =
        LoadRoomPicture(m_hWnd, "BMP_BLANK", "GRID", "Load Bitmap Failed: 0:1", "Load Bitmap Failed: 0:2");
    // The whole value is kept: a long path is not cut to a name that does not exist.
    const std::string configured = ReadSetting("ControlRoom", "AVI_FILE");
    m_strFile = configured.empty() ? kDefaultFile : configured.c_str();
    return 0;
}

void StadiumVisionPanel::OnPaint()
{
    CPaintDC paint(this);
    if (paint.m_hDC) DrawPanelPicture(m_hWnd, paint.m_hDC, m_hBackground, 1);
}

void StadiumVisionPanel::PlayVideo(LPCSTR file)
{
    if (!m_bVideo || !m_hWnd) return;
    if (!m_hPlayback) {
        m_hPlayback = MCIWndCreate(m_hWnd, AfxGetInstanceHandle(), kPlayerStyle, nullptr);
        if (!m_hPlayback) return;
    }
    std::string name = file && *file ? file : m_strFile.str();
    if (IsRelativePath(name.c_str())) name = JoinDataPath(GetDataDir(), name.c_str());
    if (::SendMessage(m_hPlayback, MCIWNDM_OPEN, 0, reinterpret_cast<LPARAM>(name.c_str())) != 0) {
        // An empty player would cover the board for good.
        ::DestroyWindow(m_hPlayback);
        m_hPlayback = nullptr;
        return;
    }
    CRect client;
    GetClientRect(&client);
    ::MoveWindow(m_hPlayback, client.left, client.top, client.Width(), client.Height(), FALSE);
    ::SendMessage(m_hPlayback, MCIWNDM_SETPALETTE, reinterpret_cast<WPARAM>(*GetMasterPaletteSlot()), 0);
    ::SendMessage(m_hPlayback, MCI_PLAY, 0, 0);
}

LRESULT StadiumVisionPanel::OnNotifyMode(WPARAM, LPARAM mode)
{
    if (mode == MCI_MODE_STOP && m_hPlayback) {
        // Posted: the player may still be on the stack that told us.
        ::PostMessage(m_hPlayback, WM_CLOSE, 0, 0);
        m_hPlayback = nullptr;
    }
    return 1;
}
