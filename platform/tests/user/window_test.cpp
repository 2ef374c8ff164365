/*
 * Checks window management in the headless layer: the messages of creation, showing, moving and
 * destruction and their order, refused creation, dead handles, extra window bytes, procedure
 * replacement and superclassing, window text, reparenting, ancestors, the z-order of topmost and
 * owned windows, repainting of what a window uncovers, minimising and restoring, and focus on hide
 * and disable. Tests build windows with the fixture's Top and Child helpers. They trace either the
 * whole test class through Headless::TraceMessages(TestClass()) or single windows, and compare the
 * filtered trace with an expected list. Answers() lets a test reply to chosen messages in place of
 * DefWindowProc.
 */
#include <cstring>

#include "user_test_util.h"

using namespace usertest;

namespace {

class Windows : public UserTest {};

TEST_F(Windows, CreateSendsTheLifeCycleInOrder)
{
    // Tracing by class name catches messages sent before CreateWindowEx has returned the handle.
    Headless::TraceMessages(TestClass());
    HWND top = Top(10, 10, 300, 200, WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(top);
    // A hidden top-level window: only creation and its first size and move, with no show or
    // activation.
    std::vector<UINT> expect = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(Trace(top), expect);

    Headless::ClearTrace();
    HWND child = Child(top, 7, 5, 5, 50, 40, WS_CHILD);
    // The child gets no WM_GETMINMAXINFO, unlike the top-level window.
    EXPECT_EQ(Trace(child), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    auto all = Headless::TracedMessages();
    auto notify = std::find_if(all.begin(), all.end(), [&](auto& t) { return t.message == WM_PARENTNOTIFY; });
    ASSERT_NE(notify, all.end());
    EXPECT_EQ(notify->hwnd, top);
    // wParam packs the event with the child's id 7; lParam is the child's handle.
    EXPECT_EQ(notify->wParam, MAKEWPARAM(WM_CREATE, 7));
    EXPECT_EQ((HWND)notify->lParam, child);
    // The parent hears of the child after its WM_CREATE, before its WM_SIZE.
    auto pos = [&](HWND h, UINT m) {
        return std::find_if(all.begin(), all.end(), [&](auto& t) { return t.hwnd == h && t.message == m; }) -
               all.begin();
    };
    EXPECT_LT(pos(child, WM_CREATE), pos(top, WM_PARENTNOTIFY));
    EXPECT_LT(pos(top, WM_PARENTNOTIFY), pos(child, WM_SIZE));
}

TEST_F(Windows, VisibleTopLevelIsShownThenActivated)
{
    Headless::TraceMessages(TestClass());
    HWND top = Top();
    auto t = Trace(top, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
                         WM_QUERYNEWPALETTE, WM_SETFOCUS});
    // Visible at creation: shown, positioned, then activated and given the focus, in that order.
    EXPECT_EQ(t, (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE,
                                    WM_ACTIVATE, WM_QUERYNEWPALETTE, WM_SETFOCUS}));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_TRUE(IsWindowVisible(top));
}

TEST_F(Windows, RefusalsAtCreation)
{
    struct Case {
        UINT refused;
        LRESULT answer;
        bool destroyMessages;
    };
    // Refusing WM_NCCREATE with 0 ends creation before WM_CREATE, so no WM_DESTROY is sent; -1
    // from WM_CREATE destroys the half-made window in full. Either way WM_NCDESTROY comes last.
    for (Case c : {Case{WM_NCCREATE, 0, false}, Case{WM_CREATE, -1, true}}) {
        Headless::Reset();
        Headless::TraceMessages(TestClass());
        Answers() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == c.refused) return c.answer;
            return std::nullopt;
        };
        EXPECT_EQ(Top(), nullptr) << c.refused;
        auto all = Headless::TracedMessages();
        bool destroyed = std::any_of(all.begin(), all.end(), [](auto& t) { return t.message == WM_DESTROY; });
        EXPECT_EQ(destroyed, c.destroyMessages) << c.refused;
        EXPECT_EQ(all.back().message, UINT(WM_NCDESTROY)) << c.refused;
    }
}

TEST_F(Windows, DestroyOrderOwnedFirstThenDestroyDownAndNcDestroyUp)
{
    HWND owner = Top();
    // A WS_POPUP given owner as its parent is owned by it rather than its child.
    HWND owned = CreateWindowEx(0, TestClass(), "Owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner, nullptr,
                                nullptr, nullptr);
    HWND child = Child(owner, 3, 0, 0, 20, 20);
    HWND grandchild = Child(child, 4, 0, 0, 10, 10);
    // Set under one spelling and looked up below under another, after destruction must have
    // removed it.
    SetProp(owner, "CC_BUTTONBKGND", (HANDLE)0x1234);
    SetTimer(owner, 1, 100, nullptr);
    Headless::TraceMessages(TestClass());
    ASSERT_TRUE(DestroyWindow(owner));
    std::vector<std::pair<HWND, UINT>> seq;
    for (auto& t : Headless::TracedMessages())
        if (t.message == WM_DESTROY || t.message == WM_NCDESTROY) seq.emplace_back(t.hwnd, t.message);
    // Owned windows go first and completely. Then WM_DESTROY runs down the child tree parent
    // first, and WM_NCDESTROY comes back up child first.
    std::vector<std::pair<HWND, UINT>> expect = {
        {owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {owner, WM_DESTROY},   {child, WM_DESTROY},
        {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
    EXPECT_EQ(seq, expect);
    for (HWND h : {owner, owned, child, grandchild}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetProp(owner, "cc_buttonbkgnd"), nullptr);
    // The active window was destroyed and no other took its place.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(Windows, DeadHandlesFailHarmlessly)
{
    HWND w = Top();
    DestroyWindow(w);
    SetLastError(0);
    // SendMessage to a dead handle returns 0 and sets ERROR_INVALID_WINDOW_HANDLE; each call after
    // it fails as well.
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    EXPECT_FALSE(SetWindowPos(w, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(DestroyWindow(w));
    RECT r;
    EXPECT_FALSE(GetWindowRect(w, &r));
    EXPECT_EQ(SetTimer(w, 1, 10, nullptr), 0u);
    // Handles are never handed out again.
    HWND again = Top();
    EXPECT_NE(again, w);
}

TEST_F(Windows, SetWindowPosWithNothingChangedSendsNothing)
{
    HWND w = Top(10, 10, 100, 100);
    Headless::TraceMessages(w);
    // Three calls asking for the same place, size and z-order: the test expects no messages at
    // all, not even WM_WINDOWPOSCHANGING.
    EXPECT_TRUE(SetWindowPos(w, nullptr, 10, 10, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_TRUE(MoveWindow(w, 10, 10, 100, 100, TRUE));
    EXPECT_TRUE(SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(Headless::TracedMessages().empty());
}

TEST_F(Windows, MoveAndSizeReportWhatChanged)
{
    HWND w = Top(10, 10, 100, 100);
    struct Case {
        int x, y, cx, cy;
        std::vector<UINT> expect;
    };
    // Move only, size only, then both. WM_NCCALCSIZE and WM_SIZE come only with a size change and
    // WM_MOVE only with a move; each case starts where the last one ended.
    Case cases[] = {
        {20, 10, 100, 100, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
        {20, 10, 120, 100, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
        {5, 5, 50, 60, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}},
    };
    for (auto& c : cases) {
        // Cleared per case so each expectation sees only its own MoveWindow.
        Headless::ClearTrace();
        Headless::TraceMessages(w);
        MoveWindow(w, c.x, c.y, c.cx, c.cy, TRUE);
        EXPECT_EQ(Trace(w, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
                  c.expect)
            << c.x << "," << c.cx;
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.right - r.left, c.cx);
    }
}

TEST_F(Windows, AnsweredWindowPosChangedSuppressesSizeAndMove)
{
    HWND w = Top(10, 10, 100, 100);
    Answers() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering WM_WINDOWPOSCHANGED, instead of leaving it to DefWindowProc, means no WM_SIZE
        // or WM_MOVE follows.
        if (m == WM_WINDOWPOSCHANGED) return 0;
        return std::nullopt;
    };
    Headless::TraceMessages(w);
    MoveWindow(w, 30, 30, 150, 150, TRUE);
    EXPECT_TRUE(Trace(w, {WM_SIZE, WM_MOVE}).empty());
}

TEST_F(Windows, WindowPosChangingMayChangeTheSize)
{
    HWND w = Top(0, 0, 100, 100);
    Answers() = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // The WINDOWPOS that lParam points to is written through, and the window takes a height of
        // 40 over the 300 asked for.
        if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cy = 40;
        return std::nullopt;
    };
    MoveWindow(w, 0, 0, 100, 300, TRUE);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.bottom - r.top, 40);
}

TEST_F(Windows, ExtraBytesHoldPointersAndRefuseOutOfRange)
{
    HWND w = Top();  // 16 extra bytes: two pointer slots
    int a, b;
    // SetWindowLongPtr returns the slot's previous value, 0 for fresh bytes.
    EXPECT_EQ(SetWindowLongPtr(w, 0, (LONG_PTR)&a), 0);
    SetWindowLongPtr(w, 8, (LONG_PTR)&b);
    EXPECT_EQ((int*)GetWindowLongPtr(w, 0), &a);
    EXPECT_EQ((int*)GetWindowLongPtr(w, 8), &b);
    // The word at offset 12 lies inside the second pointer slot (8 to 15), over two bytes of b's
    // address.
    SetWindowWord(w, 12, 0xBEEF);
    EXPECT_EQ(GetWindowWord(w, 12), 0xBEEF);
    // From each index there are fewer than 8 bytes to the end of the 16 (7, 0, none), so the read
    // fails with ERROR_INVALID_INDEX.
    for (int index : {9, 16, 100}) {
        SetLastError(0);
        EXPECT_EQ(GetWindowLongPtr(w, index), 0) << index;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX)) << index;
    }
    // A 4-byte read at 13 would run past byte 15, so it gives 0.
    EXPECT_EQ(GetWindowLong(w, 13), 0);
    // The 4-byte read at 12 joins the word at 12 (low half) with the word at 14 (high half).
    EXPECT_EQ(GetWindowLong(w, 12), LONG(0x0000BEEF | (LONG(GetWindowWord(w, 14)) << 16)));
    // A pointer index through the 32-bit call would cut the pointer.
    EXPECT_EQ(GetWindowLong(w, GWL_WNDPROC), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
}

LRESULT CALLBACK Replacement(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    // Answers WM_USER with 42, so the test can tell it from TestProc, which with no Answers leaves
    // WM_USER to DefWindowProc and gets 0.
    if (msg == WM_USER) return 42;
    return DefWindowProc(hwnd, msg, w, l);
}

TEST_F(Windows, ReplacingTheProcedureTakesEffectAtTheNextMessage)
{
    HWND w = Top();
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    // The swap returns TestProc, and every message after it, sent or posted, reaches Replacement.
    auto old = (WNDPROC)SetWindowLongPtr(w, GWLP_WNDPROC, (LONG_PTR)Replacement);
    EXPECT_EQ(old, TestProc);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 42);
    PostMessage(w, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(DispatchMessage(&m), 42);
    // CallWindowProc with the saved procedure still reaches TestProc.
    EXPECT_EQ(CallWindowProc(old, w, WM_USER, 0, 0), 0);
    EXPECT_EQ(SetWindowLongPtr(w, GWLP_WNDPROC, 0), 0);  // a NULL procedure is refused
    EXPECT_EQ((WNDPROC)GetWindowLongPtr(w, GWLP_WNDPROC), Replacement);
}

// The class procedure that Super passes on to, taken from GetClassInfo before the superclass is
// registered.
WNDPROC baseProc;
LRESULT CALLBACK Super(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NCCREATE) SetWindowLongPtr(hwnd, 16, 0x5151);  // its own bytes after the base's
    // Returns the value Super stored at offset 16 during WM_NCCREATE.
    if (msg == WM_USER + 1) return GetWindowLongPtr(hwnd, 16);
    return CallWindowProc(baseProc, hwnd, msg, w, l);
}

TEST_F(Windows, SuperclassFromGetClassInfo)
{
    TestClass();
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(nullptr, "usertest0", &wc));  // names ignore case
    EXPECT_EQ(wc.lpfnWndProc, TestProc);
    baseProc = wc.lpfnWndProc;
    wc.lpfnWndProc = Super;
    // Eight more extra bytes after the base class's 16, for Super's slot at offset 16.
    wc.cbWndExtra += 8;
    wc.lpszClassName = "SuperTest";
    // As a static, its initialiser runs only the first time the test runs in a process.
    static ATOM atom = RegisterClass(&wc);
    ASSERT_NE(atom, 0);
    // Registering the same name again fails with ERROR_CLASS_ALREADY_EXISTS.
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
    // Created under the upper-case name; the lookup ignores case.
    HWND w = CreateWindowEx(0, "SUPERTEST", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 0x5151);
    char name[32];
    // GetClassName gives the spelling used at registration, 9 characters.
    EXPECT_EQ(GetClassName(w, name, sizeof name), 9);
    EXPECT_STREQ(name, "SuperTest");
    EXPECT_FALSE(UnregisterClass("SuperTest", nullptr));  // a window still uses it
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("SuperTest", nullptr));
}

TEST_F(Windows, StyleChangedInNcCreateIsKept)
{
    Answers() = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Removing WS_SYSMENU during WM_NCCREATE must survive the rest of creation.
        if (m == WM_NCCREATE) SetWindowLong(h, GWL_STYLE, GetWindowLong(h, GWL_STYLE) & ~WS_SYSMENU);
        return std::nullopt;
    };
    HWND w = Top(0, 0, 100, 100, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_SYSMENU, 0);
}

TEST_F(Windows, TextGoesThroughMessages)
{
    HWND w = Top();
    char buf[8];
    // The caption given by the Top helper, 3 characters.
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "Top");
    SetWindowText(w, "A longer caption");
    EXPECT_EQ(GetWindowTextLength(w), 16);
    // An 8-byte buffer holds 7 characters and the terminator, so the caption is cut to "A longe"
    // and 7 is returned.
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "A longe");
}

TEST_F(Windows, SetParentKeepsTheClientRelativePlace)
{
    HWND a = Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
    HWND b = Top(320, 100, 300, 300, WS_POPUP | WS_VISIBLE);
    HWND tile = Child(a, 1, 10, 20, 50, 50);
    // SetParent returns the old parent. The tile keeps its client place (10,20), and b's client
    // origin (320,100) puts it at screen (330,120).
    EXPECT_EQ(SetParent(tile, b), a);
    EXPECT_EQ(GetParent(tile), b);
    RECT r;
    GetWindowRect(tile, &r);
    EXPECT_EQ(r.left, 330);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(SetParent(b, tile), nullptr);  // never under its own descendant
}

// A control's parent, the window it stands in at the top, and that
// window's owner: a child of the desktop is a top-level window of its own.
TEST_F(Windows, AncestorsAreTheParentTheRootAndTheRootsOwner)
{
    HWND owner = Top();
    HWND popup = CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, owner, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(popup);
    HWND pane = Child(popup, 1, 0, 0, 100, 100);
    HWND button = Child(pane, 2, 0, 0, 50, 20);
    // A WS_CHILD window whose parent is the desktop.
    HWND list = CreateWindowEx(0, TestClass(), "", WS_CHILD, 5, 5, 40, 40, GetDesktopWindow(), nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(GetAncestor(button, GA_PARENT), pane);
    EXPECT_EQ(GetAncestor(popup, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetAncestor(button, GA_ROOT), popup);
    EXPECT_EQ(GetAncestor(popup, GA_ROOT), popup);
    EXPECT_EQ(GetAncestor(list, GA_ROOT), list);
    // GA_ROOTOWNER climbs from button to its root, popup, and then on to popup's owner.
    EXPECT_EQ(GetAncestor(button, GA_ROOTOWNER), owner);
    // The desktop has no root.
    EXPECT_EQ(GetAncestor(GetDesktopWindow(), GA_ROOT), nullptr);
}

TEST_F(Windows, ChildOfTheDesktopIsTopLevel)
{
    HWND owner = Top();
    HWND list = CreateWindowEx(0, TestClass(), "", WS_CHILD, 5, 5, 40, 40, GetDesktopWindow(), nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), list);  // new top-level windows go on top
    // owner and list are unrelated top-level windows.
    EXPECT_FALSE(IsChild(owner, list));
    POINT p{0, 0};
    ClientToScreen(list, &p);
    // list's client origin is its own screen position, x 5.
    EXPECT_EQ(p.x, 5);
}

TEST_F(Windows, TopmostStaysAbove)
{
    HWND a = Top();
    // a becomes topmost, and b, created after it, still goes below it.
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND b = Top();
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // Raising b cannot pass a topmost window.
    BringWindowToTop(b);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a);
    // Once a is no longer topmost, raising b puts b first.
    SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BringWindowToTop(b);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), b);
}

// An owned window stays above its owner however the owner is raised, and a
// modal dialog's end (which activates the owner again) leaves the owner's
// other owned windows on top of it.
TEST_F(Windows, OwnedWindowsStayAboveTheirOwner)
{
    HWND owner = Top();
    // screen is owned by owner, and grand by screen: a chain of two owned levels.
    HWND screen = CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner, nullptr,
                                 nullptr, nullptr);
    HWND grand = CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, screen, nullptr,
                                nullptr, nullptr);
    HWND other = Top();
    // other, created last, is on top.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), other);
    BringWindowToTop(owner);
    // Raising owner brings its whole chain above other: grand, screen, owner, then other.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), grand);
    EXPECT_EQ(GetWindow(grand, GW_HWNDNEXT), screen);
    EXPECT_EQ(GetWindow(screen, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    // Activating other and then owner again still leaves grand on top.
    SetActiveWindow(other);
    SetActiveWindow(owner);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), grand);
    // A click on the owned window's place reaches it, not its owner.
    POINT p{10, 10};
    EXPECT_EQ(WindowFromPoint(p), grand);
}

// Whether the update rectangle takes in all of area.
bool Covers(const RECT& update, const RECT& area)
{
    // The test is inclusive on every side, so equal edges count as covered.
    return update.left <= area.left && update.top <= area.top && update.right >= area.right &&
           update.bottom >= area.bottom;
}

// A top-level window that goes away, hidden or destroyed (alone, with its
// owner, or while its owner is hidden), leaves what it covered to be painted
// again: the window beneath and the child control it covered.
TEST_F(Windows, WhatAGoneTopLevelWindowCoveredIsPaintedAgain)
{
    // Four ways for box to go; each case builds its windows afresh and tears them down at the end.
    enum How { kHide, kDestroy, kDestroyOwner, kHideOwnerThenDestroy };
    for (How how : {kHide, kDestroy, kDestroyOwner, kHideOwnerThenDestroy}) {
        SCOPED_TRACE(how);
        // below covers screen (0,0)-(400,300); box at (50,50), 120x100, lies over it and over
        // control at (60,60).
        HWND below = Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
        HWND control = Child(below, 1, 60, 60, 40, 40);
        // owner lies at (300,250)-(400,300), clear of box's area, so only box covers the area
        // checked.
        HWND owner = Top(300, 250, 100, 50, WS_POPUP | WS_VISIBLE);
        HWND box = CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, 50, 50, 120, 100, owner, nullptr,
                                  nullptr, nullptr);
        Drain();
        RECT r;
        // After Drain nothing is waiting to be painted, so any update found later comes from box
        // going away.
        ASSERT_FALSE(GetUpdateRect(below, &r, FALSE));
        ASSERT_FALSE(GetUpdateRect(control, &r, FALSE));
        switch (how) {
            case kHide:
                ShowWindow(box, SW_HIDE);
                break;
            case kDestroy:
                DestroyWindow(box);
                break;
            case kDestroyOwner:
                DestroyWindow(owner);
                break;
            case kHideOwnerThenDestroy:
                ShowWindow(owner, SW_HIDE);
                DestroyWindow(box);
                break;
        }
        ASSERT_TRUE(GetUpdateRect(below, &r, FALSE));
        // below is a frameless window at the screen origin, so box's screen rectangle
        // (50,50)-(170,150) is also its place in below's client area.
        EXPECT_TRUE(Covers(r, RECT{50, 50, 170, 150}));
        EXPECT_TRUE(GetUpdateRect(control, &r, FALSE));
        DestroyWindow(below);
        // box may already be gone with its owner, so each window is checked before it is
        // destroyed.
        if (IsWindow(box)) DestroyWindow(box);
        if (IsWindow(owner)) DestroyWindow(owner);
        Drain();
    }
}

// A window raised takes the windows it owns along above the others: what
// they now show that another window covered is theirs to paint again, and
// that window, gone after, leaves nothing of itself on the screen.
TEST_F(Windows, OwnedWindowsRaisedWithTheirOwnerPaintWhatTheyUncover)
{
    // owner starts hidden while screen, which it owns, is shown; cover lies over screen at
    // (150,100), 150x120.
    HWND owner = Top(0, 0, 400, 300, WS_POPUP);
    HWND screen = CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, 20, 20, 360, 260, owner, nullptr,
                                 nullptr, nullptr);
    HWND control = Child(screen, 1, 100, 100, 60, 40);
    HWND cover = Top(150, 100, 150, 120, WS_POPUP | WS_VISIBLE);
    Drain();
    RECT r;
    ASSERT_FALSE(GetUpdateRect(screen, &r, FALSE));
    ASSERT_FALSE(GetUpdateRect(control, &r, FALSE));
    // Showing owner raises it and takes screen along above cover.
    ShowWindow(owner, SW_SHOW);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), screen);
    // cover's screen rectangle (150,100)-(300,220) minus screen's origin (20,20) gives client
    // (130,80)-(280,200).
    ASSERT_TRUE(GetUpdateRect(screen, &r, FALSE));
    // The covered part, in the screen's client coordinates.
    EXPECT_TRUE(Covers(r, RECT{130, 80, 280, 200}));
    EXPECT_TRUE(GetUpdateRect(control, &r, FALSE));
    // Drain paints what was invalidated, so any update region found after it is new.
    Drain();
    DestroyWindow(cover);
    EXPECT_FALSE(GetUpdateRect(screen, &r, FALSE)) << "nothing of it showed any more";
    DestroyWindow(owner);
}

// A top-level window minimised takes the windows it owns out of sight (its
// own children go with it off the screen), tells its size as minimised and
// is an icon; with no taskbar, a press on the bare desktop restores it,
// its owned windows shown again where they were.
TEST_F(Windows, MinimisingTakesOwnedWindowsAlongAndTheDesktopRestores)
{
    HWND owner = Top(0, 0, 640, 480, WS_POPUP | WS_VISIBLE | WS_MINIMIZEBOX | WS_SYSMENU);
    HWND screen = CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, 20, 20, 600, 440, owner, nullptr,
                                 nullptr, nullptr);
    HWND control = Child(screen, 1, 100, 100, 60, 40);
    Drain();
    Headless::TraceMessages(owner);
    Headless::TraceMessages(screen);
    auto traced = [](HWND h, UINT msg) {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        for (auto& t : Headless::TracedMessages())
            if (t.hwnd == h && t.message == msg) out.emplace_back(t.wParam, t.lParam);
        return out;
    };

    // SC_MINIMIZE sent as a system command: the owner becomes iconic and screen is hidden with
    // SW_PARENTCLOSING.
    SendMessage(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(owner));
    EXPECT_FALSE(IsWindowVisible(screen));
    EXPECT_FALSE(IsWindowVisible(control));
    ASSERT_FALSE(traced(owner, WM_SIZE).empty());
    EXPECT_EQ(traced(owner, WM_SIZE).back().first, WPARAM(SIZE_MINIMIZED));
    EXPECT_EQ(traced(screen, WM_SHOWWINDOW),
              (std::vector<std::pair<WPARAM, LPARAM>>{{FALSE, SW_PARENTCLOSING}}));
    // Nothing answers at the owner's former place but the desktop or no window at all.
    for (POINT p : {POINT{5, 5}, POINT{150, 150}, POINT{320, 240}}) {
        HWND at = WindowFromPoint(p);
        EXPECT_TRUE(at == nullptr || at == GetDesktopWindow()) << p.x << "," << p.y;
    }

    // A click on the bare desktop restores the owner; the loop below pumps until the script is
    // done and nothing waits.
    Headless::Script("click 320 240");
    MSG m;
    while (!Headless::ScriptDone() || PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
        // An empty peek steps the clock, so this loop moves time on until the scripted click runs.
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) continue;
        DispatchMessage(&m);
    }
    EXPECT_FALSE(IsIconic(owner));
    EXPECT_TRUE(IsWindowVisible(screen));
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_EQ(traced(owner, WM_SIZE).back().first, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(traced(screen, WM_SHOWWINDOW).back(), (std::pair<WPARAM, LPARAM>{TRUE, SW_PARENTOPENING}));
    RECT r;
    GetWindowRect(owner, &r);
    // Restored to its old place, 0 to 640.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 640);
    // control at (100,100) inside screen at (20,20) covers screen (120,120)-(180,160), so
    // (130,130) hits it.
    EXPECT_EQ(WindowFromPoint(POINT{130, 130}), control);
    DestroyWindow(owner);
}

TEST_F(Windows, ChildrenKeepCreationOrderFirstOnTop)
{
    HWND p = Top();
    HWND c1 = Child(p, 1, 0, 0, 10, 10), c2 = Child(p, 2, 0, 0, 10, 10);
    // The first child created is first in the z-order, so creation order runs from the top down.
    EXPECT_EQ(GetWindow(p, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
}

TEST_F(Windows, ShowWindowReportsOnlyRealChanges)
{
    HWND w = Top(0, 0, 100, 100, WS_OVERLAPPEDWINDOW);
    Headless::TraceMessages(w);
    // SW_SHOWNA on a hidden window returns FALSE, its previous visibility, and shows it without
    // activating it.
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNA));
    EXPECT_EQ(GetActiveWindow(), nullptr);  // SW_SHOWNA never activates
    // Already visible, so SW_SHOW returns TRUE, and the test expects one WM_SHOWWINDOW in all.
    EXPECT_TRUE(ShowWindow(w, SW_SHOW));
    EXPECT_EQ(Trace(w, {WM_SHOWWINDOW}).size(), 1u);
    HWND child = Child(w, 1, 0, 0, 10, 10);
    SetFocus(child);
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_EQ(GetFocus(), w);  // the focus falls back to its top-level window
}

TEST_F(Windows, EnableWindowSendsEnableAndDropsFocus)
{
    HWND w = Top();
    HWND c = Child(w, 1, 0, 0, 10, 10);
    SetFocus(c);
    Headless::TraceMessages(c);
    // EnableWindow returns whether the window was already disabled: FALSE the first time, TRUE the
    // second.
    EXPECT_FALSE(EnableWindow(c, FALSE));
    EXPECT_TRUE(EnableWindow(c, FALSE));  // already disabled: nothing more
    // The focus leaves before WM_ENABLE, and the second call adds nothing.
    EXPECT_EQ(Trace(c, {WM_ENABLE, WM_KILLFOCUS}), (std::vector<UINT>{WM_KILLFOCUS, WM_ENABLE}));
    EXPECT_EQ(GetFocus(), nullptr);
    // A disabled window cannot take the focus: SetFocus returns nullptr and no window has the
    // focus.
    EXPECT_EQ(SetFocus(c), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

}  // namespace
