// The keys in the control room: where they are and what moves them. The
// rule is written out whole in docs/controlroom.md ("The keys in the room");
// this file is all of its code: F6 round the game view and the panes, the
// dialog keyboard inside a pane, the keys given back to the game view after
// a mouse click (a pane's button, the game view itself) or Escape, and the
// game view's yellow frame while it has them.
#include "frame.h"
#include "panels.h"

namespace {

// The game view's mark, a property of its window: the frame's window while
// the view is shown with its panes (the normal view). The view has the keys
// when the frame has the focus, and shows it by its frame.
constexpr char kGameViewKeys[] = "RoomGameViewKeys";

}  // namespace

// ---- the panes ---------------------------------------------------------------------

// The panes are panes of controls: the frame's dialog keyboard takes Tab
// through their controls in their places.
BOOL RoomPane::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle |= WS_EX_CONTROLPARENT;
    return CWnd::PreCreateWindow(cs);
}

// A click is reported once its command has been handled, so the frame moves
// the keys only after the button's press and whatever it set off are over.
// The command may replace this very panel: nothing of it is touched after.
LRESULT RoomPane::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED || !lParam)
        return CWnd::WindowProc(msg, wParam, lParam);
    const HWND pane = m_hWnd, frame = ::GetParent(pane);
    const LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
    ::PostMessage(frame, WM_ROOM_BUTTON_CLICKED, reinterpret_cast<WPARAM>(pane), lParam);
    return result;
}

// The panes F6 goes round after the game view: the panel slots shown, the
// home and the visitor coach panels, and the command bar (whose lists choose
// the panels) while it shows.
std::vector<HWND> ControlRoomFrame::KeyboardPanes() const
{
    std::vector<HWND> panes;
    for (ControlRoomPanel* panel : m_pPanels)
        if (panel && panel->m_hWnd && panel->IsWindowVisible()) panes.push_back(panel->m_hWnd);
    for (const CWnd* coach :
         {static_cast<const CWnd*>(m_pHomeCoach), static_cast<const CWnd*>(m_pVisitorCoach)})
        if (coach && coach->m_hWnd && coach->IsWindowVisible()) panes.push_back(coach->m_hWnd);
    if (m_pCommandBar && m_pCommandBar->m_hWnd && m_pCommandBar->IsWindowVisible())
        panes.push_back(m_pCommandBar->m_hWnd);
    return panes;
}

// F6 and Shift+F6 go from pane to pane, round through the game view (the
// frame, which has the game's keys): a pane with controls is entered at its
// first, one without takes the keyboard itself and shows it in its border.
void ControlRoomFrame::NextPane(bool back)
{
    std::vector<HWND> ring{m_hWnd};
    for (HWND pane : KeyboardPanes()) ring.push_back(pane);
    HWND focus = ::GetFocus();
    size_t at = 0;
    for (size_t i = 1; i < ring.size(); ++i)
        if (focus == ring[i] || ::IsChild(ring[i], focus)) at = i;
    HWND next = ring[(at + (back ? ring.size() - 1 : 1)) % ring.size()];
    if (next == m_hWnd) {
        KeysToGameView();
        return;
    }
    HWND first = ::GetNextDlgTabItem(next, nullptr, FALSE);
    ::SetFocus(first ? first : next);
}

// ---- the keys ----------------------------------------------------------------------

// The game view keeps its keys (Escape and Space switch the views); with the
// focus in a panel the frame's dialog keyboard works the panels' controls as
// a desktop dialog's: Tab and Shift+Tab go round them (the panels are
// control parents), Return presses the focused button or the panel's
// default, Escape (the dialog keyboard's Cancel, OnCommand) gives the keys
// back to the game view.
int ControlRoomFrame::TranslateRoomKey(MSG* msg)
{
    if (!m_hWnd || !IsWindowVisible() || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    if (!msg->hwnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return 0;
    // A button that a key clicks from now on is worked by the keys, which
    // stay where they are.
    m_hMouseButton = nullptr;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F6) {
        NextPane(::GetKeyState(VK_SHIFT) < 0);
        return 1;
    }
    for (HWND pane : KeyboardPanes())
        if (msg->hwnd == pane || ::IsChild(pane, msg->hwnd)) return ::IsDialogMessage(m_hWnd, msg);
    return 0;
}

void ControlRoomFrame::KeysToGameView()
{
    SetFocus();
}

// ---- the mouse ---------------------------------------------------------------------

// A press of the left button anywhere in the room. On the game view it gives
// the view the keys (its click has no other meaning). On a button of a pane
// it is remembered: the button takes the focus with the press and keeps it
// while the press lasts (a button that loses the focus ends its press with
// no click and no repeat), so nothing moves the focus until the pane has
// handled the click's command, which it posts here afterwards
// (OnButtonClicked). A press on anything else (a field, a list, a dropped
// list or its scroll bar, a panel's background) leaves the focus where it
// put it.
LRESULT ControlRoomFrame::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    const UINT event = LOWORD(wParam);
    if (event == WM_LBUTTONDOWN || event == WM_LBUTTONDBLCLK) {
        POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
        ClientToScreen(&at);
        const HWND under = ::WindowFromPoint(at);
        m_hMouseButton = under && (::SendMessage(under, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) ? under : nullptr;
        const HWND view = m_pGameHost ? m_pGameHost->m_hWnd : nullptr;
        if (view && under && (under == view || ::IsChild(view, under))) KeysToGameView();
    }
    return Default();
}

// A pane's button clicked: the keys go back to the game view (so Escape and
// Space switch the views again) when the click is the mouse's last press
// (the button stays that press's until the next press or a key: the second
// press of a double click comes with no notice of its own),
// over (the left button up: a drag off the button with the button still
// down is no click yet), and the focus is still in that pane (a command
// that moved the focus elsewhere, a box it opened, keeps it there).
LRESULT ControlRoomFrame::OnButtonClicked(WPARAM wParam, LPARAM lParam)
{
    const HWND pane = reinterpret_cast<HWND>(wParam), button = reinterpret_cast<HWND>(lParam);
    if (button != m_hMouseButton || ::GetKeyState(VK_LBUTTON) < 0) return 0;
    const HWND focus = ::GetFocus();
    if (focus && ::IsWindow(pane) && (focus == pane || ::IsChild(pane, focus))) KeysToGameView();
    return 0;
}

// ---- the game view's frame ---------------------------------------------------------

// The view is marked while it is shown with its panes; the enlarged views,
// where it is the only stop, show no frame.
void ControlRoomFrame::MarkGameView()
{
    const HWND view = m_pGameHost ? m_pGameHost->m_hWnd : nullptr;
    if (!view) return;
    if (m_nViewMode == 0 && m_hWnd) {
        ::SetProp(view, kGameViewKeys, m_hWnd);
    } else {
        ::RemoveProp(view, kGameViewKeys);
    }
}

void ControlRoomFrame::UnmarkGameView()
{
    if (m_pGameHost && m_pGameHost->m_hWnd) ::RemoveProp(m_pGameHost->m_hWnd, kGameViewKeys);
}

// The game view shows whether it has the keys: drawn again as they come and go.
LRESULT ControlRoomFrame::OnFocusChange(WPARAM, LPARAM)
{
    MarkGameView();
    if (m_pGameHost && m_pGameHost->m_hWnd) ::InvalidateRect(m_pGameHost->m_hWnd, nullptr, FALSE);
    return Default();
}

// ---- what the shell calls ----------------------------------------------------------

int TranslateControlRoomKey(MSG* msg)
{
    ControlRoomFrame* frame = gControlRoomFrame;
    return frame && msg ? frame->TranslateRoomKey(msg) : 0;
}

// The mark names the window that gives the view the keys by having the focus.
void DrawGameViewKeys(HWND view, HDC dc)
{
    const HWND keys = view ? static_cast<HWND>(::GetProp(view, kGameViewKeys)) : nullptr;
    if (!keys || ::GetFocus() != keys) return;
    RECT client;
    ::GetClientRect(view, &client);
    DrawPaneBorder(dc, client, true);
}
