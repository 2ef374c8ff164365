// The command bar: the bar line's alternative to the score bar, with a row of
// game command buttons and three drop-down lists that choose the panel type
// of each panel slot.
#include "cntlbar.h"
#include "frame.h"
#include "palette.h"
#include "shell.h"

namespace {

// The number of command buttons that OnCreate builds, with ids IDC_COMMAND_FIRST through
// IDC_COMMAND_FIRST + 8.
constexpr int kButtons = 9;
// The button row is this wide, so the first list starts where the row ends.
constexpr int kListLeft = 288;
// List i spans kListLeft + i * 109 to kListLeft + (i + 1) * 109. For example, list 0 is 288–397,
// list 1 is 397–506 and list 2 is 506–615.
constexpr int kListWidth = 109;

// The boxes of the buttons that only ask; the others do nothing or leave.
struct ButtonBox {
    int id;
    const char* text;
};
// OnCommand shows the text of the entry whose id matches the pressed button; ids missing here get
// no box.
constexpr ButtonBox kButtonBoxes[] = {{10000, "Save Game ?"},
                                      {10002, "Pause Game ?"},
                                      {10004, "Configure Game Options ?"},
                                      {10005, "Switch Sides ?"},
                                      {10008, "Load Game ?"}};

// The list position of a panel type: SET BALL takes the fourth place of the
// practice list.
int ListPosition(int type)
{
    // Other types map to their offset from PANEL_TYPE_FIRST, so PANEL_TYPE_FIRST + 2 gives 2.
    // OnPanelChoice maps back by adding PANEL_TYPE_FIRST to the position.
    return type == PANEL_SET_BALL ? 3 : type - PANEL_TYPE_FIRST;
}

// Canned commentary handed out one line per call; nothing shows it yet.
constexpr const char* kCommentary[] = {"You have completed the last five plays",
                                       "63 yard pass was completed first time in 10 yrs",
                                       "The QB  was sacked 10th time so far",
                                       "Coach is having a real bad day today",
                                       "Looks like the performance will be repeated again",
                                       "No touch downs so far in the game"};

}  // namespace

// Hands out the six lines in turn and wraps after the last. The pointer is to one static buffer,
// which the next call overwrites. Text longer than 63 characters is cut.
LPCSTR NextCommentaryLine()
{
    static char line[64];
    static int next = 0;
    lstrcpyn(line, kCommentary[next], sizeof line);
    // From index 5, next wraps back to 0.
    next = (next + 1) % int(std::size(kCommentary));
    return line;
}

BEGIN_MESSAGE_MAP(CommandBar, RoomPane)
ON_WM_CREATE()
ON_WM_PAINT()
ON_CBN_SELCHANGE(IDC_PANEL_LIST0, OnPanelChoice0)
ON_CBN_SELCHANGE(IDC_PANEL_LIST0 + 1, OnPanelChoice1)
ON_CBN_SELCHANGE(IDC_PANEL_LIST0 + 2, OnPanelChoice2)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CommandBar::CommandBar()
{
    // Each list is 109 pixels wide at top 4. The bottom of 100 leaves room for the dropped list.
    for (int i = 0; i < CR_SLOTS; ++i)
        m_rcLists[i].SetRect(kListLeft + i * kListWidth, 4, kListLeft + (i + 1) * kListWidth, 100);
    // Names are stored at type − PANEL_TYPE_FIRST, the same index FillPanelList uses to look them
    // up.
    m_names.SetSize(10);
    for (int type = PANEL_TYPE_FIRST; type <= PANEL_TYPE_LAST; ++type)
        m_names.SetAt(type - PANEL_TYPE_FIRST, PanelTypeCaption(type));
}

int CommandBar::OnCreate(LPCREATESTRUCT cs)
{
    // If the base window cannot be created, creation fails and neither the buttons nor the lists
    // are made.
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Fields not set in the loop stay zero.
    CntlbarItemDesc items[kButtons] = {};
    for (int i = 0; i < kButtons; ++i) {
        lstrcpyn(items[i].szClass, "CC20Button", sizeof items[i].szClass);
        items[i].nId = IDC_COMMAND_FIRST + i;
        items[i].nPosition = -1;
        items[i].nWidth = 32;
        items[i].nHeight = 24;
        items[i].dwStyle = WS_VISIBLE | 0x400;
    }
    CntlbarItemList list{kButtons, items};
    // The row sits at x 0, y 4, is kListLeft wide and 24 high, and holds the nine descriptors in
    // list.
    m_hButtonRow = CreateCntlbar(m_hWnd, 0, nullptr, 0, 4, kListLeft, 24, CNTLBAR_ROWS | 0x1, nullptr, 0,
                                 AfxGetInstanceHandle(), nullptr, 0, 0, 0, &list);
    CreatePanelListFont(m_listFont);
    // A list that fails to create is skipped and keeps no m_hWnd. SetMode, CloseLists and
    // SetPanelChoice test m_hWnd before touching it.
    for (int i = 0; i < m_nLists; ++i) {
        if (!m_lists[i].Create("CC20ComboBox", "",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                               m_rcLists[i], this, UINT(IDC_PANEL_LIST0 + i)))
            continue;
        // The longest panel names fit the 109-pixel lists, the dropped list
        // beside its scroll bar too, only in a face 6 pixels a letter.
        if (m_listFont.m_hObject) m_lists[i].SendMessage(WM_SETFONT, WPARAM(m_listFont.m_hObject), FALSE);
        // Lists start with the exhibition types; SetMode refills them for another mode.
        FillPanelList(&m_lists[i], CRMODE_EXHIBITION);
        m_lists[i].SendMessage(CB_SETCURSEL, WPARAM(m_nChoices[i]));
    }
    return 0;
}

void CommandBar::FillPanelList(CWnd* list, int mode)
{
    // A null list, or one without a window, is left alone.
    if (!list || !list->m_hWnd) return;
    list->SendMessage(CB_RESETCONTENT);
    PanelTypeList types = PanelTypesOfMode(mode);
    for (int i = 0; i < types.count; ++i) {
        CString name = m_names.GetAt(types.types[i] - PANEL_TYPE_FIRST);
        list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(name)));
    }
}

// Refills every created list for the mode and reselects the stored position. The position is kept
// as it is, so it now indexes the new mode's list.
void CommandBar::SetMode(int mode)
{
    for (int i = 0; i < m_nLists; ++i) {
        if (!m_lists[i].m_hWnd) continue;
        FillPanelList(&m_lists[i], mode);
        m_lists[i].SendMessage(CB_SETCURSEL, WPARAM(m_nChoices[i]));
    }
}

void CommandBar::CloseLists()
{
    // Only lists whose drop-down is open are told to close.
    for (int i = 0; i < m_nLists; ++i)
        if (m_lists[i].m_hWnd && m_lists[i].SendMessage(CB_GETDROPPEDSTATE))
            m_lists[i].SendMessage(CB_SHOWDROPDOWN, FALSE);
}

void CommandBar::SetPanelChoice(int control, int type)
{
    // control is a slot part id. Ids outside the created lists are ignored.
    int list = control - CRPART_SLOT0;
    if (list < 0 || list >= m_nLists) return;
    m_nChoices[list] = ListPosition(type);
    if (m_lists[list].m_hWnd) m_lists[list].SendMessage(CB_SETCURSEL, WPARAM(m_nChoices[list]));
}

void CommandBar::OnPanelChoice(int list)
{
    HWND box = m_lists[list].m_hWnd;
    auto position = int(::SendMessage(box, CB_GETCURSEL, 0, 0));
    // With nothing selected, no panel is replaced.
    if (position == CB_ERR) return;
    // The frame is asked to put type PANEL_TYPE_FIRST + position in this slot. On success the
    // position is remembered. On refusal the box shows the old choice again, but only if it is
    // still a window.
    if (ControlRoomCommand(CRTARGET_FRAME, CRCMD_REPLACE_PANEL, WPARAM(list), PANEL_TYPE_FIRST + position))
        m_nChoices[list] = position;
    else if (::IsWindow(box))
        ::SendMessage(box, CB_SETCURSEL, WPARAM(m_nChoices[list]), 0);
}

BOOL CommandBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    // The leave button leaves the room; other ids may show a box. Every id then goes on to the
    // base handler.
    if (id == IDC_COMMAND_LEAVE) {
        LeaveControlRoom(0);
    } else {
        for (const ButtonBox& box : kButtonBoxes)
            if (box.id == id) MessageBox(m_hWnd, box.text, "Control", MB_OK);
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CommandBar::OnPaint()
{
    // Nothing is drawn but the background, which painting erases.
    CPaintDC dc(this);
}

BOOL CommandBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The whole client area is filled with one colour before the base erase runs.
    FillSolid(dc->m_hDC, client, RGB(155, 155, 0));
    return CWnd::OnEraseBkgnd(dc);
}

HBRUSH CommandBar::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    return PaletteOnlyCtlColor(dc);
}
