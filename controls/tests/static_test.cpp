// CC20Static and CC20Edit.
#include <algorithm>
#include <cstring>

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

}  // namespace
