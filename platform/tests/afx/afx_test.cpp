/*
 * Exercises the MFC-style layer running on the headless platform: the application object's start
 * and end, message maps searched from the most derived class to its base, windows created over a
 * foreign class or deleted inside their own handlers, attaching and detaching handles, owner-drawn
 * menus, the main window's close ending the loop, and the string and drawing-object wrappers. Each
 * test builds its windows under a frame made by the fixture's Frame. It drives them by
 * SendMessage, PostMessage or a headless script, then checks what the handlers recorded. The calls
 * vector is shared by TestApp and the tests, and SetUp clears it so each test sees only its own
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxwin.h"
#include "plat/headless.h"

namespace {

// Log written by TestApp's overrides and compared in order by ApplicationStartsAndEnds.
std::vector<std::string> calls;

// Each lifecycle step records itself. Run calls ExitInstance itself and returns 5, while
// ExitInstance returns 9, so the exit code shows whether Run was reached.
class TestApp : public CWinApp {
   public:
    BOOL InitInstance() override
    {
        // m_lpCmdLine holds the arguments after the program name: argv of a name, "-D", "data" and
        // "x" is expected to log "init -D data x".
        calls.push_back("init " + std::string(m_lpCmdLine));
        // Returning false makes AfxWinMain skip Run, so the test expects only init and exit and
        // the code 9.
        return initOk;
    }
    int Run() override
    {
        calls.push_back("run");
        ExitInstance();
        return 5;
    }
    int ExitInstance() override
    {
        calls.push_back("exit");
        return 9;
    }
    // Set by the test before AfxWinMain to choose between the two paths.
    bool initOk = true;
};

// A base panel and a derived one: the derived map is searched first.
class BasePanel : public CWnd {
   public:
    // Counted by OnTimer, which a Panel reaches only through BasePanel's ON_WM_TIMER entry.
    int timers = 0;
    std::vector<std::string> seen;
    void OnTimer(UINT_PTR) override { ++timers; }
    void OnBaseCommand() { seen.push_back("base command"); }

   protected:
    DECLARE_MESSAGE_MAP()
};
// Panel's map names BasePanel as its base, so WM_TIMER and command 700, which Panel does not map,
// are looked up here next.
BEGIN_MESSAGE_MAP(BasePanel, CWnd)
ON_WM_TIMER()
ON_COMMAND(700, OnBaseCommand)
END_MESSAGE_MAP()

class Panel : public BasePanel {
   public:
    std::vector<UINT> colours;
    // A stock brush returned for every WM_CTLCOLOR message, so the test can compare the handle the
    // sender gets back.
    HBRUSH brush = (HBRUSH)GetStockObject(BLACK_BRUSH);
    int OnCreate(LPCREATESTRUCT cs) override
    {
        // Recorded before chaining, so the test sees that Create itself delivered WM_CREATE to
        // this override.
        seen.push_back("create");
        return CWnd::OnCreate(cs);
    }
    // One override answers all seven WM_CTLCOLOR messages. The kinds collected are expected to run
    // from 0 to 6 as the messages go from WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override
    {
        EXPECT_TRUE(dc);
        EXPECT_TRUE(wnd);
        colours.push_back(kind);
        return brush;
    }
    // Reached through ON_MESSAGE(WM_USER + 5). The test expects wParam and lParam to arrive
    // unchanged and the return value of 55 to come back from SendMessage.
    LRESULT OnPrivate(WPARAM w, LPARAM l)
    {
        seen.push_back("private " + std::to_string(w) + " " + std::to_string(l));
        return 55;
    }
    void OnGo() { seen.push_back("go"); }
    void OnPick() { seen.push_back("pick"); }

   protected:
    DECLARE_MESSAGE_MAP()
};
// Notification entries match both the control ID and the code in wParam's high word, so
// CBN_DROPDOWN from control 11 matches nothing.
BEGIN_MESSAGE_MAP(Panel, BasePanel)
ON_WM_CREATE()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_USER + 5, OnPrivate)
ON_BN_CLICKED(10, OnGo)
ON_CBN_SELCHANGE(11, OnPick)
END_MESSAGE_MAP()

class Afx : public ::testing::Test {
   protected:
    void SetUp() override { calls.clear(); }
    // A visible 640 by 480 popup frame on the heap; each test destroys its window and deletes it
    // at the end.
    CFrameWnd* Frame()
    {
        auto* f = new CFrameWnd;
        EXPECT_TRUE(f->Create(nullptr, "Control Room", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480)));
        return f;
    }
};

TEST_F(Afx, MessagesFollowTheMapsMostDerivedFirst)
{
    CFrameWnd* frame = Frame();
    Panel p;
    ASSERT_TRUE(p.Create(nullptr, "", WS_VISIBLE, CRect(480, 0, 640, 149), frame, 500));
    EXPECT_EQ(p.seen, std::vector<std::string>{"create"});
    // FromHandle on a window made through CWnd must return that same object, not a temporary
    // wrapper.
    EXPECT_EQ(CWnd::FromHandle(p.m_hWnd), &p);
    EXPECT_EQ(::GetDlgCtrlID(p.m_hWnd), 500);

    // A child with ID 11 whose handle goes in lParam as the sending control.
    HWND combo =
        CreateWindowEx(0, "Button", "", WS_CHILD, 0, 0, 10, 10, p.m_hWnd, (HMENU)11, nullptr, nullptr);
    struct Case {
        WPARAM w;
        LPARAM l;
        const char* expect;
    };
    // Two control notifications handled by Panel's own map, and command 700 with codes 1 and 0,
    // which only BasePanel's map handles.
    const Case cases[] = {
        {MAKEWPARAM(10, BN_CLICKED), (LPARAM)combo, "go"},
        {MAKEWPARAM(11, CBN_SELCHANGE), (LPARAM)combo, "pick"},
        {MAKEWPARAM(700, 1), 0, "base command"},  // an accelerator reaches the base map's ON_COMMAND
        {MAKEWPARAM(700, 0), 0, "base command"},
    };
    for (const Case& c : cases) {
        p.seen.clear();
        // A handled WM_COMMAND returns 1; the next check shows that exactly one handler ran.
        EXPECT_EQ(p.SendMessage(WM_COMMAND, c.w, c.l), 1);
        EXPECT_EQ(p.seen, std::vector<std::string>{c.expect});
    }
    p.seen.clear();
    EXPECT_EQ(p.SendMessage(WM_COMMAND, MAKEWPARAM(11, CBN_DROPDOWN), (LPARAM)combo),
              0);  // no entry: default
    EXPECT_TRUE(p.seen.empty());

    EXPECT_EQ(p.SendMessage(WM_USER + 5, 3, 4), 55);
    EXPECT_EQ(p.seen.back(), "private 3 4");
    p.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(p.timers, 1);

    HDC dc = GetDC(p.m_hWnd);
    // Each of the seven messages must return the panel's brush and log its kind, which gives the
    // list 0 to 6 checked below.
    for (UINT m = WM_CTLCOLORMSGBOX; m <= WM_CTLCOLORSTATIC; ++m)
        EXPECT_EQ((HBRUSH)p.SendMessage(m, (WPARAM)dc, (LPARAM)combo), p.brush);
    ReleaseDC(p.m_hWnd, dc);
    EXPECT_EQ(p.colours, (std::vector<UINT>{0, 1, 2, 3, 4, 5, 6}));
    // p is on the stack, so it is destroyed but not deleted. The frame, its parent, goes last.
    p.DestroyWindow();
    EXPECT_EQ(p.m_hWnd, nullptr);  // cleared at WM_NCDESTROY
    frame->DestroyWindow();
    delete frame;
}

// A panel that replaces itself from its own command handler.
class SelfDeleting : public CWnd {
   public:
    // Static counters outlive the object that deletes itself, so the test can read them
    // afterwards.
    static int destroyed;
    static int postNcDestroy;
    ~SelfDeleting() override { ++destroyed; }
    // Command 601 destroys the window, then deletes the object inside its own handler. Nothing
    // after the delete touches a member.
    BOOL OnCommand(WPARAM w, LPARAM l) override
    {
        if (LOWORD(w) == 601) {
            DestroyWindow();
            delete this;
            return TRUE;
        }
        return CWnd::OnCommand(w, l);
    }
    // Only counts, since OnCommand deletes the object itself.
    void PostNcDestroy() override { ++postNcDestroy; }
};
int SelfDeleting::destroyed = 0;
int SelfDeleting::postNcDestroy = 0;

TEST_F(Afx, WindowDeletedInsideItsOwnCommandHandler)
{
    CFrameWnd* frame = Frame();
    auto* p = new SelfDeleting;
    ASSERT_TRUE(p->Create(nullptr, "", WS_VISIBLE | WS_BORDER, CRect(480, 0, 640, 149), frame, 500));
    HWND h = p->m_hWnd;
    ::SendMessage(h, WM_COMMAND, 601, 0);  // sent
    EXPECT_EQ(SelfDeleting::destroyed, 1);
    EXPECT_EQ(SelfDeleting::postNcDestroy, 1);
    EXPECT_FALSE(IsWindow(h));
    // After self-deletion the old handle must map to no object.
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);

    // The same case again through the posted queue; ID 501 keeps it apart from the first panel.
    auto* q = new SelfDeleting;
    ASSERT_TRUE(q->Create(nullptr, "", WS_VISIBLE, CRect(480, 0, 640, 149), frame, 501));
    HWND hq = q->m_hWnd;
    ::PostMessage(hq, WM_COMMAND, 601, 0);  // dispatched from the queue
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    // destroyed reaches 2 only if the queued dispatch reached the handler.
    EXPECT_EQ(SelfDeleting::destroyed, 2);
    EXPECT_FALSE(IsWindow(hq));
    frame->DestroyWindow();
    delete frame;
}

// Messages ForeignProc saw, in order; cleared before the host is created.
std::vector<std::string> foreign;

// Procedure of a class registered outside the CWnd layer. It records the creation messages and
// answers WM_USER + 1 with 77, so the test can tell that default handling reaches it.
LRESULT CALLBACK ForeignProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NCCREATE) foreign.push_back("nccreate");
    if (msg == WM_CREATE) foreign.push_back("create");
    if (msg == WM_USER + 1) return 77;
    return DefWindowProc(hwnd, msg, w, l);
}

// Maps only WM_CREATE; everything else falls to default handling, which the test expects to reach
// ForeignProc.
class Host : public CWnd {
   public:
    std::vector<std::string> seen;
    int OnCreate(LPCREATESTRUCT cs) override
    {
        seen.push_back("create");
        return CWnd::OnCreate(cs);
    }

   protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Host, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(Afx, ForeignClassIsTakenOverAtCreationAndDefaultReachesItsProcedure)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = ForeignProc;
    wc.lpszClassName = "AFX_FOREIGN_CLASS";
    // Static, so the class is registered only once even if the body runs again.
    static bool registered = RegisterClass(&wc) != 0;
    ASSERT_TRUE(registered);
    foreign.clear();
    CFrameWnd* frame = Frame();
    Host host;
    ASSERT_TRUE(host.Create("AFX_FOREIGN_CLASS", "", WS_VISIBLE, CRect(0, 0, 480, 336), frame, 100));
    EXPECT_EQ(host.seen, std::vector<std::string>{"create"});
    // Both creation messages reached the foreign procedure as well as Host's OnCreate.
    EXPECT_EQ(foreign, (std::vector<std::string>{"nccreate", "create"}));
    EXPECT_EQ(host.SendMessage(WM_USER + 1), 77);
    // Afterwards the window's procedure is AfxWndProc, and ForeignProc is reached only through
    // default handling.
    EXPECT_EQ((WNDPROC)GetWindowLongPtr(host.m_hWnd, GWLP_WNDPROC), AfxWndProc);
    host.DestroyWindow();
    frame->DestroyWindow();
    delete frame;
}

TEST_F(Afx, AttachAndDetach)
{
    // Windows made directly through the platform, with no CWnd behind them.
    HWND a = CreateWindowEx(0, "Button", "a", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowEx(0, "Button", "b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    WNDPROC before = (WNDPROC)GetWindowLongPtr(a, GWLP_WNDPROC);
    CWnd first, second;
    ASSERT_TRUE(first.Attach(a));
    EXPECT_EQ((WNDPROC)GetWindowLongPtr(a, GWLP_WNDPROC), before);  // mapped, not subclassed
    EXPECT_EQ(CWnd::FromHandle(a), &first);
#ifdef NDEBUG
    // A handle maps to one object and an object holds one handle. Release builds expect the second
    // Attach to fail, debug builds expect it to abort.
    EXPECT_FALSE(second.Attach(a));
    EXPECT_FALSE(first.Attach(b));
#else
    EXPECT_DEATH(second.Attach(a), "");
    EXPECT_DEATH(first.Attach(b), "");
#endif
    // Detach returns the handle and leaves the window alive but unmapped, so another object can
    // then attach it.
    EXPECT_EQ(first.Detach(), a);
    EXPECT_TRUE(IsWindow(a));
    EXPECT_EQ(CWnd::FromHandlePermanent(a), nullptr);
    EXPECT_TRUE(second.Attach(a));
    EXPECT_EQ(second.Detach(), a);
    DestroyWindow(a);
    DestroyWindow(b);
}

// Owner-drawn items carry their name as item data. MeasureItem records it and gives every item a
// size of 110 by 20.
class PanelMenu : public CMenu {
   public:
    std::vector<std::string> measured, drawn;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        measured.push_back(reinterpret_cast<const char*>(mis->itemData));
        mis->itemWidth = 110;
        mis->itemHeight = 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        drawn.push_back(reinterpret_cast<const char*>(dis->itemData));
    }
};

TEST_F(Afx, OwnerDrawnMenuItemsReachTheirMenu)
{
    CFrameWnd* frame = Frame();
    CWnd panel;
    ASSERT_TRUE(panel.Create(nullptr, "", WS_VISIBLE, CRect(480, 0, 640, 149), frame, 500));
    PanelMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Static storage keeps the names alive while the menu holds pointers to them.
    static const char* names[] = {"RADAR", "VCR", "QUICK CAMERA"};
    for (int i = 0; i < 3; ++i) menu.AppendMenu(MF_OWNERDRAW, UINT_PTR(600 + i), names[i]);
    EXPECT_EQ(menu.GetMenuItemCount(), 3u);
    // A menu created through CMenu maps its handle back to the same object.
    EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
    // Escape is queued with a delay so the modal TrackPopupMenu returns after the items have been
    // measured and drawn.
    ASSERT_TRUE(Headless::Script("after 20 key ESCAPE"));
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, 500, 50, &panel);
    EXPECT_EQ(menu.measured, (std::vector<std::string>{"RADAR", "VCR", "QUICK CAMERA"}));
    EXPECT_EQ(menu.drawn, (std::vector<std::string>{"RADAR", "VCR", "QUICK CAMERA"}));
    panel.DestroyWindow();
    frame->DestroyWindow();
    delete frame;
}

TEST_F(Afx, ApplicationStartsAndEnds)
{
    struct Case {
        bool initOk;
        int code;
        std::vector<std::string> calls;
    };
    // If init succeeds, the result is Run's 5. If it fails, Run is skipped and the result is
    // ExitInstance's 9.
    const Case cases[] = {
        {true, 5, {"init -D data x", "run", "exit"}},
        {false, 9, {"init -D data x", "exit"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        TestApp app;
        app.initOk = c.initOk;
        // Writable arrays because argv is char*; the first entry is the program name and is left
        // out of m_lpCmdLine.
        char a0[] = "redavira", a1[] = "-D", a2[] = "data", a3[] = "x";
        char* argv[] = {a0, a1, a2, a3};
        // Constructing the application object is enough for AfxGetApp to return it, before
        // AfxWinMain runs.
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxWinMain(4, argv), c.code);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandle(nullptr));
    }
    // Once the last TestApp has gone out of scope, AfxGetApp returns null again.
    EXPECT_EQ(AfxGetApp(), nullptr);
}

// Closing the application's main window ends the loop; another window's
// close does not, nor does the main window's once it is no longer that.
TEST_F(Afx, ClosingTheMainWindowEndsTheApplicationLoop)
{
    TestApp app;
    CFrameWnd* other = Frame();
    CFrameWnd* main = Frame();
    app.m_pMainWnd = main;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    other->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    // Closing a frame that is not m_pMainWnd posts no WM_QUIT.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(app.m_pMainWnd, main);
    main->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    // The close destroyed the main frame, cleared m_pMainWnd and posted WM_QUIT with exit code 0;
    // both frame objects are still deleted by hand.
    EXPECT_EQ(main->m_hWnd, nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    delete other;
    delete main;
}

TEST_F(Afx, StringsAndDrawingObjects)
{
    CString s;
    // %02d pads to two digits, so 7 and 5 become 07 and 05, giving "07:05 Q1" of 8 characters.
    s.Format("%02d:%02d %s", 7, 5, "Q1");
    EXPECT_STREQ((const char*)s, "07:05 Q1");
    EXPECT_EQ(s.GetLength(), 8);
    CStringArray names;
    // SetSize creates empty strings, so slot 9, never set, reads as "".
    names.SetSize(10);
    names.SetAt(8, "SET BALL");
    EXPECT_STREQ(names.GetAt(8), "SET BALL");
    EXPECT_STREQ(names.GetAt(9), "");

    // Objects delete what they made; wrappers of other handles delete nothing.
    HBRUSH stockless = CreateSolidBrush(RGB(1, 2, 3));
    {
        CBrush own(RGB(0, 255, 0));
        EXPECT_TRUE(own.m_hObject);
        // FromHandle wraps a brush this object did not make. AfxFreeTemporaries drops the wrapper,
        // and the check after the block shows the brush still exists.
        CBrush* wrapped = CBrush::FromHandle(stockless);
        EXPECT_EQ(wrapped->m_hObject, stockless);
        AfxFreeTemporaries();
    }
    EXPECT_EQ(GetObjectType(stockless), DWORD(OBJ_BRUSH));
    DeleteObject(stockless);
    CRgn a, b, c;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 20, 20);
    c.CreateRectRgn(0, 0, 0, 0);
    // RGN_AND of 0..10 and 5..20 leaves the square from 5 to 10, so (6,6) is inside and (2,2) is
    // not.
    c.CombineRgn(&a, &b, RGN_AND);
    EXPECT_TRUE(c.PtInRegion(6, 6));
    EXPECT_FALSE(c.PtInRegion(2, 2));
    // Width 110 - 10 = 100 and height 70 - 20 = 50; the top-left corner counts as inside.
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
}

}  // namespace
