/*
 * Drives the open, save and colour common dialogs headless. Each box is either answered by a
 * Headless script or, left unanswered, takes its default button. The tests check the BOOL result,
 * the caller's buffer and offsets, CommDlgExtendedError, and the records and message boxes
 * Headless keeps. The fixture makes a temporary data directory current for each test and restores
 * the earlier one afterwards. Ofn points every OPENFILENAME at the fixture's file_ buffer, so
 * results are read back from file_, and Headless::Reset clears scripts and records between loop
 * cases.
 */
#include "plat/commdlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "plat/headless.h"
#include "plat/headless_commdlg.h"
#include "plat/windows.h"

namespace {

namespace fs = std::filesystem;

// A data directory of its own as the current directory, given back after.
class CommonDialogs : public ::testing::Test {
   protected:
    // Saves the current directory, then fills a fresh one with FIGHT1.WAV and FIGHT2.WAV at its
    // top, CHEER.WAV in sounds, and team.ftd, and makes it current. here_ keeps the spelling the
    // platform reports for it.
    void SetUp() override
    {
        GetCurrentDirectory(sizeof before_, before_);
        // The process ID keeps separate test processes from sharing a directory.
        dir_ = fs::temp_directory_path() / ("commdlg_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "sounds");
        for (const char* f : {"FIGHT1.WAV", "FIGHT2.WAV", "sounds/CHEER.WAV", "team.ftd"})
            std::ofstream(dir_ / f) << "x";
        ASSERT_TRUE(SetCurrentDirectory(dir_.string().c_str()));
        GetCurrentDirectory(sizeof here_, here_);
    }
    void TearDown() override
    {
        // Restores the earlier directory, then removes the temporary tree and whatever the tests
        // put in it.
        SetCurrentDirectory(before_);
        fs::remove_all(dir_);
    }
    std::string Cwd()
    {
        char now[MAX_PATH];
        GetCurrentDirectory(sizeof now, now);
        return now;
    }
    // Copies initial into file_, which the dialog reads as its starting name and overwrites with
    // the answer. snprintf cuts an over-long initial to fit.
    OPENFILENAME Ofn(const char* initial, DWORD flags, const char* defExt = nullptr)
    {
        std::snprintf(file_, sizeof file_, "%s", initial);
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        // Pairs of description and pattern separated by NULs, with the literal's own NUL ending
        // the list; the record shows them joined by '|'.
        ofn.lpstrFilter = "Sound File\0*.WAV\0Vosklund Team Data File (*.FTD)\0*.FTD\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file_;
        ofn.nMaxFile = sizeof file_;
        ofn.lpstrTitle = "Fight Song";
        ofn.Flags = flags;
        ofn.lpstrDefExt = defExt;
        return ofn;
    }
    fs::path dir_;
    char before_[MAX_PATH] = "";
    char here_[MAX_PATH] = "";
    char file_[MAX_PATH] = "";
};

TEST_F(CommonDialogs, ScriptedNameComesBackRelativeToTheCurrentDirectory)
{
    struct Case {
        std::string answer;
        std::string result;
        WORD offset, extension;
    };
    // An absolute answer inside the current directory comes back relative, like the relative one,
    // with slashes turned to backslashes. In sounds\CHEER.WAV the name starts at index 7 after the
    // backslash and the extension at 13 after the dot; in FIGHT2.WAV the extension starts at 7.
    const Case cases[] = {
        {"FIGHT2.WAV", "FIGHT2.WAV", 0, 7},
        {"sounds/CHEER.WAV", "sounds\\CHEER.WAV", 7, 13},
        {dir_.string() + "/sounds/CHEER.WAV", "sounds\\CHEER.WAV", 7, 13},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        ASSERT_TRUE(Headless::Script("answer file \"" + c.answer + "\""));
        OPENFILENAME ofn = Ofn("", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
        EXPECT_TRUE(GetOpenFileName(&ofn)) << c.answer;
        EXPECT_EQ(std::string(file_), c.result);
        EXPECT_EQ(ofn.nFileOffset, c.offset) << c.answer;
        EXPECT_EQ(ofn.nFileExtension, c.extension) << c.answer;
        EXPECT_EQ(Cwd(), here_);  // the box never moves the current directory
        // One record per box shown; after Reset this case's box is the only one.
        auto rec = Headless::CommonDialogs();
        ASSERT_EQ(rec.size(), 1u);
        EXPECT_EQ(rec[0].kind, "open");
        EXPECT_EQ(rec[0].title, "Fight Song");
        EXPECT_EQ(rec[0].filter, "Sound File|*.WAV|Vosklund Team Data File (*.FTD)|*.FTD");
        EXPECT_EQ(rec[0].flags, DWORD(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
        EXPECT_EQ(rec[0].result, c.result);
    }
}

TEST_F(CommonDialogs, UnansweredBoxesTakeTheirDefaultButton)
{
    struct Case {
        const char* initial;
        bool save;
        BOOL ok;
        const char* result;
    };
    // Unanswered, an open box succeeds only when the initial name is an existing file; a pattern
    // or an empty name fails and leaves the buffer as it was. A save box accepts a new name.
    const Case cases[] = {
        {"*.FTD", false, FALSE, "*.FTD"},  // a pattern: OK would not close the box
        {"", false, FALSE, ""},
        {"team.ftd", false, TRUE, "team.ftd"},
        {"new.ftd", true, TRUE, "new.ftd"},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        OPENFILENAME ofn = Ofn(c.initial, 0);
        BOOL ok = c.save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
        EXPECT_EQ(ok, c.ok) << c.initial;
        EXPECT_STREQ(file_, c.result) << c.initial;
        // A box that ends unanswered or cancelled reports no extended error.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
    }
    Headless::Reset();
    // Cancel fails even for a name that exists, still with no error.
    ASSERT_TRUE(Headless::Script("answer cancel"));
    OPENFILENAME ofn = Ofn("team.ftd", 0);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommonDialogs, SaveAsksBeforeReplacing)
{
    struct Case {
        const char* answer;
        BOOL ok;
    };
    // The overwrite prompt decides the result: IDYES keeps the save and IDNO fails it.
    for (Case c : {Case{"IDYES", TRUE}, Case{"IDNO", FALSE}}) {
        Headless::Reset();
        ASSERT_TRUE(
            Headless::Script(std::string("answer file \"team\"\nanswer box \"already exists\" ") + c.answer));
        // "team" has no extension, so "ftd" is added; team.ftd exists, which raises the
        // OFN_OVERWRITEPROMPT question.
        OPENFILENAME ofn = Ofn("", OFN_OVERWRITEPROMPT, "ftd");
        EXPECT_EQ(GetSaveFileName(&ofn), c.ok) << c.answer;
        auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "team.ftd already exists.\nDo you want to replace it?");
        EXPECT_EQ(boxes[0].flags & MB_TYPEMASK, UINT(MB_YESNO));
        if (c.ok) {
            EXPECT_STREQ(file_, "team.ftd");
        }
    }
}

TEST_F(CommonDialogs, MissingFileIsRefusedWhenItMustExist)
{
    // FIGHT9.WAV is not among the files SetUp made.
    ASSERT_TRUE(Headless::Script("answer file \"FIGHT9.WAV\""));
    OPENFILENAME ofn = Ofn("", OFN_FILEMUSTEXIST);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("FIGHT9.WAV\nFile not found."), std::string::npos);
    // A refused name leaves the caller's buffer as it was, empty here.
    EXPECT_STREQ(file_, "");
}

// The box's own questions show a path with the separator the person typed
// it with (a folder outside the current directory shows whole), while the
// name handed back keeps the program's backslashes.
TEST_F(CommonDialogs, ItsBoxesShowAPathAsThePersonTypedIt)
{
    // A sibling of the data directory, so it lies outside the current directory.
    const fs::path outside = dir_.string() + "_out";
    fs::create_directories(outside / "deep");
    std::ofstream(outside / "korvenda.FTD") << "x";
    const std::string o = outside.string();
    std::string backslashed = o, scripted;  // the script's quotes take a backslash as "\\"
    // backslashed is the outside path in backslashes; scripted doubles each of them for the
    // script's quoting.
    for (char& c : backslashed)
        if (c == '/') c = '\\';
    for (char c : backslashed) scripted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    struct Case {
        const char* what;
        std::string script;
        bool save;
        DWORD flags;
        std::string box;  // the text of the one box shown
    };
    // A relative name shows as typed. A folder answer followed by a file answer shows the whole
    // path from that folder, and a missing folder fails the path check before the file check.
    const Case cases[] = {
        {"Save As over a file typed with slashes", "answer file \"" + o + "/korvenda\"\nanswer box \"*\" IDNO",
         true, OFN_OVERWRITEPROMPT, o + "/korvenda.FTD already exists.\nDo you want to replace it?"},
        {"Save As over a file typed with backslashes",
         "answer file \"" + scripted + "\\\\korvenda\"\nanswer box \"*\" IDNO", true, OFN_OVERWRITEPROMPT,
         backslashed + "\\korvenda.FTD already exists.\nDo you want to replace it?"},
        {"a relative name typed with slashes", "answer file \"sounds/CHEER\"\nanswer box \"*\" IDNO", true,
         OFN_OVERWRITEPROMPT, "sounds/CHEER.WAV already exists.\nDo you want to replace it?"},
        {"a file not found, in a folder typed before", "answer file \"" + o + "/deep\"\nanswer file \"x\"",
         false, OFN_FILEMUSTEXIST, o + "/deep/x.WAV\nFile not found.\nPlease verify the correct file name was given."},
        {"a path that does not exist", "answer file \"" + o + "/none/x\"", false,
         OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
         o + "/none/x.WAV\nPath does not exist.\nPlease verify the correct path was given."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Headless::Reset();
        ASSERT_TRUE(Headless::Script(c.script));
        // The default extension is taken from the expected text, so the name shown ends as the
        // case expects.
        OPENFILENAME ofn = Ofn("", c.flags, c.box.find(".FTD") != std::string::npos ? "FTD" : "WAV");
        EXPECT_FALSE(c.save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn));
        auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
    }
    // Replacing, the name comes back in the program's spelling.
    Headless::Reset();
    // The same Save As answered IDYES: the returned name uses backslashes although it was typed
    // with slashes.
    ASSERT_TRUE(Headless::Script("answer file \"" + o + "/korvenda\"\nanswer box \"*\" IDYES"));
    OPENFILENAME ofn = Ofn("", OFN_OVERWRITEPROMPT, "FTD");
    EXPECT_TRUE(GetSaveFileName(&ofn));
    EXPECT_STREQ(file_, (backslashed + "\\korvenda.FTD").c_str());
    // The outside folder is not under dir_, so TearDown would not remove it.
    fs::remove_all(outside);
}

TEST_F(CommonDialogs, BadCallsAreRefusedWithTheirError)
{
    OPENFILENAME ofn = Ofn("", 0);
    // 12 is not the structure's size, so the call fails with CDERR_STRUCTSIZE.
    ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    // A null structure also fails; its error code is not checked.
    EXPECT_FALSE(GetOpenFileName(nullptr));
    ofn = Ofn("", 0);
    ofn.nMaxFile = 6;  // too small for "FIGHT1.WAV"
    ASSERT_TRUE(Headless::Script("answer file \"FIGHT1.WAV\""));
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // The answer does not fit in 6 characters, so the call fails with FNERR_BUFFERTOOSMALL and
    // file_ stays empty.
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    EXPECT_STREQ(file_, "");
}

TEST_F(CommonDialogs, ChooseColorAnswers)
{
    struct Case {
        const char* script;
        BOOL ok;
        COLORREF result;
    };
    // An answered colour replaces rgbResult. With no answer the box keeps the initial colour and
    // succeeds; cancel fails and leaves the colour unchanged.
    const Case cases[] = {
        {"answer color 10 20 30", TRUE, RGB(10, 20, 30)},
        {"", TRUE, RGB(200, 100, 50)},  // the default keeps the initial colour
        {"answer cancel", FALSE, RGB(200, 100, 50)},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        // An empty script queues no answer, so the default button is taken.
        if (*c.script) {
            ASSERT_TRUE(Headless::Script(c.script));
        }
        CHOOSECOLOR cc{};
        cc.lStructSize = sizeof cc;
        cc.rgbResult = RGB(200, 100, 50);
        // With CC_RGBINIT, rgbResult is the starting colour, recorded as "200 100 50".
        cc.Flags = CC_FULLOPEN | CC_RGBINIT;
        EXPECT_EQ(ChooseColor(&cc), c.ok) << c.script;
        EXPECT_EQ(cc.rgbResult, c.result) << c.script;
        auto rec = Headless::CommonDialogs();
        ASSERT_EQ(rec.size(), 1u);
        EXPECT_EQ(rec[0].kind, "color");
        EXPECT_EQ(rec[0].initial, "200 100 50");
    }
    // lStructSize left at 0 fails with CDERR_STRUCTSIZE.
    CHOOSECOLOR bad{};
    EXPECT_FALSE(ChooseColor(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
}

}  // namespace
