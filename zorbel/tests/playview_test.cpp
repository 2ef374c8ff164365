// The play view drawn headless in a parent window under the master palette:
// the plain field, every drawn command code, the title, selection, clicks,
// the class's use count, bad plays, and plays of the generated playbooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "datagen.h"
#include "palette.h"
#include "pbk_fixture.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "plat/windows.h"
#include "zorbel.h"

namespace datagen {
bool WritePlaybooks(const std::string& dir);
// The generator's step table is the data generator's own; here the step is
// called directly.
StepRegistration::StepRegistration(const char*, StepFn) {}
}  // namespace datagen

namespace {

constexpr int kViewWidth = 174, kViewHeight = 134;

// ---- Plays built in the test -------------------------------------------------

struct Player {
    int position, x, y;
    std::vector<PLAYER_COMMAND_TAG> commands;
};

PLAYER_COMMAND_TAG Cmd(int code, int d1 = 0, int d2 = 0, int d3 = 0, int d4 = 0)
{
    return PLAYER_COMMAND_TAG{int16_t(code), 0, int16_t(d1), int16_t(d2), int16_t(d3), int16_t(d4)};
}

// A play block in global memory, as RetrievePlay gives one.
t_playdef* NewPlay(const char* name, const std::vector<Player>& players)
{
    std::vector<BYTE> body;
    for (const Player& p : players) {
        PLAYER_CONTROL_TAG pc{int16_t(p.position), 1, int16_t(p.x), int16_t(p.y), int16_t(p.commands.size())};
        const auto* b = reinterpret_cast<const BYTE*>(&pc);
        body.insert(body.end(), b, b + sizeof pc);
        for (const PLAYER_COMMAND_TAG& c : p.commands) {
            const auto* cb = reinterpret_cast<const BYTE*>(&c);
            body.insert(body.end(), cb, cb + sizeof c);
        }
    }
    auto* play = static_cast<t_playdef*>(GlobalLock(GlobalAlloc(GHND, sizeof(t_playdef) + body.size())));
    play->nStructSize = sizeof(t_playdef);
    play->nPlaySize = int16_t(body.size());
    std::snprintf(play->szPlayName, sizeof play->szPlayName, "%s", name);
    if (!body.empty()) std::memcpy(reinterpret_cast<BYTE*>(play + 1), body.data(), body.size());
    return play;
}

void FreePlay(t_playdef* play)
{
    HGLOBAL h = GlobalHandle(play);
    GlobalUnlock(h);
    GlobalFree(h);
}

// ---- The parent window ---------------------------------------------------------

std::vector<std::pair<WPARAM, LPARAM>> commands;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) commands.emplace_back(wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The screen index at a diagram point of the view (x right, y up from
// the line of scrimmage's origin).
BYTE At(HWND view, int x, int y)
{
    RECT r;
    GetWindowRect(view, &r);
    return Headless::ScreenIndex(r.left + 87 + x, r.top + 72 - y);
}
// The view's pixels, top row first.
std::vector<BYTE> Pixels(HWND view, int top = 0, int bottom = kViewHeight)
{
    RECT r;
    GetWindowRect(view, &r);
    std::vector<BYTE> out;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < kViewWidth; ++x) out.push_back(Headless::ScreenIndex(r.left + x, r.top + y));
    return out;
}

class PlayViewTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        std::vector<BYTE> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
        auto* log = reinterpret_cast<LOGPALETTE*>(buf.data());
        log->palVersion = 0x300;
        log->palNumEntries = 256;
        const auto& master = genlib::MasterPalette();
        for (int i = 0; i < 256; ++i) log->palPalEntry[i] = {master[i].r, master[i].g, master[i].b, 0};
        palette_ = CreatePalette(log);
        HDC screen = GetDC(nullptr);
        SelectPalette(screen, palette_, FALSE);
        RealizePalette(screen);
        SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        ReleaseDC(nullptr, screen);

        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = ParentProc;
            wc.hbrBackground = CreateSolidBrush(RGB(46, 46, 46));
            wc.lpszClassName = "PlayViewParent";
            registered = RegisterClass(&wc) != 0;
        }
        commands.clear();
        ASSERT_TRUE(InitPlayView(nullptr));
        parent_ = CreateWindowEx(0, "PlayViewParent", "Plays", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                 640, 480, nullptr, nullptr, nullptr, nullptr);
        Drain();
    }
    void TearDown() override
    {
        DestroyWindow(parent_);
        TerminatePlayView();
        DeleteObject(palette_);
    }

    HWND View(int id, int x = 20, int y = 30)
    {
        return CreateWindowEx(0, PLAYVIEW_CLASS, "", WS_CHILD | WS_VISIBLE, x, y, kViewWidth, kViewHeight,
                              parent_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    static void Drain()
    {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // Shows a play in the view and lets it paint; the caller's block is freed
    // at once, as the game does.
    static void Show(HWND view, int side, t_playdef* play)
    {
        SendMessage(view, PVM_SETPLAY, side, reinterpret_cast<LPARAM>(play));
        FreePlay(play);
        Drain();
    }
    BYTE Index(COLORREF rgb) const { return BYTE(GetNearestPaletteIndex(palette_, rgb)); }
    HPALETTE palette_ = nullptr;
    HWND parent_ = nullptr;
};

struct Expect {
    int x, y;
    COLORREF colour;  // kField: the plain field
};
constexpr COLORREF kField = RGB(0, 35, 0), kYellow = RGB(255, 255, 0), kWhite = RGB(255, 255, 255),
                   kGrey = RGB(192, 192, 192), kPass = RGB(0, 255, 192), kKick = RGB(128, 0, 255),
                   kZone = RGB(250, 0, 0), kSelected = RGB(63, 51, 127);

TEST_F(PlayViewTest, WithoutAPlayShowsOnlyTheField)
{
    HWND fresh = View(1, 20, 30);
    HWND cleared = View(2, 220, 30);
    Show(cleared, 0, NewPlay("Dive", {{0, 0, -6, {Cmd(0, 0, 60)}}}));
    const std::vector<BYTE> shown = Pixels(cleared);
    ASSERT_GT(std::count(shown.begin(), shown.end(), Index(kYellow)), 0);
    SendMessage(cleared, PVM_CLEAR, 0, 0);
    Drain();
    EXPECT_EQ(SendMessage(cleared, PVM_GETSTATE, 0, 0), PVS_CLEARED);
    EXPECT_EQ(Index(kField), 31);
    for (HWND view : {fresh, cleared}) {
        const std::vector<BYTE> pixels = Pixels(view);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 31), long(pixels.size()))
            << (view == fresh ? "fresh" : "cleared");
    }
}

TEST_F(PlayViewTest, CopiesLastUntilReplacedClearedOrDestroyed)
{
    HWND view = View(1);
    const size_t before = Headless::LiveBlocks().size();
    const struct {
        const char* step;
        size_t held;  // the body and the title
    } steps[] = {{"first play", 2}, {"second play", 2}, {"clear", 0}, {"third play", 2}, {"destroy", 0}};
    for (const auto& s : steps) {
        const std::string step = s.step;
        if (step == "clear")
            SendMessage(view, PVM_CLEAR, 0, 0);
        else if (step == "destroy")
            DestroyWindow(view);
        else
            Show(view, 0, NewPlay(s.step, {{0, 0, -6, {}}}));
        Drain();
        EXPECT_EQ(Headless::LiveBlocks().size(), before + s.held) << s.step;
    }
}

TEST_F(PlayViewTest, DrawsEveryCommandCodeAsDefined)
{
    // Each group of checks shows one drawing and where the player is after it.
    const std::vector<Player> offence = {
        {0, 0, -6, {}},                                             // centre: a square at (0, -1)
        {7, -300, -12, {Cmd(1, -300, 240), Cmd(10, -120, 240)}},    // route up, then on from its end
        {4, 0, -60, {Cmd(17, 360, -60), Cmd(2, 0, -180)}},          // a pass does not move the passer
        {8, -120, -120, {Cmd(37, -120, 300), Cmd(0, -300, -120)}},  // nor does a kick
        {5, 300, -120, {Cmd(11, 300, 300), Cmd(36, 420, -120)}},    // other codes draw nothing
        {1, 60, 360, {}},
        {1, 120, 360, {}},
        {2, 180, 360, {}},
        {2, 240, 360, {}},
        {3, 300, 360, {}},
        {6, 360, 360, {}},
    };
    const Expect offenceChecks[] = {
        {-3, -1, kWhite},   {0, -3, kGrey},                         // the centre's square
        {-50, 20, kYellow}, {-35, 40, kYellow},                     // moves, the second from the first's end
        {40, -10, kPass},   {0, -20, kYellow},                      // pass, then a move from the passer
        {-20, 30, kKick},   {-35, -20, kYellow},                    // kick, then a move from the kicker
        {50, 20, kField},   {60, -20, kKick},                       // nothing for code 11
        {-87, 30, kYellow}, {85, 30, kYellow},   {86, 30, kField},  // border left and right
        {10, 72, kYellow},  {10, -61, kYellow},                     // border top and bottom
        {70, 0, kWhite},    {70, -6, kField},                       // the line of scrimmage
    };
    const std::vector<Player> defence = {
        {10, 0, 60, {Cmd(28, 0, 240), Cmd(0, 120, 240)}},                    // rush drawn 6 lower, then on
        {12, -300, 120, {Cmd(33, -480, 180, -360, 300), Cmd(29, -300, 0)}},  // a zone leaves the man in place
        {13, 300, 60, {Cmd(17, 480, 60), Cmd(34, 300, 400), Cmd(31, 300, 300)}},
        {10, -180, -180, {}},
        {10, -120, -180, {}},
        {11, -60, -180, {}},
        {11, 60, -180, {}},
        {12, 120, -180, {}},
        {12, 180, -180, {}},
        {14, 240, -180, {}},
        {14, 300, -180, {}},
    };
    const Expect defenceChecks[] = {
        {0, 20, kYellow},   {0, 37, kField},  {10, 34, kYellow},  // rush, then a move from its point
        {-70, 50, kZone},   {-70, 31, kZone}, {-70, 40, kField},  // the zone's outline, hollow
        {-50, 5, kYellow},                                        // contain from the man, not the zone
        {70, 4, kField},    {70, 10, kField}, {50, 25, kYellow},  // no pass on defence; stunt
        {70, -6, kWhite},   {70, 0, kField},                      // the defence's line
        {-87, 30, kYellow}, {-3, 7, kWhite},
    };
    const struct {
        int side;
        const std::vector<Player>& players;
        const Expect* checks;
        size_t count;
    } cases[] = {
        {0, offence, offenceChecks, std::size(offenceChecks)},
        {1, defence, defenceChecks, std::size(defenceChecks)},
    };
    for (const auto& c : cases) {
        HWND view = View(7);
        Show(view, c.side, NewPlay("Test", c.players));
        for (size_t i = 0; i < c.count; ++i) {
            const Expect& e = c.checks[i];
            EXPECT_EQ(At(view, e.x, e.y), Index(e.colour))
                << "side " << c.side << " at " << e.x << "," << e.y;
        }
        DestroyWindow(view);
    }
}

// The view inside its border.
std::vector<BYTE> Inside(HWND view)
{
    std::vector<BYTE> rows = Pixels(view, 1, kViewHeight - 1), out;
    for (size_t i = 0; i < rows.size(); ++i)
        if (int x = int(i % kViewWidth); x > 0 && x < 172) out.push_back(rows[i]);
    return out;
}

// The title's rows, from the top of the area it is drawn in to the bottom.
std::vector<BYTE> TitleRows(HWND view)
{
    return Pixels(view, 72, kViewHeight - 1);
}

TEST_F(PlayViewTest, TitleIsShortenedToFit)
{
    // 170 units hold 28 characters of the titles' face: a playbook's names
    // show whole, and names of one formation that differ only at their end
    // show different titles (in an 8-pixel face both read "Goal Line D Goal
    // ..."). A longer name loses its last six characters to "...", then two
    // more a pass until it fits.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Shotgun Post Dig Left", "Shotgun Post Dig Left"},
        {"I-Form Off Tackle Left", "I-Form Off Tackle Left"},
        {"Goal Line D Goal Line Blitz", "Goal Line D Goal Line Blitz"},
        {"Wishbone Triple Option Right", "Wishbone Triple Option Right"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabc", "ABCDEFGHIJKLMNOPQRSTUVW..."},
        {"Shotgun Four Wide Slot Corner Left", "Shotgun Four Wide Slot C..."},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn", "ABCDEFGHIJKLMNOPQRSTUVWX..."},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+", "ABCDEFGHIJKLMNOPQRSTUVWXY..."},
    };
    for (const auto& c : cases) {
        HWND named = View(1, 20, 30);
        HWND expected = View(2, 220, 30);
        Show(named, 0, NewPlay(c.name, {}));
        Show(expected, 0, NewPlay(c.shown, {}));
        const std::vector<BYTE> title = TitleRows(named);
        EXPECT_GT(std::count(title.begin(), title.end(), Index(kZone)), 20) << c.name;
        EXPECT_EQ(title, TitleRows(expected)) << c.name;
        DestroyWindow(named);
        DestroyWindow(expected);
    }
    const char* const pairs[][2] = {{"Goal Line D Goal Line Man", "Goal Line D Goal Line Blitz"},
                                    {"I-Form Off Tackle Left", "I-Form Off Tackle Right"}};
    for (const auto& pair : pairs) {
        HWND one = View(1, 20, 30), other = View(2, 220, 30);
        Show(one, 0, NewPlay(pair[0], {}));
        Show(other, 0, NewPlay(pair[1], {}));
        EXPECT_NE(TitleRows(one), TitleRows(other)) << pair[0];
        DestroyWindow(one);
        DestroyWindow(other);
    }
}

TEST_F(PlayViewTest, ShowTitleActsAtTheNextRepaint)
{
    HWND view = View(1);
    Show(view, 0, NewPlay("Pro Set Sweep Left", {}));
    auto red = [&] {
        const std::vector<BYTE> title = TitleRows(view);
        return std::count(title.begin(), title.end(), Index(kZone));
    };
    ASSERT_GT(red(), 20);
    SendMessage(view, PVM_SHOWTITLE, 0, 0);
    Drain();
    EXPECT_GT(red(), 20);
    SendMessage(view, PVM_REPAINT, 0, 0);
    Drain();
    EXPECT_EQ(red(), 0);
}

TEST_F(PlayViewTest, SelectedStateFillsTheFieldAndRepaintsOnlyOnChange)
{
    HWND view = View(1);
    Show(view, 1, NewPlay("Empty", {}));
    EXPECT_EQ(SendMessage(view, PVM_GETSTATE, 0, 0), 1);
    SendMessage(view, PVM_SETSTATE, PVS_SELECTED, 0);
    Drain();
    EXPECT_EQ(SendMessage(view, PVM_GETSTATE, 0, 0), PVS_SELECTED);
    EXPECT_EQ(Index(kSelected), 30);
    EXPECT_EQ(At(view, 10, 71), 31);  // above the selection's top edge
    EXPECT_EQ(At(view, 10, 69), 30);
    EXPECT_EQ(At(view, -86, -60), 30);
    EXPECT_EQ(At(view, 86, -60), 30);

    // The same state again draws nothing: paint over the view and look.
    HDC dc = GetDC(nullptr);
    RECT r{20, 30, 20 + kViewWidth, 30 + kViewHeight};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(nullptr, dc);
    SendMessage(view, PVM_SETSTATE, PVS_SELECTED, 0);
    Drain();
    EXPECT_EQ(At(view, 10, 69), 0);
    SendMessage(view, PVM_SETSTATE, 0, 0);
    Drain();
    EXPECT_EQ(At(view, 10, 69), 31);
}

// The contrast of two colours as the screen shows them: the ratio of their
// relative luminances, each plus 0.05 (1 alike, 21 black on white).
double Contrast(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    auto luminance = [](const PALETTEENTRY& c) {
        auto linear = [](BYTE v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.peRed) + 0.7152 * linear(c.peGreen) + 0.0722 * linear(c.peBlue);
    };
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// A play's name reads on its field, marked or not: every letter pixel of
// the title stands out from the field behind it by 4 : 1 at least, and by
// 7 : 1 on a marked play's purple (its red read 2.5 : 1 there). Unmarked,
// the name keeps its red.
TEST_F(PlayViewTest, TheNameReadsOnTheFieldMarkedOrNot)
{
    HWND view = View(1);
    Show(view, 0, NewPlay("I-Form Dive Left", {}));
    const std::vector<PALETTEENTRY> screen = Headless::HardwarePalette();
    const struct {
        LONG state;
        COLORREF field;
        double least;
    } cases[] = {{0, kField, 4.0}, {PVS_SELECTED, kSelected, 7.0}, {0, kField, 4.0}};
    for (const auto& c : cases) {
        SendMessage(view, PVM_SETSTATE, WPARAM(c.state), 0);
        Drain();
        const BYTE field = Index(c.field);
        int letters = 0;
        double worst = 21;
        for (BYTE b : TitleRows(view)) {
            if (b == field) continue;
            ++letters;
            worst = std::min(worst, Contrast(screen[b], screen[field]));
        }
        EXPECT_GT(letters, 40) << c.state;
        EXPECT_GE(worst, c.least) << c.state;
        const std::vector<BYTE> title = TitleRows(view);
        EXPECT_EQ(std::count(title.begin(), title.end(), Index(kZone)) > 20, c.state == 0) << c.state;
    }
}

TEST_F(PlayViewTest, ClickAndDoubleClickNotifyTheParent)
{
    const struct {
        const char* script;
        std::vector<WORD> codes;
    } cases[] = {
        {"click 107 97", {PVN_CLICKED}},
        {"click 107 97 double", {PVN_CLICKED, PVN_DOUBLECLICKED}},
    };
    for (const auto& c : cases) {
        HWND view = View(42);
        Drain();
        commands.clear();
        Headless::Script(c.script);
        Drain();
        std::vector<WORD> codes;
        for (const auto& [wParam, lParam] : commands) {
            EXPECT_EQ(LOWORD(wParam), 42);
            EXPECT_EQ(reinterpret_cast<HWND>(lParam), view);
            codes.push_back(HIWORD(wParam));
        }
        EXPECT_EQ(codes, c.codes) << c.script;
        DestroyWindow(view);
        Headless::Advance(1000);
    }
}

TEST_F(PlayViewTest, BadPlaysAreRefusedOrDrawnWithinTheirBody)
{
    HWND view = View(1);
    Show(view, 0, NewPlay("Kept", {{0, 0, -6, {Cmd(0, 0, 60)}}}));
    const std::vector<BYTE> kept = Pixels(view);

    Headless::ClearDebugText();
    SendMessage(view, PVM_SETPLAY, 0, 0);
    Drain();
    EXPECT_NE(Headless::DebugText().find("Bad lParam in PVM_SETPLAY"), std::string::npos);
    EXPECT_EQ(Pixels(view), kept);

    // A head whose body would lie outside the block, or not after the head.
    t_playdef* wrongHead = NewPlay("Wrong head", {});
    wrongHead->nStructSize = 50;
    t_playdef* tooLong = NewPlay("Too long", {});
    tooLong->nPlaySize = 400;
    for (t_playdef* bad : {wrongHead, tooLong}) {
        Headless::ClearDebugText();
        Show(view, 0, bad);
        EXPECT_NE(Headless::DebugText().find("Bad play in PVM_SETPLAY"), std::string::npos);
        EXPECT_EQ(Pixels(view), kept);
    }

    // A command count past the end of the body: the players inside are drawn.
    t_playdef* overrun = NewPlay("Overrun", {{0, 0, -6, {Cmd(0, 0, 60)}}, {7, -300, -12, {}}});
    auto* second = reinterpret_cast<PLAYER_CONTROL_TAG*>(reinterpret_cast<BYTE*>(overrun + 1) + 22);
    second->numcommands = 30000;
    Show(view, 0, overrun);
    EXPECT_EQ(At(view, 0, 5), Index(kYellow));
    EXPECT_EQ(At(view, -53, -5), Index(kWhite));
}

TEST(PlayViewClass, CountsItsUsersAndFreesOnlyWhatItMade)
{
    WNDCLASS wc{};
    HPEN ours = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));

    // A name already taken: refused, not counted, and nothing to terminate.
    WNDCLASS blocker{};
    blocker.lpfnWndProc = DefWindowProc;
    blocker.lpszClassName = PLAYVIEW_CLASS;
    ASSERT_TRUE(RegisterClass(&blocker));
    Headless::ClearDebugText();
    EXPECT_FALSE(InitPlayView(nullptr));
    EXPECT_NE(Headless::DebugText().find("PLAYVIEW CLASS ERROR"), std::string::npos);
    UnregisterClass(PLAYVIEW_CLASS, nullptr);

    ASSERT_TRUE(InitPlayView(nullptr));
    ASSERT_TRUE(InitPlayView(nullptr));
    ASSERT_TRUE(GetClassInfo(nullptr, PLAYVIEW_CLASS, &wc));
    EXPECT_EQ(wc.style, UINT(CS_GLOBALCLASS | CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    HWND view = CreateWindowEx(0, PLAYVIEW_CLASS, "", WS_POPUP, 0, 0, kViewWidth, kViewHeight, nullptr,
                               nullptr, nullptr, nullptr);
    HDC dc = GetDC(view);
    HGDIOBJ playerBrush = GetCurrentObject(dc, OBJ_BRUSH);
    ReleaseDC(view, dc);
    DestroyWindow(view);

    EXPECT_TRUE(TerminatePlayView());
    EXPECT_TRUE(GetClassInfo(nullptr, PLAYVIEW_CLASS, &wc));
    EXPECT_EQ(GetObjectType(playerBrush), DWORD(OBJ_BRUSH));
    EXPECT_TRUE(TerminatePlayView());
    EXPECT_FALSE(GetClassInfo(nullptr, PLAYVIEW_CLASS, &wc));
    EXPECT_EQ(GetObjectType(playerBrush), 0u);
    EXPECT_EQ(GetObjectType(ours), DWORD(OBJ_PEN));
    DeleteObject(ours);
}

// ---- Plays of the generated playbooks -------------------------------------------

class GeneratedPlays : public PlayViewTest {
   protected:
    static void SetUpTestSuite()
    {
        dir_ = new pbktest::TempDir;
        ASSERT_TRUE(datagen::WritePlaybooks(dir_->path));
    }
    static void TearDownTestSuite() { delete dir_; }

    // The play's block from the playbook; NULL when it is not there.
    static t_playdef* Retrieve(const char* file, int side, const char* name)
    {
        PBK_REF* book = OpenPlaybook(dir_->File(file).c_str(), nullptr);
        if (!book) return nullptr;
        const int id = GetPlayId(book, side, name);
        t_playdef* play = id < 0 ? nullptr : RetrievePlay(book, &book->plList[side][id]);
        ClosePlaybook(book);
        return play;
    }
    static pbktest::TempDir* dir_;
};
pbktest::TempDir* GeneratedPlays::dir_ = nullptr;

struct Shown {
    const char* file;
    int side;
    const char* name;
};
const Shown kShown[] = {
    {"Korvenda.PBK", 0, "I-Form Dive Right"},
    {"Korvenda.PBK", 0, "Pro Set Sweep Left"},
    {"Korvenda.PBK", 0, "Pro Set Post Right"},
    {"SPREAD.PBK", 0, "Shotgun Verticals"},
    {"OPTION.PBK", 0, "Wishbone Triple Option Right"},
    {"Korvenda.PBK", 0, "Punt"},
    {"Korvenda.PBK", 1, "4-3 Cover 2"},
    {"Korvenda.PBK", 1, "4-3 LB Blitz"},
    {"Korvenda.PBK", 1, "Nickel Blitz"},
};

// What the diagram must show of a play, from its own records: each player's
// box where it lies inside the view, a stroke of the right colour for each
// drawn command, and the name.
TEST_F(GeneratedPlays, RepresentativePlaysAreDrawnFromTheirRecords)
{
    for (const Shown& s : kShown) {
        t_playdef* play = Retrieve(s.file, s.side, s.name);
        ASSERT_NE(play, nullptr) << s.name;
        std::vector<BYTE> body(reinterpret_cast<BYTE*>(play + 1),
                               reinterpret_cast<BYTE*>(play + 1) + play->nPlaySize);
        HWND view = View(1);
        Show(view, s.side, play);

        size_t at = 0;
        int players = 0;
        std::vector<COLORREF> strokes;
        while (at + sizeof(PLAYER_CONTROL_TAG) <= body.size()) {
            PLAYER_CONTROL_TAG pc;
            std::memcpy(&pc, &body[at], sizeof pc);
            at += sizeof pc;
            ++players;
            const int x = pc.init_x / 6, y = pc.init_y / 6;
            if (x - 3 >= -87 && x + 3 <= 85 && y <= 72 && y - 6 >= -40) {
                int box = 0;
                for (int dy = 0; dy < 6; ++dy)
                    for (int dx = -3; dx < 3; ++dx) {
                        const BYTE i = At(view, x + dx, y - dy);
                        box += i == Index(kGrey) || i == Index(kWhite);
                    }
                EXPECT_GE(box, 12) << s.name << ": player " << players;
            }
            for (int k = 0; k < pc.numcommands; ++k, at += sizeof(PLAYER_COMMAND_TAG)) {
                const int code = reinterpret_cast<const PLAYER_COMMAND_TAG*>(&body[at])->command;
                if (s.side == 0 && code == 17) strokes.push_back(kPass);
                if (s.side == 0 && code >= 35 && code <= 39) strokes.push_back(kKick);
                if (s.side == 1 && code == 33) strokes.push_back(kZone);
                if ((s.side == 0 && (code <= 2 || code == 10)) ||
                    (s.side == 1 && (code == 0 || (code >= 28 && code <= 31))))
                    strokes.push_back(kYellow);
            }
        }
        EXPECT_EQ(players, 11) << s.name;
        ASSERT_FALSE(strokes.empty()) << s.name;
        const std::vector<BYTE> pixels = Inside(view);
        for (COLORREF colour : strokes)
            EXPECT_GT(std::count(pixels.begin(), pixels.end(), Index(colour)), 0)
                << s.name << std::hex << colour;
        const std::vector<BYTE> title = TitleRows(view);
        EXPECT_GT(std::count(title.begin(), title.end(), Index(kZone)), 20) << s.name;
        DestroyWindow(view);
    }
}

// The players' boxes in the view: the patches of their grey fill, each box's
// fill kept apart from the next by its white outline.
int PlayerBoxes(HWND view, BYTE grey)
{
    std::vector<BYTE> pixels = Pixels(view);
    int boxes = 0;
    for (size_t start = 0; start < pixels.size(); ++start) {
        if (pixels[start] != grey) continue;
        ++boxes;
        std::vector<size_t> open{start};
        pixels[start] = 0;
        while (!open.empty()) {
            const size_t at = open.back();
            open.pop_back();
            const int x = int(at % kViewWidth), y = int(at / kViewWidth);
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= kViewWidth || n[1] < 0 || n[1] >= kViewHeight) continue;
                const size_t i = size_t(n[1]) * kViewWidth + size_t(n[0]);
                if (pixels[i] != grey) continue;
                pixels[i] = 0;
                open.push_back(i);
            }
        }
    }
    return boxes;
}

// The special teams stand up to 55 yards off the ball, beyond the reach of
// the usual scale: all eleven of each are still drawn. Lines drawn over a box
// may cut its fill in two, so the playbooks' plays, moves and all, show at
// least eleven patches; their bare formations show exactly eleven.
TEST_F(GeneratedPlays, EveryManOfADeepFormationIsDrawn)
{
    const struct {
        int side;
        std::vector<Player> men;
    } formations[] = {
        {1, {{15, -320, 200, {}}, {12, -160, 200, {}}, {12, 0, 200, {}}, {11, 160, 200, {}}, {6, 320, 200, {}},
             {14, -200, 450, {}}, {12, -70, 450, {}}, {7, 70, 450, {}}, {13, 200, 450, {}}, {5, -60, 960, {}},
             {7, 60, 990, {}}}},
        {0, {{0, 0, -6, {}}, {1, -27, -9, {}}, {1, 27, -9, {}}, {2, -54, -9, {}}, {2, 54, -9, {}}, {3, 81, -9, {}},
             {3, -81, -9, {}}, {7, -520, -9, {}}, {7, 520, -9, {}}, {6, -15, -108, {}}, {9, 0, -420, {}}}},
    };
    for (const auto& f : formations) {
        HWND view = View(1);
        Show(view, f.side, NewPlay("Deep", f.men));
        EXPECT_EQ(PlayerBoxes(view, Index(kGrey)), 11) << "side " << f.side;
        DestroyWindow(view);
    }

    const Shown deep[] = {
        {"Korvenda.PBK", 1, "Kick Return"}, {"Korvenda.PBK", 1, "Hands Team"},
        {"Korvenda.PBK", 1, "Punt Return"}, {"Korvenda.PBK", 0, "Punt"},
        {"Korvenda.PBK", 0, "Kickoff Deep"}, {"Korvenda.PBK", 1, "4-3 Cover 2"},
    };
    for (size_t i = 0; i < std::size(deep); ++i) {
        const Shown& s = deep[i];
        t_playdef* play = Retrieve(s.file, s.side, s.name);
        ASSERT_NE(play, nullptr) << s.name;
        HWND view = View(int(100 + i), 35 + int(i % 3) * 196, 20 + int(i / 3) * 152);
        Show(view, s.side, play);
        EXPECT_GE(PlayerBoxes(view, Index(kGrey)), 11) << s.name;
    }
    // For people to look at, as the gallery below.
    if (const char* path = std::getenv("PLAYVIEW_DEEP_SCREENSHOT")) {
        EXPECT_TRUE(Headless::Screenshot(path));
    }
}

// Men side by side stay apart however deep or wide a play reaches: the men
// beyond the usual scale's reach take nothing from the boxes of the others,
// which are drawn as they are without them, and their own boxes are whole
// (as many grey pixels as lone men). The punt return (and the field-goal
// block, on its formation) has its returner 65 yards off the ball and its
// front four and linebackers close at the line; one smaller scale for the
// whole play piled them on one another.
TEST_F(GeneratedPlays, NoManOfADeepFormationStandsOnAnother)
{
    const BYTE grey = Index(kGrey);
    auto greyOf = [&](int side, const std::vector<Player>& men) {
        HWND view = View(1);
        Show(view, side, NewPlay("Deep", men));
        std::vector<BYTE> pixels = Pixels(view);
        DestroyWindow(view);
        return std::count(pixels.begin(), pixels.end(), grey);
    };
    const auto lone = greyOf(1, {{12, 0, 60, {}}});
    ASSERT_GT(lone, 0);
    const struct {
        const char* name;
        int side;
        std::vector<Player> men;
        size_t far;  // the last men, beyond the usual scale's reach
    } formations[] = {
        {"punt return", 1,
         {{10, -15, 9, {}}, {10, 15, 9, {}}, {11, -60, 9, {}}, {11, 60, 9, {}}, {12, -36, 54, {}}, {12, 36, 54, {}},
          {12, 0, 120, {}}, {13, -300, 18, {}}, {13, 300, 18, {}}, {14, 0, 300, {}}, {5, 0, 780, {}}},
         1},
        {"a punt with its ends split wide", 0,
         {{0, 0, -6, {}}, {1, -27, -9, {}}, {1, 27, -9, {}}, {2, -54, -9, {}}, {2, 54, -9, {}}, {3, 81, -9, {}},
          {3, -81, -9, {}}, {6, -15, -108, {}}, {7, -520, -9, {}}, {7, 520, -9, {}}, {9, 0, -420, {}}},
         3},
        {"kick return", 1,
         {{15, -320, 200, {}}, {12, -160, 200, {}}, {12, 0, 200, {}}, {11, 160, 200, {}}, {6, 320, 200, {}},
          {14, -200, 450, {}}, {12, -70, 450, {}}, {7, 70, 450, {}}, {13, 200, 450, {}}, {5, -60, 960, {}},
          {7, 60, 990, {}}},
         11},
        {"hands team", 1,
         {{7, -180, 190, {}}, {7, -120, 190, {}}, {3, -60, 190, {}}, {5, 0, 190, {}}, {3, 60, 190, {}},
          {7, 120, 190, {}}, {13, 180, 190, {}}, {12, -90, 300, {}}, {12, 90, 300, {}}, {13, -240, 420, {}},
          {14, 0, 600, {}}},
         11},
    };
    for (const auto& f : formations) {
        const std::vector<Player> near(f.men.begin(), f.men.end() - std::ptrdiff_t(f.far));
        EXPECT_EQ(greyOf(f.side, f.men), (near.empty() ? 0 : greyOf(f.side, near)) + std::ptrdiff_t(f.far) * lone)
            << f.name;
    }

    // The playbook's own two, for people to look at with the others.
    const Shown kicks[] = {{"Korvenda.PBK", 1, "Punt Return"}, {"Korvenda.PBK", 1, "FG Block"}};
    for (size_t i = 0; i < std::size(kicks); ++i) {
        t_playdef* play = Retrieve(kicks[i].file, kicks[i].side, kicks[i].name);
        ASSERT_NE(play, nullptr) << kicks[i].name;
        HWND view = View(int(100 + i), 35 + int(i) * 196, 20);
        Show(view, kicks[i].side, play);
        EXPECT_GE(PlayerBoxes(view, grey), 11) << kicks[i].name;
    }
    if (const char* path = std::getenv("PLAYVIEW_KICKS_SCREENSHOT")) {
        EXPECT_TRUE(Headless::Screenshot(path));
    }
}

// Nine views in a dialog-sized parent, for people to look at: written as a
// PNG when PLAYVIEW_SCREENSHOT names a file.
TEST_F(GeneratedPlays, GalleryOfPlays)
{
    std::vector<HWND> views;
    for (size_t i = 0; i < std::size(kShown); ++i) {
        HWND view = View(int(100 + i), 35 + int(i % 3) * 196, 20 + int(i / 3) * 152);
        t_playdef* play = Retrieve(kShown[i].file, kShown[i].side, kShown[i].name);
        ASSERT_NE(play, nullptr) << kShown[i].name;
        Show(view, kShown[i].side, play);
        views.push_back(view);
    }
    SendMessage(views.back(), PVM_SETSTATE, PVS_SELECTED, 0);
    Drain();
    for (HWND view : views) EXPECT_EQ(At(view, -87, 30), Index(kYellow));
    if (const char* path = std::getenv("PLAYVIEW_SCREENSHOT")) {
        EXPECT_TRUE(Headless::Screenshot(path));
    }
}

}  // namespace
