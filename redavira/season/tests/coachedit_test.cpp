/*
 * Tests the coach editor dialog against a 76-byte coach file written into a temporary folder named
 * for the process. The fixture writes that file and an opener window, and routes season messages
 * into teamtest's recorder. Each test opens the editor with OpenCoachEditor and drives it either
 * by sending messages or through a headless input script. It then checks the bytes on disk,
 * coach.inf, the recorded messages and the message boxes. The helpers address scroll bar k and its
 * value label by offset from the first scroll bar's id, so bar k is read and moved the same way in
 * every test.
 */
#include "coachedit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "seasonenv.h"
#include "teamtest.h"

namespace fs = std::filesystem;

namespace {

using teamtest::messages;
using teamtest::Record;

using Bytes = std::vector<char>;

class CoachEditor : public ::testing::Test {
   protected:
    void SetUp() override
    {
        teamtest::PrepareDialogs();
        // The process id keeps runs in parallel processes apart. remove_all clears what an earlier
        // run with the same id left, so every test starts from an empty folder.
        dir_ = fs::temp_directory_path() / ("coachedit_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Messages the season code reports land in teamtest's messages vector, which the tests
        // compare word for word.
        SetSeasonMessageSink(Record);
        messages.clear();
        // Reset leaves MessageBoxes() holding only the boxes this test causes.
        Headless::Reset();
        // A name with bytes after its NUL, and bytes 70, 71 and 75 that no
        // control shows.
        file_.assign(76, 0);
        std::strcpy(file_.data(), "Genius");
        // This byte lies after the name's NUL. An unchanged save must keep it, because
        // SavingUnchangedRewritesTheSameBytes compares the whole file. A new name must clear it,
        // which the scroll test checks at byte 40.
        file_[40] = 'j';
        // Bar k shows byte 64 + k. For example, values[0] = 8 is what bar 0 opens at, and
        // values[10] = 5 at byte 74 is bar 10.
        const char values[12] = {8, 6, 6, 3, 6, 6, 6, 6, 7, 7, 5, 9};
        std::memcpy(file_.data() + 64, values, 12);
        // These overwrite values[6], values[7] and values[11] (6, 6, 9). The saves must carry
        // these hidden bytes through unchanged.
        file_[70] = 1;
        file_[71] = 10;
        file_[75] = 9;
        path_ = (dir_ / "GENIUS.CPF").string();
        // file_ stays in memory as the expected content of an unchanged save.
        std::ofstream(path_, std::ios::binary).write(file_.data(), 76);
        // The opener must still be visible after the editor closes, as
        // SavingUnchangedRewritesTheSameBytes checks.
        opener_ =
            CreateWindow("STATIC", "team editor", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // A Save that succeeds has already destroyed the dialog. A failed ASSERT can leave dialog_
        // null. IsWindow keeps both cases from a second destroy.
        if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
        DestroyWindow(opener_);
        SetSeasonMessageSink(nullptr);
        Headless::Reset();  // a folder made read-only can be written again
        fs::remove_all(dir_);
    }
    Bytes ReadFile() const
    {
        std::ifstream in(path_, std::ios::binary);
        // Reads every byte as stored, so a comparison with file_ sees the bytes after the name's
        // NUL too.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int Value(int k) const
    {
        // The scroll bars have consecutive ids, so k picks bar k.
        return int(SendDlgItemMessage(dialog_, IDC_COACH_FIRST_SCROLL + k, SBM_GETPOS, 0, 0));
    }
    void Scroll(int k, int code, int thumb = 0)
    {
        // This is the notification a scroll bar control sends to its parent. The low word is the
        // code, the high word is the thumb position (read only for the thumb codes), and lParam is
        // the bar's window.
        SendMessage(dialog_, WM_HSCROLL, MAKELONG(code, thumb),
                    LPARAM(GetDlgItem(dialog_, IDC_COACH_FIRST_SCROLL + k)));
    }
    std::string Text(int id) const
    {
        // Zero-filled, so a missing control reads as an empty string.
        char text[80] = {};
        GetDlgItemText(dialog_, id, text, sizeof text);
        return text;
    }
    fs::path dir_;
    std::string path_;
    Bytes file_;
    HWND opener_ = nullptr;
    HWND dialog_ = nullptr;
};

// A new name saved is the name the coach list shows for the coach's file,
// in one step, each other line as it was: under its own name, with the
// file's name in brackets when another coach shows that name, under the
// file's name when it has none.
TEST_F(CoachEditor, ASavedNewNameIsTheOneTheCoachListShows)
{
    // For each typed name, this is the coach.inf line expected for GENIUS.CPF after the save.
    const struct {
        const char* typed;
        const char* listed;
    } kCases[] = {
        {"Wizard", "GENIUS.CPF,Wizard\r\n"},
        {"Air Coach", "GENIUS.CPF,Air Coach (GENIUS.CPF)\r\n"},
        {"", "GENIUS.CPF,GENIUS.CPF\r\n"},
        {"Genius", "GENIUS.CPF,Genius\r\n"},  // unchanged: the list is not rewritten
    };
    // The coach list is read and rewritten in this folder. The call at the end restores the
    // default.
    SetSeasonDataDir(dir_.c_str());
    // "Air Coach" already names another coach, which makes the second case bracket the file name.
    // The last line has no CRLF, and it must come back exactly as written.
    const std::string others = "AIR.CPF,Air Coach\r\nBALANCE.CPF,Balanced";
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        // The previous case's save changed both files, so each case rewrites them.
        std::ofstream(path_, std::ios::binary).write(file_.data(), 76);
        std::ofstream(dir_ / "coach.inf", std::ios::binary) << "GENIUS.CPF,Genius\r\n" << others;
        dialog_ = OpenCoachEditor(nullptr, path_.c_str(), opener_);
        ASSERT_NE(dialog_, nullptr);
        SetDlgItemText(dialog_, IDC_COACH_NAME, c.typed);
        SendMessage(dialog_, WM_COMMAND, IDC_COACH_SAVE, 0);
        // A successful Save closes the editor, which is why dialog_ can be reopened on the next
        // pass.
        EXPECT_FALSE(IsWindow(dialog_));
        std::ifstream in(dir_ / "coach.inf", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.listed + others);
        // data() reads as a C string up to the first NUL. For the empty case, the name's first
        // byte is 0.
        EXPECT_EQ(std::string(ReadFile().data()), c.typed);
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(Headless::MessageBoxes().empty());
        // Nothing of the change is left behind.
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().rfind("~vk", 0), std::string::npos);
    }
    SetSeasonDataDir(nullptr);
}

// With nothing edited, Save rewrites all 76 bytes as loaded, including the 'j' after the name's
// NUL.
TEST_F(CoachEditor, SavingUnchangedRewritesTheSameBytes)
{
    dialog_ = OpenCoachEditor(nullptr, path_.c_str(), opener_);
    ASSERT_NE(dialog_, nullptr);
    EXPECT_EQ(Text(IDC_COACH_NAME), "Genius");
    EXPECT_EQ(Value(0), 8);
    EXPECT_EQ(Text(1002), "8");
    EXPECT_EQ(Value(10), 5);
    // Opening with in as well as out keeps the stream from truncating. Only the first four bytes
    // change.
    std::ofstream(path_, std::ios::binary | std::ios::in).write("XXXX", 4);  // proves the save writes
    SendMessage(dialog_, WM_COMMAND, IDC_COACH_SAVE, 0);
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_EQ(ReadFile(), file_);
    EXPECT_TRUE(IsWindowVisible(opener_));
}

// Each case starts from the position the previous case left. Bar 0 goes 8 → 9, then clamps at 10
// twice. Bar 3 goes 3 → 2, then clamps at 1. Bar 9 goes 7 → 10, then the thumb sets 4. Bar 10 goes
// 5 → 6, then the thumb sets 10.
TEST_F(CoachEditor, ScrollingStaysWithinOneToTenAndNeverWritesIntoTheName)
{
    dialog_ = OpenCoachEditor(nullptr, path_.c_str(), opener_);
    ASSERT_NE(dialog_, nullptr);
    struct {
        int k, code, thumb, expect;
    } cases[] = {
        {0, SB_LINERIGHT, 0, 9},        {0, SB_PAGERIGHT, 0, 10}, {0, SB_LINERIGHT, 0, 10},
        {3, SB_LINELEFT, 0, 2},         {3, SB_LEFT, 0, 1},       {3, SB_PAGELEFT, 0, 1},
        {9, SB_RIGHT, 0, 10},           {9, SB_THUMBTRACK, 4, 4}, {10, SB_LINERIGHT, 0, 6},
        {10, SB_THUMBPOSITION, 10, 10},
    };
    for (auto c : cases) {
        Scroll(c.k, c.code, c.thumb);
        EXPECT_EQ(Value(c.k), c.expect) << c.k << " " << c.code;
        // The test checks the label beside every bar it moves except bar 10.
        if (c.k != 10) {
            EXPECT_EQ(Text(IDC_COACH_FIRST_STATIC + c.k), std::to_string(c.expect));
        }
    }
    EXPECT_EQ(Text(IDC_COACH_NAME), "Genius");
    SetDlgItemText(dialog_, IDC_COACH_NAME, "Rethought");
    SendMessage(dialog_, WM_COMMAND, IDC_COACH_SAVE, 0);
    Bytes saved = ReadFile();
    ASSERT_EQ(saved.size(), 76u);
    EXPECT_STREQ(saved.data(), "Rethought");
    EXPECT_EQ(saved[40], 0);  // a new name is written whole
    // These are the final positions from the cases above: bar 0 at 10, bar 3 at 1, bar 9 at 4 and
    // bar 10 at 10, at bytes 64 + k. Bytes 70 and 75 keep their loaded values.
    EXPECT_EQ(saved[64], 10);
    EXPECT_EQ(saved[67], 1);
    EXPECT_EQ(saved[73], 4);
    EXPECT_EQ(saved[74], 10);
    EXPECT_EQ(saved[70], 1);
    EXPECT_EQ(saved[75], 9);
}

// A null path and a missing file both open a default coach. Only the missing file sends a message.
TEST_F(CoachEditor, ANewCoachWithoutAFileSaysNothingWasSaved)
{
    for (bool missingFile : {false, true}) {
        // Messages and boxes carry over between passes, so each pass clears them.
        messages.clear();
        Headless::Reset();
        std::string gone = (dir_ / "GONE.CPF").string();
        dialog_ = OpenCoachEditor(nullptr, missingFile ? gone.c_str() : nullptr, opener_);
        ASSERT_NE(dialog_, nullptr);
        EXPECT_EQ(messages.size(), missingFile ? 1u : 0u);
        if (missingFile) {
            EXPECT_EQ(messages[0], "Bad file open|Unable to open coaching personality file " + gone +
                                       ": there is no such file.");
        }
        EXPECT_EQ(Text(IDC_COACH_NAME), "New Coach");
        // Every bar checked here opens at 5. The coach behind the dialog, seen through
        // EditedCoach(), holds the same defaults.
        for (int k : {0, 1, 2, 3, 4, 5, 8, 9, 10}) EXPECT_EQ(Value(k), 5) << k;
        EXPECT_STREQ(EditedCoach()->szName, "New Coach");
        EXPECT_EQ(EditedCoach()->bDeepThought, 5);
        // With no file to write, Save closes the editor with a single box containing "nothing was
        // saved", and no file is created.
        SendMessage(dialog_, WM_COMMAND, IDC_COACH_SAVE, 0);
        EXPECT_FALSE(IsWindow(dialog_));
        auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("nothing was saved"), std::string::npos);
        EXPECT_FALSE(fs::exists(gone));
    }
}

// A coach in a folder that cannot be written is shown as its file holds it:
// reading needs no write access. Its Save says why nothing was saved and
// keeps the editor open with the edits; the file stays as it was.
TEST_F(CoachEditor, ACoachInAReadOnlyFolderIsShownAndItsSaveSaysWhyItFails)
{
    // GTEST_SKIP ends the test here when the headless layer cannot make the folder read-only.
    if (!Headless::MakeReadOnly(dir_.string())) GTEST_SKIP() << "no read-only folder can be made here";
    dialog_ = OpenCoachEditor(nullptr, path_.c_str(), opener_);
    ASSERT_NE(dialog_, nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(Text(IDC_COACH_NAME), "Genius");
    EXPECT_EQ(Value(0), 8);
    // Lowers bar 0 from 8 to 7 so there is an edit that a failed save must not lose.
    Scroll(0, SB_LINELEFT);
    SendMessage(dialog_, WM_COMMAND, IDC_COACH_SAVE, 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The coaching personality file " + path_ + " could not be written: its folder " +
                                 dir_.string() + " is read-only.\nNothing was saved.");
    EXPECT_TRUE(IsWindow(dialog_));
    EXPECT_EQ(Value(0), 7);
    EXPECT_EQ(ReadFile(), file_);
    // Cancel closes the editor without writing.
    SendMessage(dialog_, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog_));
}

TEST_F(CoachEditor, AShortFileIsANewCoachAndIsNotWrittenOver)
{
    // trunc drops the 76 bytes. A 4-byte file opens as a new coach, and Cancel must leave its four
    // bytes as they were.
    std::ofstream(path_, std::ios::binary | std::ios::trunc).write("Half", 4);
    dialog_ = OpenCoachEditor(nullptr, path_.c_str(), opener_);
    ASSERT_NE(dialog_, nullptr);
    EXPECT_EQ(Text(IDC_COACH_NAME), "New Coach");
    SendMessage(dialog_, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_EQ(ReadFile(), Bytes({'H', 'a', 'l', 'f'}));
}

}  // namespace

namespace {

// A person presses a bar (held 120 ms) and then a key: the key moves the bar
// pressed, whether the press was on its track or on one of its arrows, and
// no other; Save keeps what the keys did.
TEST_F(CoachEditor, APressOnABarGivesThatBarTheKeys)
{
    dialog_ = OpenCoachEditor(nullptr, path_.c_str(), opener_);
    ASSERT_NE(dialog_, nullptr);
    // The dialog is shown and its pending messages are pumped before the bars' screen rectangles
    // are read for the script's presses.
    ShowWindow(dialog_, SW_SHOW);
    teamtest::Pump();
    const struct {
        const char* where;
        int k;      // the bar's field
        int along;  // the press's place from the bar's left edge (-1: from its right)
        const char* key;
        int expect;
    } cases[] = {
        {"Go For The Win's track", 4, 30, "END", 10},
        {"Field Position's right arrow", 8, -4, "HOME", 1},
        {"Run-Oriented's left arrow", 10, 4, "END", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        RECT bar;
        GetWindowRect(GetDlgItem(dialog_, IDC_COACH_FIRST_SCROLL + c.k), &bar);
        // A negative along counts from the right edge. For example, -4 puts the press 4 pixels
        // inside the right edge. y is the bar's vertical middle.
        const LONG x = c.along >= 0 ? bar.left + c.along : bar.right + c.along, y = (bar.top + bar.bottom) / 2;
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        // The script presses at the point, releases 120 ms later, then sends the key 200 ms after
        // that.
        ASSERT_TRUE(Headless::Script("down " + at + "\nafter 120 up " + at + "\nafter 200 key " + c.key));
        MSG msg;
        // IsDialogMessage handles keys first, as a modeless dialog's loop does. The guard stops
        // the loop if the script never finishes.
        for (int guard = 0; guard < 100000 && !Headless::ScriptDone(); ++guard)
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && !IsDialogMessage(dialog_, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        teamtest::Pump();
        EXPECT_EQ(Value(c.k), c.expect);
        // Bar 0 staying at 8 shows the key moved only the pressed bar.
        EXPECT_EQ(Value(0), 8) << "Intelligence";
    }
    SendMessage(dialog_, WM_COMMAND, IDC_COACH_SAVE, 0);
    const Bytes saved = ReadFile();
    ASSERT_EQ(saved.size(), 76u);
    // These check bytes 64 + k after the save: bar 0 unchanged at 8, bar 4 at 10, bar 8 at 1 and
    // bar 10 at 10.
    EXPECT_EQ(saved[64], 8);
    EXPECT_EQ(saved[68], 10);
    EXPECT_EQ(saved[72], 1);
    EXPECT_EQ(saved[74], 10);
}

}  // namespace
