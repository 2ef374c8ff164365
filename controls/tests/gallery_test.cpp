// Every control in every state on one screen, written as a PNG for people
// to look at; the test checks the parts a player would notice first.
#include <string>

#include "host.h"

namespace {

using ctltest::At;
using ctltest::ControlsTest;
using ctltest::RunScript;

// Builds the whole gallery on the 640x480 host, opens one combo list and holds two scroll bars
// pressed, saves the screen as a PNG, then checks a few pixels and the open list before letting
// the held bars go.
TEST_F(ControlsTest, GalleryOfEveryControlInEveryState)
{
    // Every control gets the same stock font, so the picture's text does not depend on each
    // class's own default.
    HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    // A control that fails to create is reported with its class and text but does not stop the
    // gallery; the font is set with no redraw because everything is painted together later.
    auto make = [&](const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
        HWND c = Make(cls, text, style, x, y, w, h, id);
        EXPECT_NE(c, nullptr) << cls << " " << text;
        SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        return c;
    };
    // Check boxes, radio buttons and group boxes: default faces, gold text.
    make("CC20Button", "Group", BS_GROUPBOX, 8, 4, 300, 112, 1);
    make("CC20Button", "", BS_GROUPBOX, 316, 4, 316, 112, 2);
    make("CC20Button", "Off", BS_CHECKBOX, 20, 24, 130, 18, 3);
    SendMessage(make("CC20Button", "Checked", BS_CHECKBOX, 20, 46, 130, 18, 4), BM_SETCHECK, 1, 0);
    EnableWindow(make("CC20Button", "Disabled", BS_CHECKBOX, 20, 68, 130, 18, 5), FALSE);
    // Checked first and disabled second, so the picture shows the two states together.
    HWND dc = make("CC20Button", "Dis+chk", BS_CHECKBOX, 20, 90, 130, 18, 6);
    SendMessage(dc, BM_SETCHECK, 1, 0);
    EnableWindow(dc, FALSE);
    make("CC20Button", "Radio", BS_RADIOBUTTON, 160, 24, 130, 18, 7);
    SendMessage(make("CC20Button", "Chosen", BS_RADIOBUTTON, 160, 46, 130, 18, 8), BM_SETCHECK, 1, 0);
    EnableWindow(make("CC20Button", "Greyed", BS_RADIOBUTTON, 160, 68, 130, 18, 9), FALSE);
    // A text-less push button without the bitmap style, to show the plain face at its small size.
    make("CC20Button", "", BS_PUSHBUTTON, 160, 90, 26, 22, 10);
    // Bitmap buttons by id: normal, pushed, checked, disabled.
    make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 328, 20, 72, 24, 1047);
    // BM_SETSTATE 1 leaves this face drawn pushed, with no click and so no command.
    SendMessage(make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 408, 20, 72, 24, 2), BM_SETSTATE, 1, 0);
    SendMessage(make("CC20Button", "", CCBS_BITMAP | BS_AUTORADIOBUTTON, 488, 20, 72, 24, 1116), BM_SETCHECK,
                1, 0);
    // Left unchecked beside the checked one to its left, so the pair shows both faces of the same
    // kind.
    make("CC20Button", "", CCBS_BITMAP | BS_AUTORADIOBUTTON, 560, 20, 72, 24, 1117);
    EnableWindow(make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 328, 52, 32, 24, 10000), FALSE);
    make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 364, 52, 32, 24, 10004);
    SendMessage(make("CC20Button", "", CCBS_BITMAP | BS_CHECKBOX, 400, 52, 22, 20, 10053), BM_SETCHECK, 1, 0);
    make("CC20Button", "", CCBS_BITMAP | BS_CHECKBOX, 426, 52, 22, 20, 10056);
    make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 452, 52, 30, 20, 10013);
    make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 486, 52, 30, 20, 10023);
    make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 328, 80, 160, 32, 1105);
    make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 496, 80, 88, 24, 1413);
    // Statics and edits.
    make("CC20Static", "Left text", SS_LEFT, 8, 124, 150, 18, 20);
    make("CC20Static", "Centred", SS_CENTER, 160, 124, 150, 18, 21);
    make("CC20Static", "Right", SS_RIGHT, 312, 124, 150, 18, 22);
    EnableWindow(make("CC20Static", "Disabled", 0, 470, 124, 150, 18, 23), FALSE);
    make("CC20Static", "A framed label that wraps onto a second line", WS_BORDER, 8, 148, 220, 38, 24);
    make("CC20Button", "", CCBS_BITMAP | BS_AUTORADIOBUTTON, 240, 146, 64, 64, 1200);
    SendMessage(make("CC20Button", "", CCBS_BITMAP | BS_AUTORADIOBUTTON, 310, 146, 64, 64, 1201), BM_SETCHECK,
                1, 0);
    // A static with the bitmap style, beside the bitmap buttons it lines up with.
    make("CC20Static", "", CCSS_BITMAP, 560, 52, 22, 20, 10050);
    make("CC20Edit", "Edit text", 0, 384, 148, 120, 20, 25);
    EnableWindow(make("CC20Edit", "Disabled edit", 0, 510, 148, 122, 20, 26), FALSE);
    // Spin edits.
    make("CC20SpinEdit", "0:255:128:1", WS_BORDER, 384, 178, 70, 22, 30);
    // Three fields give range 1..20 and value 1; this one has no border, next to the bordered spin
    // before it.
    make("CC20SpinEdit", "1:20:1", 0, 462, 178, 70, 22, 31);
    EnableWindow(make("CC20SpinEdit", "0:9:5:1", WS_BORDER, 540, 178, 70, 22, 32), FALSE);
    // Scroll bars: at rest, an arrow held, the thumb dragged, half size.
    HWND v1 = make("CC20Scroll", "", SBS_VERT, 8, 220, 15, 160, 40);
    SendMessage(v1, CWM_SETVALUE, 30, 1);
    HWND v2 = make("CC20Scroll", "", SBS_VERT, 30, 220, 15, 160, 41);
    HWND v3 = make("CC20Scroll", "", SBS_VERT, 52, 220, 15, 160, 42);
    SendMessage(v3, CWM_SETVALUE, 60, 0);
    // Style 0 makes the one horizontal bar.
    HWND h1 = make("CC20Scroll", "", 0, 80, 220, 200, 15, 43);
    SendMessage(h1, CWM_SETVALUE, 50, 1);
    // Half-size bars 22 and 60 high, drawn with arrows only.
    make("CC20Scroll", "", SBS_VERT | CCSBS_HALFSIZE, 80, 244, 11, 22, 44);
    make("CC20Scroll", "", SBS_VERT | CCSBS_HALFSIZE, 96, 244, 11, 60, 45);
    // Lists and combo boxes.
    HWND list = make("CC20ListBox", "", WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS, 120, 244, 160, 120, 50);
    const char* teams[] = {"Korvenda",    "Ostmark",  "Valley State", "Lakeshore", "Pinecrest",
                           "Harbor Tech", "Red Mesa", "Northfield",   "Granite",   "Seaview"};
    for (const char* t : teams) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessage(list, LB_SETCURSEL, 2, 0);
    HWND closed = make("CC20ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, 300, 220, 150, 120, 60);
    HWND open = make("CC20ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER, 470, 220, 150, 120, 61);
    // Both combos get the same ten strings; the closed one shows the first and the open one the
    // fourth.
    for (HWND c : {closed, open})
        for (const char* t : teams) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessage(closed, CB_SETCURSEL, 0, 0);
    SendMessage(open, CB_SETCURSEL, 3, 0);
    // A disabled combo with no strings and no selection.
    EnableWindow(make("CC20ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, 300, 260, 150, 120, 62), FALSE);
    // Creation and font messages are handled before the scripted click, so the click meets
    // finished controls.
    ctltest::Drain();
    RECT br;
    GetWindowRect(GetDlgItem(open, 30030), &br);
    RunScript("click " + At(br.left + 7, br.top + 8));
    // Held states are drawn at the press.
    SendMessage(v2, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(7, 7));
    SendMessage(v3, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(7, 15 + (160 - 45) * 60 / 100 + 3));

    std::string path = std::string(CONTROLS_SHOT_DIR) + "/controls_gallery.png";
    // A failed screenshot ends the test here, before the pixel checks read a screen that was never
    // saved.
    ASSERT_TRUE(Headless::Screenshot(path));
    // Gold text on the labels and the list shown over what lies below it.
    int gold = 0;
    // The area spans the "Left text" static at (8, 124), 150 by 18; more than 20 of its pixels
    // must be palette index 26.
    for (int x = 8; x < 160; ++x)
        for (int y = 124; y < 142; ++y) gold += Headless::ScreenIndex(x, y) == 26;
    EXPECT_GT(gold, 20);
    // The parent's background shows through a face's transparent corners
    // and beside the edits of spin edits and combo boxes.
    EXPECT_EQ(Headless::ScreenIndex(241, 147), ctltest::kBackdrop);
    // 30 right and 19 down into the closed combo at (300, 220).
    EXPECT_EQ(Headless::ScreenIndex(310 + 30, 220 + 19), ctltest::kBackdrop);
    EXPECT_TRUE(IsWindowVisible(FindWindow("CC20ComboList", "COMBOLIST")));
    // Releasing both held presses lets the bars end their presses before the host is destroyed.
    SendMessage(v2, WM_LBUTTONUP, 0, MAKELONG(7, 7));
    SendMessage(v3, WM_LBUTTONUP, 0, MAKELONG(7, 60));
}

}  // namespace
