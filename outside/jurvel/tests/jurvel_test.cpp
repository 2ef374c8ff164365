// The grid control as the game's dialogs use it: a dialog made from a
// template holding a "JURVEL" grid, whose procedure answers the cell
// requests and records the notifications.
#include "jurvel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "holmtar.h"
#include "palette.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"

namespace {

constexpr int IDC_GRID = 300;
constexpr int IDC_OTHER = 301;

using Cell = std::array<int, 3>;  // column, row, line

struct Parent {
    std::function<void(JURVELCELLREQ&)> fill;
    std::function<void(HWND dialog, int code)> onCode;
    std::vector<Cell> asked;
    std::vector<int> codes;                     // the grid's other notifications
    std::vector<std::pair<int, int>> commands;  // id, code of everything else
    HPALETTE palette = nullptr;
};
Parent* parent = nullptr;

INT_PTR CALLBACK GridDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    switch (msg) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_CTLCOLORLISTBOX:
            SelectPalette((HDC)w, parent->palette, FALSE);
            RealizePalette((HDC)w);
            return 0;
        case WM_COMMAND:
            if (LOWORD(w) != IDC_GRID) {
                parent->commands.push_back({LOWORD(w), HIWORD(w)});
                return TRUE;
            }
            if (HIWORD(w) == JN_CELLTEXT) {
                auto* req = (JURVELCELLREQ*)SendDlgItemMessage(dlg, IDC_GRID, JM_GETCELLREQ, 0, 0);
                parent->asked.push_back({req->column, req->row, req->line});
                if (parent->fill) parent->fill(*req);
            } else {
                parent->codes.push_back(HIWORD(w));
            }
            if (parent->onCode) parent->onCode(dlg, HIWORD(w));
            return TRUE;
        default:
            return FALSE;
    }
}

HPALETTE MasterPalette()
{
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    const genlib::Palette& master = genlib::MasterPalette();
    for (int i = 0; i < 256; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{master[size_t(i)].r, master[size_t(i)].g, master[size_t(i)].b, 0};
    return CreatePalette(lp);
}

// A packed 8-bit DIB in a global block: a field of `fill` framed in
// `frame`, its colour table either the master palette's colours or the
// palette indices 0..255 as words.
HGLOBAL MakeDib(int width, int height, BYTE fill, BYTE frame, bool indexTable)
{
    size_t stride = size_t(width + 3) & ~size_t(3);
    size_t size = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + stride * size_t(height);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(p);
    bih->biSize = sizeof(BITMAPINFOHEADER);
    bih->biWidth = width;
    bih->biHeight = height;
    bih->biPlanes = 1;
    bih->biBitCount = 8;
    BYTE* table = p + sizeof(BITMAPINFOHEADER);
    const genlib::Palette& master = genlib::MasterPalette();
    for (int i = 0; i < 256; ++i) {
        if (indexTable) {
            reinterpret_cast<WORD*>(table)[i] = WORD(i);
        } else {
            const genlib::Rgb& c = master[size_t(i)];
            reinterpret_cast<RGBQUAD*>(table)[i] = RGBQUAD{c.b, c.g, c.r, 0};
        }
    }
    BYTE* bits = table + 256 * sizeof(RGBQUAD);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            bits[size_t(y) * stride + size_t(x)] = edge ? frame : fill;
        }
    GlobalUnlock(h);
    return h;
}

class Grid : public ::testing::Test {
   protected:
    void SetUp() override
    {
        parent = &p;
        lib = LoadLibrary("JURVEL.DLL");
        ASSERT_NE(lib, nullptr);
        p.palette = MasterPalette();
        Open();
    }
    void Open()
    {
        dlg = CreateDialogParam(nullptr, "GRIDTEST", nullptr, GridDlgProc, 0);
        ASSERT_NE(dlg, nullptr);
        grid = GetDlgItem(dlg, IDC_GRID);
        Drain();
    }
    void TearDown() override
    {
        if (IsWindow(dlg)) DestroyWindow(dlg);
        for (HGLOBAL h : dibs) GlobalFree(h);
        DeleteObject(p.palette);
        if (lib) FreeLibrary(lib);
        parent = nullptr;
    }

    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessage(grid, msg, w, l); }
    void Columns(std::vector<int> x) { Send(JM_SETCOLUMNS, x.size(), (LPARAM)x.data()); }
    std::vector<Cell> Paint()
    {
        p.asked.clear();
        Send(WM_PAINT);
        return p.asked;
    }
    static void Drain()
    {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // Plays script lines whose points are in the grid's client coordinates.
    void Play(const std::vector<std::string>& lines)
    {
        std::string script;
        for (const std::string& line : lines) {
            int x, y;
            char rest[64] = "";
            if (std::sscanf(line.c_str(), "click %d %d%63[^\n]", &x, &y, rest) >= 2) {
                POINT pt{x, y};
                ClientToScreen(grid, &pt);
                script += "click " + std::to_string(pt.x) + " " + std::to_string(pt.y) + rest + "\n";
            } else {
                script += line + "\n";
            }
        }
        std::string error;
        ASSERT_TRUE(Headless::Script(script, &error)) << error;
        MSG m;
        for (int guard = 0; guard < 100000 && !Headless::ScriptDone(); ++guard)
            if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        Drain();
    }
    JURVELCELL Current() { return *reinterpret_cast<const JURVELCELL*>(Send(JM_GETCURCELL)); }
    int ClientHeight()
    {
        RECT r;
        GetClientRect(grid, &r);
        return r.bottom;
    }
    BYTE Index(COLORREF c) { return BYTE(GetNearestPaletteIndex(p.palette, c)); }
    BYTE At(int x, int y)
    {
        POINT pt{x, y};
        ClientToScreen(grid, &pt);
        return Headless::ScreenIndex(pt.x, pt.y);
    }
    // How many pixels of the client rectangle [x0, x1) x [y0, y1) show `index`.
    int Count(int x0, int y0, int x1, int y1, BYTE index)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y) == index;
        return n;
    }
    // Whether the client area shows every pixel of a bottom-up DIB with a
    // colour table, in its colours, with its top-left corner at (x, y).
    bool Shows(HGLOBAL dib, int x, int y)
    {
        auto* bih = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
        auto* table = reinterpret_cast<const RGBQUAD*>(bih + 1);
        auto* bits = reinterpret_cast<const BYTE*>(table + 256);
        int w = bih->biWidth, h = bih->biHeight, stride = (w + 3) & ~3;
        const genlib::Palette& master = genlib::MasterPalette();
        int wrong = 0;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const RGBQUAD& want = table[bits[(h - 1 - row) * stride + col]];
                const genlib::Rgb& got = master[At(x + col, y + row)];
                wrong += want.rgbRed != got.r || want.rgbGreen != got.g || want.rgbBlue != got.b;
            }
        GlobalUnlock(dib);
        return wrong == 0;
    }
    HGLOBAL Dib(int w, int h, BYTE fill, BYTE frame, bool indexTable = false)
    {
        dibs.push_back(MakeDib(w, h, fill, frame, indexTable));
        return dibs.back();
    }

    Parent p;
    HMODULE lib = nullptr;
    HWND dlg = nullptr;
    HWND grid = nullptr;
    std::vector<HGLOBAL> dibs;
};

std::vector<Cell> Cells(int firstRow, int lastRow, int columns, int lines)
{
    std::vector<Cell> out;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c <= columns; ++c)
            for (int l = 0; l < lines; ++l) out.push_back({c, r, l});
    return out;
}

TEST(JurvelLibrary, TheClassLivesAsLongAsTheLibrary)
{
    WNDCLASS wc;
    HMODULE lib = LoadLibrary("JURVEL.DLL");
    ASSERT_NE(lib, nullptr);
    EXPECT_TRUE(GetClassInfo(nullptr, "jurvel", &wc));
    FreeLibrary(lib);
    EXPECT_FALSE(GetClassInfo(nullptr, JURVEL_CLASS, &wc));
    lib = LoadLibrary("JURVEL.DLL");
    ASSERT_NE(lib, nullptr);
    EXPECT_TRUE(GetClassInfo(nullptr, JURVEL_CLASS, &wc));
    FreeLibrary(lib);
}

TEST_F(Grid, EveryPaintAsksForEachLineOfEveryVisibleCellInOrder)
{
    Send(JM_SETROWS, 40, MAKELONG(2, 1));
    Columns({60, 200, 300});
    int row = 2 * int(Send(JM_GETLINEHEIGHT));
    int page = ClientHeight() / row;  // whole rows: the one the bottom edge cuts is not shown
    ASSERT_LT(page, 40);

    // A row invalidated alone still gets a whole repaint when WM_PAINT is sent.
    Send(JM_REDRAWROW, MAKELONG(3, 0));
    EXPECT_EQ(Paint(), Cells(0, page - 1, 4, 2));
    EXPECT_TRUE(GetWindowLong(grid, GWL_STYLE) & WS_VSCROLL);

    // Scrolling ends the editors first and then shows the later rows.
    Send(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(p.codes, std::vector<int>{JN_SCROLLED});
    EXPECT_EQ(Paint().front(), (Cell{1, page, 0}));
    Send(WM_VSCROLL, MAKELONG(SB_THUMBPOSITION, 12));  // a thumb dropped on row 12
    EXPECT_EQ(Paint().front(), (Cell{1, 12, 0}));
    EXPECT_EQ(GetScrollPos(grid, SB_VERT), 12);
    Send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(Paint(), Cells(40 - page, 39, 4, 2));
    Send(WM_VSCROLL, SB_LINEDOWN);  // already at the end: nothing moves, nobody is told
    EXPECT_EQ(p.codes.size(), 3u);

    // Fewer rows than fit: back to the top, no bar, nothing asked beyond the rows.
    Send(JM_SETROWS, 3, MAKELONG(1, 1));
    EXPECT_EQ(Paint(), Cells(0, 2, 4, 1));
    EXPECT_FALSE(GetWindowLong(grid, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(Grid, DraggingTheThumbShowsTheRowsWhereItIsDropped)
{
    Send(JM_SETROWS, 40, MAKELONG(1, 1));
    RECT w;
    GetWindowRect(grid, &w);
    std::string x = std::to_string(w.right - 1 - 8);
    int y = w.top + 1 + 16 + 4;  // on the thumb, just below the top arrow
    Play({"down " + x + " " + std::to_string(y), "after 50 move " + x + " " + std::to_string(y + 60),
          "after 50 move " + x + " " + std::to_string(y + 100),
          "after 50 up " + x + " " + std::to_string(y + 100)});
    int top = GetScrollPos(grid, SB_VERT);
    EXPECT_GT(top, 5);
    EXPECT_EQ(Paint().front(), (Cell{1, top, 0}));
    EXPECT_FALSE(p.codes.empty());
    EXPECT_EQ(p.codes.front(), JN_SCROLLED);
}

TEST_F(Grid, ClicksKeysAndFocusReachTheParent)
{
    Send(JM_SETROWS, 10, MAKELONG(3, 1));
    Columns({100, 250});
    Send(JM_SETLINEHEIGHT, 20);

    Play({"click 150 85"});  // row 1 (60-119), line 1 (80-99), column 2
    EXPECT_EQ(p.codes, std::vector<int>{JN_CLICK});
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(1, 2));
    JURVELCELL c = Current();
    EXPECT_EQ((std::array<int, 7>{c.column, c.row, c.line, c.left, c.top, c.right, c.bottom}),
              (std::array<int, 7>{2, 1, 1, 100, 80, 250, 100}));
    EXPECT_EQ(GetFocus(), grid);

    p.codes.clear();
    Play({"click 20 5 double"});
    EXPECT_EQ(p.codes.back(), JN_DBLCLK);
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(0, 1));

    // The toggle gesture names its cell and leaves the selection and the
    // check state to the parent.
    p.codes.clear();
    Play({"click 300 130 right"});
    EXPECT_EQ(p.codes, std::vector<int>{JN_TOGGLED});
    auto* t = reinterpret_cast<const JURVELTOGGLE*>(Send(JM_GETTOGGLED));
    EXPECT_EQ((std::array<int, 2>{t->column, t->row}), (std::array<int, 2>{3, 2}));
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(0, 1));
    EXPECT_EQ(Send(JM_GETCHECK, MAKELONG(2, 3)), 0);

    p.codes.clear();
    Play({"key DOWN", "key SPACE"});
    EXPECT_EQ(p.codes, (std::vector<int>{JN_CLICK, JN_TOGGLED}));
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(1, 1));
    EXPECT_EQ((std::array<int, 2>{t->column, t->row}), (std::array<int, 2>{1, 1}));

    // Focus going to an in-place editor inside the grid is not a loss.
    p.codes.clear();
    HWND editor = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 100, 80, 150, 20, grid, (HMENU)1965,
                                 nullptr, nullptr);
    SetFocus(editor);
    EXPECT_TRUE(p.codes.empty());
    SetFocus(grid);
    SetFocus(GetDlgItem(dlg, IDC_OTHER));
    EXPECT_EQ(p.codes, std::vector<int>{JN_KILLFOCUS});

    // The editor's notifications go on to the dialog.
    SetWindowText(editor, "3");
    EXPECT_EQ(p.commands,
              (std::vector<std::pair<int, int>>{
                  {1965, EN_SETFOCUS}, {1965, EN_KILLFOCUS}, {1965, EN_UPDATE}, {1965, EN_CHANGE}}));
}

// An in-place editor takes the keyboard when it is put over a cell, so a
// key works it at once, and gives it back to the grid when it goes (the
// keys would otherwise fall into nothing).
TEST_F(Grid, AnInPlaceEditorHasTheKeyboardWhileItLasts)
{
    Send(JM_SETROWS, 10, MAKELONG(3, 1));
    SetFocus(grid);
    HWND editor = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 100, 80, 150, 20, grid, (HMENU)1965,
                                 nullptr, nullptr);
    EXPECT_EQ(GetFocus(), editor);
    Play({"type \"7\""});
    char text[8];
    GetWindowText(editor, text, sizeof text);
    EXPECT_STREQ(text, "7");
    DestroyWindow(editor);
    EXPECT_EQ(GetFocus(), grid);
    // An editor without the focus going leaves the focus where it is.
    editor = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 100, 80, 150, 20, grid, (HMENU)1965,
                            nullptr, nullptr);
    SetFocus(GetDlgItem(dlg, IDC_OTHER));
    DestroyWindow(editor);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_OTHER));
}

// Tab out of an in-place editor takes the focus from the grid as surely as
// Tab from the grid itself: the parent hears JN_KILLFOCUS once, after the
// editor's own notice, so it can end the editor; the editor's notices with
// the focus elsewhere tell nothing more, and an editor the focus came back
// to tells its leaving again.
TEST_F(Grid, TheFocusLeavingAnEditorIsTheGridsLoss)
{
    Send(JM_SETROWS, 10, MAKELONG(3, 1));
    SetFocus(grid);
    HWND editor = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 100, 80, 150, 20, grid,
                                 (HMENU)1965, nullptr, nullptr);
    ASSERT_EQ(GetFocus(), editor);
    Drain();
    p.codes.clear();
    p.commands.clear();
    Play({"key TAB"});
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_OTHER));
    EXPECT_EQ(p.codes, std::vector<int>{JN_KILLFOCUS});
    EXPECT_EQ(p.commands, (std::vector<std::pair<int, int>>{{1965, EN_KILLFOCUS}}));
    p.codes.clear();
    SetWindowText(editor, "3");
    Drain();
    EXPECT_TRUE(p.codes.empty());
    SetFocus(editor);
    Drain();
    EXPECT_TRUE(p.codes.empty());
    SetFocus(GetDlgItem(dlg, IDC_OTHER));
    Drain();
    EXPECT_EQ(p.codes, std::vector<int>{JN_KILLFOCUS});
}

// Editors as the game makes them: a field, a box that hands the focus to
// its own field (as a combo box does), and a field that takes Escape itself
// (as a combo box with its list dropped does).
// An editor made of parts, as a combo box is: its field answers the
// dialog code with the box's and hands Escape to it.
LRESULT CALLBACK BoxFieldProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_GETDLGCODE || (msg == WM_KEYDOWN && w == VK_ESCAPE))
        return SendMessage(GetParent(hwnd), msg, w, l);
    return DefWindowProc(hwnd, msg, w, l);
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_CREATE)
        CreateWindowEx(0, "BoxField", "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 16, hwnd, (HMENU)100, nullptr,
                       nullptr);
    if (msg == WM_SETFOCUS) SetFocus(GetWindow(hwnd, GW_CHILD));
    return DefWindowProc(hwnd, msg, w, l);
}

int escapesTaken = 0;
LRESULT CALLBACK EscapeFieldProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (msg == WM_KEYDOWN && w == VK_ESCAPE) ++escapesTaken;
    return DefWindowProc(hwnd, msg, w, l);
}

// Escape held in an in-place editor ends the editing, not the dialog: the
// grid takes the keyboard back and tells JN_KILLFOCUS, on which the dialog
// ends its editor; the next Escape, on the grid, is the dialog's Cancel. An
// editor that takes Escape itself keeps it. The grid hooks its editors and
// nothing inside them: a field of an editor made of parts keeps its own
// procedure and reaches the grid through the editor.
TEST_F(Grid, EscapeInAnEditorEndsTheEditingAndTheNextIsTheDialogs)
{
    WNDCLASS box{};
    box.lpfnWndProc = BoxProc;
    box.lpszClassName = "EditorBox";
    RegisterClass(&box);
    WNDCLASS boxField{};
    boxField.lpfnWndProc = BoxFieldProc;
    boxField.lpszClassName = "BoxField";
    RegisterClass(&boxField);
    WNDCLASS field{};
    field.lpfnWndProc = EscapeFieldProc;
    field.lpszClassName = "EscapeField";
    RegisterClass(&field);
    Send(JM_SETROWS, 10, MAKELONG(3, 1));
    p.onCode = [](HWND dialog, int code) {
        HWND editor = GetDlgItem(GetDlgItem(dialog, IDC_GRID), 1965);
        if (code == JN_KILLFOCUS && editor) DestroyWindow(editor);
    };
    const std::vector<std::string> heldEscape = {"key ESCAPE down", "after 120 key ESCAPE up"};
    const std::pair<int, int> cancel{IDCANCEL, BN_CLICKED};
    for (const char* cls : {"Edit", "EditorBox", "EscapeField"}) {
        SCOPED_TRACE(cls);
        SetFocus(grid);
        HWND editor = CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE, 100, 80, 150, 20, grid, (HMENU)1965,
                                     nullptr, nullptr);
        ASSERT_TRUE(editor == GetFocus() || IsChild(editor, GetFocus()));
        if (HWND part = GetWindow(editor, GW_CHILD)) {
            EXPECT_EQ(GetWindowLongPtr(part, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(BoxFieldProc));
        }
        Drain();
        p.codes.clear();
        p.commands.clear();
        escapesTaken = 0;
        Play(heldEscape);
        EXPECT_EQ(std::count(p.commands.begin(), p.commands.end(), cancel), 0) << "the dialog's Cancel";
        if (std::string(cls) == "EscapeField") {
            EXPECT_EQ(escapesTaken, 1);
            EXPECT_TRUE(p.codes.empty());
            EXPECT_TRUE(IsWindow(editor));
            DestroyWindow(editor);
            continue;
        }
        EXPECT_EQ(p.codes, std::vector<int>{JN_KILLFOCUS});
        EXPECT_FALSE(IsWindow(editor));
        EXPECT_EQ(GetFocus(), grid);
        Play(heldEscape);
        EXPECT_EQ(std::count(p.commands.begin(), p.commands.end(), cancel), 1);
    }
    UnregisterClass("EditorBox", nullptr);
    UnregisterClass("BoxField", nullptr);
    UnregisterClass("EscapeField", nullptr);
}

TEST_F(Grid, SelectionChecksAndHeightsReadBack)
{
    Send(JM_SETROWS, 8, MAKELONG(1, 1));
    Columns({50, 150});
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(0xFFFF, 0));  // nothing selected yet
    EXPECT_EQ(Send(JM_SETSEL, MAKELONG(6, 2)), 1);
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(6, 2));
    Send(JM_SETROWS, 4, MAKELONG(1, 1));  // the selection follows the rows
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(3, 2));
    Send(JM_SETSEL, MAKELONG(-1, 0));
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(0xFFFF, 0));

    Send(JM_SETCHECK, MAKELONG(2, 3), 1);
    EXPECT_EQ(Send(JM_GETCHECK, MAKELONG(2, 3)), 1);
    EXPECT_EQ(Send(JM_GETCHECK, MAKELONG(2, 1)), 0);
    Send(JM_SETCHECK, MAKELONG(2, 3), 0);
    EXPECT_EQ(Send(JM_GETCHECK, MAKELONG(2, 3)), 0);

    // The font's line (cell 16, two pixels apart) stays the base to size from.
    EXPECT_EQ(Send(JM_GETLINEHEIGHT), 18);
    Send(JM_SETLINEHEIGHT, 37);
    EXPECT_EQ(Send(JM_GETLINEHEIGHT), 18);
    Play({"click 60 40"});
    JURVELCELL c = Current();
    EXPECT_EQ((std::array<int, 4>{c.row, c.column, c.top, c.bottom}), (std::array<int, 4>{1, 2, 37, 74}));
    // Its rectangle follows the rows as they scroll.
    Send(JM_SETROWS, 30, MAKELONG(1, 1));
    Send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Current().top, 0);
}

TEST_F(Grid, BadSettingsAreRefusedAndChangeNothing)
{
    Send(JM_SETROWS, 5, MAKELONG(2, 1));
    Columns({80});
    std::vector<Cell> before = Paint();
    int many[64] = {};
    struct Case {
        UINT msg;
        WPARAM w;
        LPARAM l;
    };
    const Case cases[] = {
        {JM_SETROWS, WPARAM(-1), MAKELONG(1, 1)},
        {JM_SETROWS, 40000, MAKELONG(1, 1)},
        {JM_SETROWS, 5, MAKELONG(0, 1)},
        {JM_SETROWS, 5, MAKELONG(4, 1)},
        {JM_SETCOLUMNS, WPARAM(-1), (LPARAM)many},
        {JM_SETCOLUMNS, 2, 0},
        {JM_SETCOLUMNS, 64, (LPARAM)many},
        {JM_SETLINEHEIGHT, 0, 0},
        {JM_SETLINEHEIGHT, 5000, 0},
        {JM_SETSEL, MAKELONG(-2, 1), 0},
        {JM_SETCHECK, MAKELONG(1, 0), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.msg, c.w, c.l), 0) << "message WM_USER + " << c.msg - WM_USER;
        EXPECT_EQ(Paint(), before) << "message WM_USER + " << c.msg - WM_USER;
    }
}

// A parent may destroy the grid's dialog inside any notification.
TEST_F(Grid, ADialogDestroyedInsideANotificationIsSafe)
{
    for (int code : {JN_CELLTEXT, JN_CLICK}) {
        if (!IsWindow(dlg)) Open();
        Send(JM_SETROWS, 5, MAKELONG(2, 1));
        p.onCode = [code](HWND d, int c) {
            if (c == code) DestroyWindow(d);
        };
        if (code == JN_CELLTEXT)
            Send(WM_PAINT);
        else
            Play({"click 10 10"});
        EXPECT_FALSE(IsWindow(grid)) << code;
        EXPECT_LE(p.asked.size(), 1u);
        p.onCode = nullptr;
        p.asked.clear();
    }
}

TEST_F(Grid, DibsAreDrawnButNeverFreedAndBadOnesAreSkipped)
{
    Send(JM_SETROWS, 6, MAKELONG(1, 1));
    Send(JM_SETLINEHEIGHT, 40);
    Send(JM_SETBKCOLOR, RGB(0, 0, 0));
    HGLOBAL good = Dib(44, 36, 100, 160);
    HGLOBAL indexed = Dib(44, 36, 100, 160, true);
    HGLOBAL deep = Dib(44, 36, 100, 160);
    HGLOBAL shortBlock = Dib(44, 36, 100, 160);
    auto* bih = static_cast<BITMAPINFOHEADER*>(GlobalLock(deep));
    bih->biBitCount = 24;
    GlobalUnlock(deep);
    bih = static_cast<BITMAPINFOHEADER*>(GlobalLock(shortBlock));
    bih->biHeight = 500;
    GlobalUnlock(shortBlock);
    const HGLOBAL byRow[] = {good, indexed, deep, shortBlock, (HGLOBAL)0x7777, nullptr};
    p.fill = [&](JURVELCELLREQ& req) { req.hDib = byRow[req.row]; };
    SetFocus(nullptr);  // the focus frame would lie over the pictures' corners
    Paint();
    // Centred in its 40-pixel line: field at (2 + 10, 2 + 10) of each row.
    EXPECT_EQ(At(12, 12), 100);
    EXPECT_EQ(At(2, 2), 160);
    EXPECT_EQ(At(12, 40 + 12), 100);
    for (int row : {2, 3, 4}) EXPECT_EQ(Count(0, 40 * row, 60, 40 * row + 40, 100), 0) << row;

    DestroyWindow(dlg);
    for (HGLOBAL h : {good, indexed}) {
        EXPECT_EQ(GlobalSize(h), sizeof(BITMAPINFOHEADER) + 1024 + 44 * 36);
        EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    }
}

// The roster's colours: gold text on indigo, white on blue for the selected
// row, grey behind a checked cell, yellow rules.
TEST_F(Grid, CellsDrawInTheirColoursInsideTheirColumns)
{
    Send(JM_SETROWS, 4, MAKELONG(1, 1));
    Columns({60, 200});
    Send(JM_SETLINEHEIGHT, 24);
    Send(JM_SETTEXTCOLOR, 0x7D3E7);
    Send(JM_SETBKCOLOR, 0x732737);
    Send(JM_SETSELTEXTCOLOR, 0xFFFFFF);
    Send(JM_SETSELBKCOLOR, 0xBB4300);
    Send(JM_SETCHECKTEXTCOLOR, 0xFFFFFF);
    Send(JM_SETCHECKBKCOLOR, 0x808080);
    Send(JM_SETLINECOLOR, 0xE2E2);
    Send(JM_ROWLINES);
    Send(JM_COLUMNLINES);
    Send(JM_ROWSELECT);
    Send(JM_SETSEL, MAKELONG(1, 0));
    Send(JM_SETCHECK, MAKELONG(2, 3), 1);
    p.fill = [](JURVELCELLREQ& req) {
        if (req.column == 2) std::strcpy(req.text, "Tavish Okonkwo-Brandvold the Third");
        if (req.column == 3 && req.row == 2) std::strcpy(req.text, "QB");
    };
    Paint();
    EXPECT_TRUE(Headless::Screenshot(JURVEL_SHOT_DIR "/jurvel_roster_colours.png"));
    const BYTE gold = Index(0x7D3E7), indigo = Index(0x732737), blue = Index(0xBB4300),
               grey = Index(0x808080), white = Index(0xFFFFFF), yellow = Index(0xE2E2);
    EXPECT_GT(Count(61, 0, 199, 23, gold), 40);    // row 0's name
    EXPECT_EQ(Count(200, 0, 230, 23, gold), 0);    // cut at its column's edge
    EXPECT_EQ(Count(61, 0, 63, 23, gold), 0);      // and still clear of the rule before it
    EXPECT_GT(Count(61, 24, 199, 47, white), 40);  // the selected row
    EXPECT_EQ(At(300, 30), blue);
    EXPECT_EQ(At(300, 6), indigo);
    EXPECT_EQ(At(300, 54), grey);  // the checked cell (row 2, column 3)
    EXPECT_GT(Count(201, 48, 260, 71, white), 10);
    EXPECT_EQ(At(30, 23), yellow);   // the rule under row 0
    EXPECT_EQ(At(60, 150), yellow);  // the first column's rule, down to the bottom

    // A text exactly as wide as its column gives up its indent, not its last pixels.
    p.fill = [](JURVELCELLREQ& req) {
        if (req.column == 2 && req.row == 3) std::strcpy(req.text, "   12");
    };
    Paint();
    int whole = Count(61, 72, 199, 95, gold);
    EXPECT_GT(whole, 10);
    Columns({60, 100});
    Paint();
    EXPECT_EQ(Count(61, 72, 100, 95, gold), whole);
}

// The keys move a whole-row selection as a whole row (the season screen's
// games; the row the keys reached showed only its first cell selected), and
// a focused grid shows a dotted frame round the selection in the
// selection's text colour; without the focus, none.
TEST_F(Grid, KeysMoveAWholeRowAndTheFocusIsFramed)
{
    Send(JM_SETROWS, 4, MAKELONG(1, 1));
    Columns({60, 200});
    Send(JM_SETLINEHEIGHT, 24);
    Send(JM_SETSELTEXTCOLOR, 0xFFFFFF);
    Send(JM_SETSELBKCOLOR, 0xBB4300);
    Send(JM_SETSEL, MAKELONG(0, 0));
    SetFocus(grid);
    Play({"key DOWN"});
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(1, 0));
    Paint();
    const BYTE blue = Index(0xBB4300), white = Index(0xFFFFFF);
    EXPECT_EQ(At(100, 36), blue);
    EXPECT_EQ(At(230, 36), blue);                  // the last column of the row too
    EXPECT_GT(Count(0, 24, 250, 27, white), 100);  // the frame's top
    EXPECT_GT(Count(0, 45, 250, 48, white), 100);  // and bottom
    SetFocus(GetDlgItem(dlg, IDC_OTHER));
    Paint();
    EXPECT_EQ(Count(0, 24, 250, 27, white), 0);
    EXPECT_EQ(At(230, 36), blue);  // still selected
}

// A grid shows whole rows only, as a desktop list of whole rows does: the
// row the bottom edge would cut is left out (the team editor's roster and
// the game's Roster pane showed the top of a last row), and a click on the
// strip below the rows makes nothing current. Down from the last row shown
// brings the next one up whole, and so does End the grid's last row.
TEST_F(Grid, OnlyWholeRowsShowAndTheKeysBringTheNextOneUpWhole)
{
    Send(JM_SETROWS, 40, MAKELONG(1, 1));
    Columns({60, 200});
    Send(JM_SETLINEHEIGHT, 24);
    Send(JM_SETBKCOLOR, 0x732737);
    Send(JM_SETCHECKBKCOLOR, 0x808080);
    Send(JM_SETSELBKCOLOR, 0xBB4300);
    const int page = ClientHeight() / 24;
    ASSERT_GT(ClientHeight() % 24, 6) << "a part of a row would fit under the whole ones";
    // Every row's middle column checked: grey wherever a row is drawn.
    for (int row = 0; row < 40; ++row) Send(JM_SETCHECK, MAKELONG(row, 2), 1);
    const BYTE indigo = Index(0x732737), grey = Index(0x808080), blue = Index(0xBB4300);
    SetFocus(GetDlgItem(dlg, IDC_OTHER));  // no focus frame inside the grid's edge
    p.codes.clear();
    EXPECT_EQ(Paint(), Cells(0, page - 1, 3, 1));
    EXPECT_TRUE(Headless::Screenshot(JURVEL_SHOT_DIR "/jurvel_whole_rows_top.png"));
    const int strip = ClientHeight() - page * 24;
    EXPECT_EQ(Count(80, page * 24 - 22, 180, page * 24, grey), 100 * 22);  // the last row shown
    EXPECT_EQ(Count(80, page * 24, 180, ClientHeight(), indigo), 100 * strip);
    Play({"click 100 " + std::to_string(ClientHeight() - 2)});
    EXPECT_EQ(Send(JM_GETSEL), LRESULT(DWORD(MAKELONG(0xFFFF, 0))));
    EXPECT_EQ(p.codes, std::vector<int>{});

    // Down from the last row shown to the next: it comes up whole.
    Send(JM_SETSEL, MAKELONG(page - 1, 0));
    SetFocus(grid);
    Play({"key DOWN"});
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(page, 0));
    EXPECT_EQ(GetScrollPos(grid, SB_VERT), 1);
    EXPECT_EQ(Paint(), Cells(1, page, 3, 1));
    EXPECT_EQ(Count(80, (page - 1) * 24 + 4, 180, page * 24 - 4, blue), 100 * 16);  // inside the focus frame
    EXPECT_EQ(Count(80, page * 24, 180, ClientHeight(), indigo), 100 * strip);

    // End: the last row whole at the foot, the rows above it whole.
    Play({"key END"});
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(39, 0));
    EXPECT_EQ(Paint(), Cells(40 - page, 39, 3, 1));
    EXPECT_TRUE(Headless::Screenshot(JURVEL_SHOT_DIR "/jurvel_whole_rows_end.png"));
    EXPECT_EQ(Count(80, (page - 1) * 24 + 4, 180, page * 24 - 4, blue), 100 * 16);
    EXPECT_EQ(Count(80, page * 24, 180, ClientHeight(), indigo), 100 * strip);
}

// The wheel scrolls the rows as a list's: three a notch, away from the user
// up, no further than the ends; a grid of rows taller than three to a page
// moves a page less. The parent hears the rows move, as from the bar. A
// grid is clicked first, as a person does, and so has the wheel.
TEST_F(Grid, TheWheelScrollsTheRows)
{
    Send(JM_SETROWS, 40, MAKELONG(1, 1));
    Columns({60, 200});
    Send(JM_SETLINEHEIGHT, 24);
    const int page = ClientHeight() / 24;
    ASSERT_GT(page, 3);
    SetFocus(GetDlgItem(dlg, IDC_OTHER));
    POINT at{100, 10};
    ClientToScreen(grid, &at);
    const std::string where = std::to_string(at.x) + " " + std::to_string(at.y);
    Play({"down " + where, "after 120 up " + where});
    ASSERT_EQ(GetFocus(), grid);
    const struct {
        const char* turn;
        int top;
    } kTurns[] = {{"wheel -1", 3}, {"wheel -2", 9}, {"wheel 1", 6}, {"wheel 5", 0}, {"wheel -20", 40 - page}};
    for (const auto& t : kTurns) {
        p.codes.clear();
        Play({t.turn});
        EXPECT_EQ(GetScrollPos(grid, SB_VERT), t.top) << t.turn;
        EXPECT_EQ(Current().row, 0) << t.turn;  // the selection stays where it was
        EXPECT_EQ(std::count(p.codes.begin(), p.codes.end(), JN_SCROLLED), 1) << t.turn;
    }
    EXPECT_EQ(Paint(), Cells(40 - page, 39, 3, 1));

    // Rows of two lines, 37 pixels each: fewer whole rows a page than three.
    Send(JM_SETROWS, 40, MAKELONG(2, 1));
    Send(JM_SETLINEHEIGHT, 37);
    Send(WM_VSCROLL, SB_TOP);
    const int rows = std::max(1, ClientHeight() / 74);
    Play({"wheel -1"});
    EXPECT_EQ(GetScrollPos(grid, SB_VERT), std::min(3, rows));
}

// A press that reaches the grid from outside its client area, as one does
// while the capture holds (the scroll bar's own press takes it), hits no
// cell: a quick second press on the roster's scroll-bar arrow came as a
// double click at the bar's place and opened the player under it.
TEST_F(Grid, APressFromOutsideTheClientAreaHitsNoCell)
{
    Send(JM_SETROWS, 40, MAKELONG(1, 1));
    Columns({60, 200});
    RECT client;
    GetClientRect(grid, &client);
    p.codes.clear();
    for (UINT press : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})
        for (POINT at : {POINT{client.right + 4, 10}, POINT{client.right, 30}, POINT{-2, 10}}) {
            Send(press, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            EXPECT_EQ(Send(JM_GETSEL), LRESULT(DWORD(MAKELONG(0xFFFF, 0)))) << at.x;
        }
    EXPECT_EQ(p.codes, std::vector<int>{});
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 1, 10));  // the last column's last pixel
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(0, 3));
}

// Left and Right go from cell to cell of the selected row, line by line,
// telling nothing; F2 (or F4) acts on the cell as a double click on it does
// (click, then double click), so the parent opens its editor there; Up or
// Down goes back to whole rows.
TEST_F(Grid, LeftAndRightChooseACellAndF2ClicksIt)
{
    Send(JM_SETROWS, 4, MAKELONG(2, 1));
    Columns({60, 200});
    Send(JM_SETLINEHEIGHT, 20);
    Send(JM_SETSEL, MAKELONG(1, 0));
    SetFocus(grid);
    Play({"key RIGHT", "key RIGHT", "key RIGHT", "key RIGHT"});
    EXPECT_TRUE(p.codes.empty());
    JURVELCELL c = Current();
    EXPECT_EQ((std::array<int, 3>{c.column, c.row, c.line}), (std::array<int, 3>{2, 1, 1}));
    EXPECT_EQ(Send(JM_GETSEL), MAKELONG(1, 0));  // the row stays selected whole
    Play({"key LEFT", "key F2"});
    EXPECT_EQ(p.codes, (std::vector<int>{JN_CLICK, JN_DBLCLK}));
    c = Current();
    EXPECT_EQ((std::array<int, 7>{c.column, c.row, c.line, c.left, c.top, c.right, c.bottom}),
              (std::array<int, 7>{1, 1, 1, 0, 60, 60, 80}));
    Play({"key LEFT", "key LEFT", "key LEFT", "key LEFT"});  // no further than the row's first cell
    c = Current();
    EXPECT_EQ((std::array<int, 3>{c.column, c.row, c.line}), (std::array<int, 3>{1, 1, 0}));
}

TEST_F(Grid, ScreenshotOfASeasonWeek)
{
    // The season screen's grid, in the dialog font, with the teams' own logos.
    ASSERT_GT(AddFontResource(GAME_DATA_DIR "/fdlg.fon"), 0);
    LOGFONT lf{};
    lf.lfHeight = 16;
    std::strcpy(lf.lfFaceName, "fdlg");
    HFONT font = CreateFontIndirect(&lf);
    Send(WM_SETFONT, (WPARAM)font, 0);
    const char* files[] = {"Korvenda", "ARROWMER", "BAYOUMNT", "CEDARWCK", "CRAGMOOR",
                           "DELLACRT", "ELKHAVEN", "FROSTMCH", "IRONVALE", "LAKEHARW"};
    std::vector<HGLOBAL> logos;
    for (const char* f : files) {
        logos.push_back(
            TeamFetchChunk(nullptr, (std::string(GAME_DATA_DIR "/") + f + ".TDF").c_str(), "SMLG"));
        ASSERT_NE(logos.back(), nullptr) << f;
        dibs.push_back(logos.back());
    }
    const char* names[] = {"Korvenda",  "Arrowmere", "Bayou Mount", "Cedarwick", "Crag Moor",
                           "Della Crt", "Elk Haven", "Frostmarch",  "Ironvale",  "Lake Harrow"};
    const char* weather[] = {"SUN", "CLDY", "RAIN", "SNOW", "SUN"};
    const char* control[] = {"CMPTR", "JOYST", "KEYBD", "MOUSE", "CMPTR"};

    Send(JM_SETLINEHEIGHT, 37);
    Send(JM_SETROWS, 5, MAKELONG(2, 1));
    Columns({50, 150, 190, 250});
    Send(JM_SETTEXTCOLOR, 0xE2E2);
    Send(JM_SETBKCOLOR, 0x000000);
    Send(JM_SETLINECOLOR, 0xE2E2);
    Send(JM_SETSELBKCOLOR, 0x732737);
    Send(JM_SETSELTEXTCOLOR, 0xFFFFFF);
    Send(JM_ROWLINES);
    Send(JM_COLUMNLINES);
    Send(JM_SETSEL, MAKELONG(1, 2));
    p.fill = [&](JURVELCELLREQ& req) {
        int team = req.row * 2 + req.line;
        switch (req.column) {
            case 1:
                req.hDib = logos[size_t(team)];
                break;
            case 2:
                std::snprintf(req.text, sizeof req.text, "%s", names[team]);
                break;
            case 3:
                std::snprintf(req.text, sizeof req.text, "   %d", 7 * team % 45);
                break;
            case 4:
                if (req.line == 0) std::snprintf(req.text, sizeof req.text, "%s", weather[req.row]);
                break;
            case 5:
                std::snprintf(req.text, sizeof req.text, "%s", control[(team + req.line) % 5]);
                break;
        }
    };
    Send(WM_PAINT);
    EXPECT_TRUE(Headless::Screenshot(JURVEL_SHOT_DIR "/jurvel_season_week.png"));
    // Both logos of the first row whole, one to a line; the two-digit score
    // after its three spaces fits its 40 pixels.
    EXPECT_TRUE(Shows(logos[0], 2, 0));
    EXPECT_TRUE(Shows(logos[1], 2, 37));
    EXPECT_GT(Count(184, 37, 190, 74, Index(0xE2E2)), 0);
    Send(WM_SETFONT, 0, 0);
    DeleteObject(font);
    RemoveFontResource(GAME_DATA_DIR "/fdlg.fon");
}

}  // namespace
