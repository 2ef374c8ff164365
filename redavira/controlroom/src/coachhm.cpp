// The coach panels under the game view: a coach picture strip and the
// TimeOut and Audible buttons. The home and visitor panels are twins that
// differ in id, style, picture and caption only.
#include "frame.h"
#include "palette.h"
#include "utils.h"

namespace {
constexpr int kButtonWidth = 82;
constexpr int kButtonHeight = 28;
constexpr int kStripHeight = 20;
}  // namespace

BEGIN_MESSAGE_MAP(CoachPanel, RoomPane)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A coach panel is a pane of the room's keyboard, as the switchable panels
// are: F6 enters it at TimeOut, Tab goes on to Audible (docs/controlroom.md).
int CoachPanel::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_hPicture = LoadRoomPicture(m_hWnd, MAKEINTRESOURCE(picture_), caption_, "Bitmap loading failed: 0:0",
                                 "Bitmap loading failed: 0:1");
    m_pPicture = m_hPicture ? static_cast<LPBITMAPINFOHEADER>(LockResource(m_hPicture)) : nullptr;

    CRect client;
    GetClientRect(&client);
    int top = client.Height() / 2 - 4;
    m_rcTimeOut.SetRect(10, top, 10 + kButtonWidth, top + kButtonHeight);
    m_rcAudible.SetRect(client.Width() - 92, top, client.Width() - 92 + kButtonWidth, top + kButtonHeight);
    constexpr DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x400;
    if (!m_timeOut.Create("CC20Button", "", style, m_rcTimeOut, this, IDC_TIMEOUT))
        MessageBox(m_hWnd, "TimeOut Button Creation Failed: 0:3", caption_, MB_ICONEXCLAMATION);
    if (!m_audible.Create("CC20Button", "", style, m_rcAudible, this, IDC_AUDIBLE))
        MessageBox(m_hWnd, "Audible Button Creation Failed: 0:4", caption_, MB_ICONEXCLAMATION);
    return 0;
}

void CoachPanel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    SelectMasterPalette(dc.m_hDC);
    FillSolid(dc.m_hDC, client, PALETTERGB(111, 95, 167));
    if (m_hPicture && m_pPicture)
        DisplayDIBRes(dc.m_hDC, 0, 0, client.Width(), kStripHeight, 0, 0, m_hPicture);
}

void CoachPanel::OnDestroy()
{
    CWnd::OnDestroy();
    if (m_hPicture) FreeResource(m_hPicture);
    m_hPicture = nullptr;
    m_pPicture = nullptr;
}

HBRUSH CoachPanel::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    return PaletteOnlyCtlColor(dc);
}
