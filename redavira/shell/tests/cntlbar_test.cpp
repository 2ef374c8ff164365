/*
 * Tests the control bar window class, which creates its child controls from item descriptions and
 * lays them out. The fixture registers the class and makes a popup parent. `Make` builds the bar
 * from a list of descriptions, and `Place` and `Corners` read each child's rectangle back in the
 * bar's client coordinates, so layouts compare as lists of top-left corners. The tests cover rows,
 * columns, wrapping and gaps, adding at a position, removing, refusing bad descriptions, and the
 * settings and command messages.
 */
#include "cntlbar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using CornerList = std::vector<std::pair<int, int>>;

// Position −1 appends the item at the end. The class name is copied with `lstrcpyn`, bounded by
// the field's size.
CntlbarItemDesc Item(int id, int width = 32, int height = 24, int position = -1)
{
    CntlbarItemDesc d{};
    lstrcpyn(d.szClass, "Button", sizeof d.szClass);
    d.nId = id;
    d.nPosition = position;
    d.nWidth = width;
    d.nHeight = height;
    d.dwStyle = BS_PUSHBUTTON;
    return d;
}

class Bar : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // The class is registered here and unregistered in `TearDown`, so each test starts from a
        // fresh registration.
        RegisterCntlbarClass(GetModuleHandle(nullptr));
        parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    void TearDown() override { UnregisterCntlbarClass(GetModuleHandle(nullptr)); }
    HWND Make(int width, int height, DWORD flags, const std::vector<CntlbarItemDesc>& items, int gap = 0,
              int top = 0, int left = 0, CntlbarCommandProc command = nullptr)
    {
        // The list points into `items`, which lives through the create call. An empty vector
        // passes a null list instead.
        CntlbarItemList list{static_cast<int>(items.size()), items.data()};
        return CreateCntlbar(parent_, 0, command, 0, 4, width, 4 + height, flags, nullptr, 0,
                             GetModuleHandle(nullptr), nullptr, gap, top, left,
                             items.empty() ? nullptr : &list);
    }
    // The control's place in the bar's client area.
    static RECT Place(HWND bar, int id)
    {
        RECT rc{};
        HWND child = GetDlgItem(bar, id);
        // A missing child yields −1 corners, so a comparison shows the gap instead of the test
        // stopping.
        if (!child) return RECT{-1, -1, -1, -1};
        GetWindowRect(child, &rc);
        // A `RECT` is two `POINT`s in a row. Mapping from null converts both screen corners into
        // the bar's client area.
        MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    static CornerList Corners(HWND bar, const std::vector<int>& ids)
    {
        CornerList out;
        for (int id : ids) {
            RECT rc = Place(bar, id);
            out.push_back(std::make_pair(int(rc.left), int(rc.top)));
        }
        return out;
    }
    HWND parent_ = nullptr;
};

TEST_F(Bar, CommandBarPlacesNineButtonsInOneRow)
{
    std::vector<CntlbarItemDesc> items;
    std::vector<int> ids;
    for (int i = 0; i < 9; ++i) {
        items.push_back(Item(10000 + i));
        ids.push_back(10000 + i);
    }
    HWND bar = Make(288, 20, 0x11, items);
    ASSERT_TRUE(bar);
    EXPECT_EQ(SendMessage(bar, CBM_GETCOUNT, 0, 0), 9);
    CornerList want;
    // Nine buttons 32 wide fill the 288-wide bar exactly, so they sit in one row at x = 32 × i.
    for (int i = 0; i < 9; ++i) want.push_back(std::make_pair(32 * i, 0));
    EXPECT_EQ(Corners(bar, ids), want);
    RECT last = Place(bar, 10008);
    EXPECT_EQ(last.right - last.left, 32);
    EXPECT_EQ(last.bottom - last.top, 24);
}

TEST_F(Bar, WrapsRowsAndColumns)
{
    struct Case {
        const char* what;
        int width, height;
        DWORD flags;
        int gap;
        std::vector<int> widths;
        CornerList corners;
    };
    // In a bar 100 wide, three buttons of 32 fit (96) and the fourth wraps to y = 24, the button
    // height. A gap of 4 puts the second at 36, and the third would end at 104, so it wraps to 24
    // + 4 = 28. With `CNTLBAR_NO_GAP` all three fit again. Columns 60 tall take two 24-high
    // buttons, and the third moves on by the widest button in the column, 40.
    const Case cases[] = {
        {"row wraps one row height lower",
         100,
         60,
         CNTLBAR_ROWS,
         0,
         {32, 32, 32, 32},
         {{0, 0}, {32, 0}, {64, 0}, {0, 24}}},
        {"row with a gap", 100, 60, CNTLBAR_ROWS, 4, {32, 32, 32}, {{0, 0}, {36, 0}, {0, 28}}},
        {"gap left out", 100, 60, CNTLBAR_ROWS | CNTLBAR_NO_GAP, 4, {32, 32, 32}, {{0, 0}, {32, 0}, {64, 0}}},
        {"column wraps one column width on",
         100,
         60,
         CNTLBAR_COLUMNS,
         0,
         {32, 40, 32},
         {{0, 0}, {0, 24}, {40, 0}}},
        {"a control as wide as the bar stays", 100, 60, CNTLBAR_ROWS, 0, {100, 32}, {{0, 0}, {0, 24}}},
    };
    for (const Case& c : cases) {
        std::vector<CntlbarItemDesc> items;
        std::vector<int> ids;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            items.push_back(Item(100 + int(i), c.widths[i]));
            ids.push_back(100 + int(i));
        }
        HWND bar = Make(c.width, c.height, c.flags, items, c.gap);
        EXPECT_EQ(Corners(bar, ids), c.corners) << c.what;
        // Each case builds and destroys its own bar.
        DestroyCntlbar(bar);
    }
}

TEST_F(Bar, AddingAtAPositionMovesTheOthersOn)
{
    HWND bar = Make(288, 24, CNTLBAR_ROWS, {Item(1), Item(2)});
    CntlbarItemDesc first = Item(3, 32, 24, 1);
    // Positions count from 1: position 1 puts item 3 ahead of the two already there, and they move
    // on by one slot each.
    EXPECT_EQ(SendMessage(bar, CBM_ADDITEM, 0, reinterpret_cast<LPARAM>(&first)), 1);
    EXPECT_EQ(Corners(bar, {3, 1, 2}), (CornerList{{0, 0}, {32, 0}, {64, 0}}));
    // Removing the first closes the row up.
    EXPECT_EQ(SendMessage(bar, CBM_REMOVEITEM, 0, 3), 1);
    EXPECT_FALSE(GetDlgItem(bar, 3));
    EXPECT_EQ(SendMessage(bar, CBM_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(bar, CBM_REMOVEITEM, 0, 99), 0);
    // Adding again lays out from the closed-up order.
    CntlbarItemDesc last = Item(4);
    SendMessage(bar, CBM_ADDITEM, 0, reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(Corners(bar, {1, 2, 4}), (CornerList{{0, 0}, {32, 0}, {64, 0}}));
}

// Descriptions that would leave a gap in the positions or overrun the
// item's name fields are refused and change nothing.
TEST_F(Bar, RefusesBadDescriptions)
{
    HWND bar = Make(288, 24, CNTLBAR_ROWS, {Item(1), Item(2)});
    std::vector<CntlbarItemDesc> bad;
    // With two items the free positions are 1 to 3, or −1 to append. Each of 0, −2, 4 and 1000 is
    // refused.
    for (int position : {0, -2, 4, 1000}) bad.push_back(Item(10, 32, 24, position));
    CntlbarItemDesc longClass = Item(11);
    // The name fields are filled to the end with no terminator, which is also refused.
    std::memset(longClass.szClass, 'B', sizeof longClass.szClass);
    bad.push_back(longClass);
    CntlbarItemDesc longText = Item(12);
    std::memset(longText.szText, 'x', sizeof longText.szText);
    bad.push_back(longText);
    for (const CntlbarItemDesc& d : bad) {
        EXPECT_EQ(SendMessage(bar, CBM_ADDITEM, 0, reinterpret_cast<LPARAM>(&d)), 0)
            << d.nId << " at " << d.nPosition;
        EXPECT_EQ(SendMessage(bar, CBM_GETCOUNT, 0, 0), 2);
    }
    EXPECT_EQ(Corners(bar, {1, 2}), (CornerList{{0, 0}, {32, 0}}));
    // The last free place is taken.
    CntlbarItemDesc end = Item(13, 32, 24, 3);
    EXPECT_EQ(SendMessage(bar, CBM_ADDITEM, 0, reinterpret_cast<LPARAM>(&end)), 1);
}

TEST_F(Bar, SettingsAndCommands)
{
    // The lambda must not capture anything to convert to `CntlbarCommandProc`, so it records into
    // a static vector, cleared first.
    static std::vector<WPARAM> seen;
    seen.clear();
    auto command = [](UINT message, WPARAM wParam, LPARAM, HWND) -> LRESULT {
        if (message == WM_COMMAND) seen.push_back(wParam);
        return 0;
    };
    HWND bar = Make(288, 24, CNTLBAR_ROWS, {Item(1), Item(2)}, 0, 0, 0, command);
    SendMessage(bar, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
    EXPECT_EQ(seen, std::vector<WPARAM>{MAKEWPARAM(2, BN_CLICKED)});
    EXPECT_EQ(SendMessage(bar, CBM_SETGAP, 0, 8), 1);
    EXPECT_EQ(SendMessage(bar, CBM_GETGAP, 0, 0), 8);
    // With a gap of 8, the second button moves from 32 to 40.
    EXPECT_EQ(Corners(bar, {1, 2}), (CornerList{{0, 0}, {40, 0}}));
    SendMessage(bar, CBM_SETFLAGS, 0, CNTLBAR_COLUMNS);
    EXPECT_EQ(SendMessage(bar, CBM_GETFLAGS, 0, 0), CNTLBAR_COLUMNS);
    SendMessage(bar, CBM_SETBKCOLOR, 0, RGB(155, 155, 0));
    EXPECT_EQ(SendMessage(bar, CBM_GETBKCOLOR, 0, 0), LRESULT(RGB(155, 155, 0)));
    // `CBM_FORGETITEMS` empties the bar's list but leaves the child windows in place.
    EXPECT_EQ(SendMessage(bar, CBM_FORGETITEMS, 0, 0), 1);
    EXPECT_EQ(SendMessage(bar, CBM_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(GetDlgItem(bar, 1));  // forgotten, not destroyed

    // Without a callback the command goes to the parent, posted.
    HWND plain = Make(288, 24, CNTLBAR_ROWS, {Item(5)});
    SendMessage(plain, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
    MSG msg;
    // Posting, not sending, leaves the command in the parent's queue, where `PeekMessage` removes
    // it.
    ASSERT_TRUE(PeekMessage(&msg, parent_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, MAKEWPARAM(5, BN_CLICKED));
}

}  // namespace
