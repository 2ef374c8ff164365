// CC20Static and CC20Edit.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "host.h"

namespace {

using ctltest::ControlsTest;

bool Live(HGLOBAL block)
{
    auto blocks = Headless::LiveBlocks();
    return std::any_of(blocks.begin(), blocks.end(),
                       [&](const Headless::Block& b) { return b.handle == block; });
}

TEST_F(ControlsTest, StaticKeepsItsOwnCopyOfTheText)
{
    HWND s = Make("CC20Static", "Kick", 0, 10, 10, 200, 20, 80);
    const char* longer = "Kickoff return";
    EXPECT_EQ(SendMessage(s, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(longer)), 0);
    char small[4] = {'?', '?', '?', '?'};
    EXPECT_EQ(SendMessage(s, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_STREQ(small, "Kic");
    char whole[32];
    EXPECT_EQ(GetWindowText(s, whole, sizeof whole), 14);
    EXPECT_STREQ(whole, longer);
    EXPECT_EQ(SendMessage(s, WM_SETTEXT, 0, 0), 0);  // no text: nothing changes
    GetWindowText(s, whole, sizeof whole);
    EXPECT_STREQ(whole, longer);
    EXPECT_EQ(SendMessage(s, CWM_SETDIB, 1, reinterpret_cast<LPARAM>(CCCreateDIB(4, 4))), 0);
}

TEST_F(ControlsTest, APictureStaticFreesOnlyWhatItOwns)
{
    LPBYTE mine = CCCreateDIB(8, 8);
    LPBYTE theirs = CCCreateDIB(8, 8);
    HGLOBAL mineBlock = GlobalHandle(mine), theirBlock = GlobalHandle(theirs);
    HWND owner = Make("CC20Static", "", CCSS_BITMAP, 10, 10, 8, 8, 4242);
    HWND borrower = Make("CC20Static", "", CCSS_BITMAP, 30, 10, 8, 8, 4243);
    EXPECT_EQ(SendMessage(owner, CWM_SETDIB, 1, reinterpret_cast<LPARAM>(mine)), 1);
    EXPECT_EQ(SendMessage(borrower, CWM_SETDIB, 0, reinterpret_cast<LPARAM>(theirs)), 1);
    EXPECT_EQ(CCStaticPicture(owner), mine);
    DestroyWindow(owner);
    DestroyWindow(borrower);
    EXPECT_FALSE(Live(mineBlock));
    ASSERT_TRUE(Live(theirBlock));
    EXPECT_EQ(GlobalSize(theirBlock), 1064u + 8 * 8);
    CCFreeDIB(theirs);
}

TEST_F(ControlsTest, APictureStaticShowsItsIdsPicture)
{
    HWND s = Make("CC20Static", "", CCSS_BITMAP, 40, 40, 64, 64, 1201);
    ASSERT_NE(CCStaticPicture(s), nullptr);
    UpdateWindow(s);
    LPBYTE face = CCStaticPicture(s);
    EXPECT_EQ(Headless::ScreenIndex(40 + 32, 40 + 3), *CCGetDIBPixel(face, 32, 3));
    EXPECT_EQ(Headless::ScreenIndex(40 + 20, 40 + 30), *CCGetDIBPixel(face, 20, 30));
}

TEST_F(ControlsTest, FramesOnBorderedStaticsAndOnEveryEdit)
{
    HWND plain = Make("CC20Static", "Plain", 0, 10, 100, 100, 20, 81);
    HWND framed = Make("CC20Static", "Framed", WS_BORDER, 10, 130, 100, 20, 82);
    HWND edit = Make("CC20Edit", "Edit", 0, 10, 160, 100, 20, 83);
    for (HWND w : {plain, framed, edit})
        RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(Headless::ScreenIndex(10, 100), ctltest::kBackdrop);
    EXPECT_NE(Headless::ScreenIndex(10, 130), ctltest::kBackdrop);
    EXPECT_NE(Headless::ScreenIndex(10, 160), ctltest::kBackdrop);
    EXPECT_EQ(Headless::ScreenIndex(10, 130), Headless::ScreenIndex(10, 160));
}

// A parent that shows through its fields: no brush for them, and a
// background of stripes (host.h).
LRESULT CALLBACK StripedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (msg == WM_CTLCOLOREDIT) {
        SelectPalette(dc, ctltest::MasterPal(), FALSE);
        RealizePalette(dc);
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    if (msg == WM_ERASEBKGND) {
        ctltest::PaintStripes(hwnd, dc);
        return 1;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(ControlsTest, AnEditShowsOnlyTheTextItHolds)
{
    HWND striped = ctltest::ParentOfItsOwn(host_, "CtlStriped", StripedProc, 0, 200, 400, 100);
    ASSERT_NE(striped, nullptr);
    // Each parent: its origin on the screen and what a field shows at a
    // parent's x where no text is.
    const struct {
        HWND parent;
        int top;
        BYTE (*background)(int x);
    } cases[] = {
        {host_, 0, [](int) { return ctltest::kField; }},
        {striped, 200, ctltest::Stripe},
    };
    for (const auto& c : cases) {
        auto make = [&](const char* text, int y) {
            return CreateWindowEx(0, "CC20Edit", text, WS_CHILD | WS_VISIBLE, 11, y, 160, 20, c.parent,
                                  nullptr, GetModuleHandle(nullptr), nullptr);
        };
        HWND edited = make("Kickoff return", 10), fresh = make("Kick", 50);
        UpdateWindow(c.parent);
        SetFocus(edited);
        SendMessage(edited, EM_SETSEL, 14, 14);
        for (int i = 0; i < 10; ++i) SendMessage(edited, WM_CHAR, 8, 0);  // BackSpace
        UpdateWindow(edited);
        ctltest::Drain();
        char held[32];
        GetWindowText(edited, held, sizeof held);
        ASSERT_STREQ(held, "Kick");
        // Without the focus, so its caret does not show.
        SetFocus(host_);
        UpdateWindow(edited);
        ctltest::Drain();
        // Pixel for pixel the field that held the short text from the
        // start; right of the text, within the frame, the background.
        RECT r;
        GetClientRect(edited, &r);
        int unlike = 0, notBackground = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) {
                const BYTE shown = Headless::ScreenIndex(11 + x, c.top + 10 + y);
                unlike += shown != Headless::ScreenIndex(11 + x, c.top + 50 + y);
                notBackground +=
                    x >= 60 && x < r.right - 1 && y > 0 && y < r.bottom - 1 && shown != c.background(11 + x);
            }
        EXPECT_EQ(unlike, 0) << c.top;
        EXPECT_EQ(notBackground, 0) << c.top;
        DestroyWindow(edited);
        DestroyWindow(fresh);
    }
}

// The system edit's caret and selection show in a game field: a steady
// one-pixel caret where typing goes, the selection (what typing replaces)
// in the field's colours reversed, both only while the field has the
// focus. The text stands two pixels inside the frame.
TEST_F(ControlsTest, AFocusedEditShowsItsCaretAndWhatTypingReplaces)
{
    HWND field = Make("CC20Edit", "30000", 0, 20, 20, 160, 20, 81);
    HWND other = Make("CC20Edit", "", 0, 20, 60, 160, 20, 82);
    RECT r;
    GetClientRect(field, &r);
    auto look = [&] {
        UpdateWindow(field);
        ctltest::Drain();
        std::vector<BYTE> out;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) out.push_back(Headless::ScreenIndex(20 + x, 20 + y));
        return out;
    };
    // The columns where a look differs from another, and how many pixels.
    auto columns = [&](const std::vector<BYTE>& a, const std::vector<BYTE>& b, int* pixels) {
        std::set<int> xs;
        *pixels = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                xs.insert(int(i % size_t(r.right)));
                ++*pixels;
            }
        return xs;
    };
    SetFocus(other);
    const std::vector<BYTE> plain = look();
    // Inside the frame, the first column shows the field, not the text.
    for (int y = 1; y < r.bottom - 1; ++y) EXPECT_EQ(plain[size_t(y * r.right + 1)], ctltest::kField) << y;

    SetFocus(field);
    SendMessage(field, EM_SETSEL, 2, 2);
    int pixels = 0;
    std::set<int> caret = columns(look(), plain, &pixels);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_GE(pixels, 8);  // as tall as the text
    EXPECT_GT(*caret.begin(), 2);
    EXPECT_LT(*caret.begin(), 40);

    SendMessage(field, EM_SETSEL, 0, -1);
    std::set<int> selection = columns(look(), plain, &pixels);
    ASSERT_FALSE(selection.empty());
    EXPECT_EQ(*selection.begin(), 2);
    EXPECT_GT(*selection.rbegin(), *caret.begin() + 10);  // the whole number, past the caret's place
    EXPECT_GT(pixels, 150);

    SetFocus(other);
    EXPECT_EQ(look(), plain);
}

// The number of pixels where two looks of a field differ.
int Unlike(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    int n = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n + int(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

// A field draws in the face it was given, the face the edit measures its
// caret and clicks with: a wider face set on one of two fields holding the
// same text spreads its gold over more columns than the default face.
TEST_F(ControlsTest, AFieldDrawsInItsOwnFace)
{
    HWND plain = Make("CC20Edit", "Wide", 0, 20, 20, 120, 24, 91);
    HWND faced = Make("CC20Edit", "Wide", 0, 20, 60, 120, 24, 92);
    HFONT wide = CreateFont(20, 14, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "System");
    ASSERT_NE(wide, nullptr);
    SendMessage(faced, WM_SETFONT, WPARAM(wide), FALSE);
    const BYTE gold = BYTE(GetNearestPaletteIndex(ctltest::MasterPal(), RGB(0xE7, 0xD3, 0x07)));
    RECT r;
    GetClientRect(plain, &r);
    // The rightmost column, inside the frame, that shows the text's gold.
    auto textEnd = [&](HWND w, int top) {
        InvalidateRect(w, nullptr, TRUE);
        UpdateWindow(w);
        ctltest::Drain();
        int last = -1;
        for (int y = 2; y < r.bottom - 2; ++y)
            for (int x = 2; x < r.right - 2; ++x)
                if (Headless::ScreenIndex(20 + x, top + y) == gold) last = std::max(last, x);
        return last;
    };
    const int plainEnd = textEnd(plain, 20), facedEnd = textEnd(faced, 60);
    ASSERT_GT(plainEnd, 2);
    EXPECT_GT(facedEnd, plainEnd + 10);
    DestroyWindow(faced);
    DeleteObject(wide);
}

// A game field scrolls its line as the system edit does and shows it from
// the first character in sight: typed past its right edge it shows the end
// of the line with the caret after it; Home, the arrows and BackSpace bring
// the caret's part into view. Each step leaves the field (unfocused) showing
// exactly what a fresh field holding the part in sight shows.
TEST_F(ControlsTest, AFieldScrollsToKeepTheCaretInView)
{
    // 8 pixels a character, 2 pixels in: 60 pixels show 7 characters.
    HWND field = Make("CC20Edit", "", 0, 20, 20, 60, 20, 81);
    const BYTE gold = BYTE(GetNearestPaletteIndex(ctltest::MasterPal(), RGB(0xE7, 0xD3, 0x07)));
    RECT r;
    GetClientRect(field, &r);
    auto look = [&](HWND w, int top) {
        UpdateWindow(w);
        ctltest::Drain();
        std::vector<BYTE> out;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) out.push_back(Headless::ScreenIndex(20 + x, top + y));
        return out;
    };
    const struct {
        const char* script;
        const char* inSight;
    } steps[] = {
        {"type \"ABCDEFGHIJKLMNOPQRST\"", "NOPQRST"},
        {"key HOME", "ABCDEFGHIJKLMNOPQRST"},
        {"key END\nkey LEFT\nkey LEFT\nkey LEFT\nkey LEFT\nkey LEFT\nkey LEFT\nkey LEFT\nkey LEFT",
         "LMNOPQRST"},
        {"key END\nkey BACK", "MNOPQRS"},
    };
    for (const auto& s : steps) {
        SetFocus(field);
        ctltest::RunScript(s.script);
        if (s.script[0] == 't') {
            // Focused, the caret stands after the last character, inside the
            // field: the column 2 + 7 x 8 is gold in the text's rows.
            const std::vector<BYTE> focused = look(field, 20);
            int caret = 0;
            for (int y = 0; y < r.bottom; ++y) caret += focused[size_t(y * r.right + 58)] == gold;
            EXPECT_GE(caret, 8);
        }
        SetFocus(host_);
        HWND fresh = Make("CC20Edit", s.inSight, 0, 20, 60, 60, 20, 82);
        EXPECT_EQ(Unlike(look(field, 20), look(fresh, 60)), 0) << s.script;
        DestroyWindow(fresh);
    }
    // A selection reaching out of sight on the left is shown from the
    // field's left: with the whole line selected the field shows what a
    // field holding only the part in sight, all selected, shows.
    SetFocus(field);
    ctltest::RunScript("key END\nkey HOME shift");
    ASSERT_EQ(SendMessage(field, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    ctltest::RunScript("key END shift");
    ASSERT_EQ(SendMessage(field, EM_GETFIRSTVISIBLELINE, 0, 0), 12);
    SendMessage(field, EM_SETSEL, 0, 19);
    const std::vector<BYTE> selected = look(field, 20);
    HWND fresh = Make("CC20Edit", "MNOPQRS", 0, 20, 60, 60, 20, 82);
    SetFocus(fresh);
    SendMessage(fresh, EM_SETSEL, 0, -1);
    EXPECT_EQ(Unlike(selected, look(fresh, 60)), 0);
    EXPECT_GT(std::count(selected.begin(), selected.end(), gold), 150);
}

}  // namespace
