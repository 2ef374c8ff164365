// Shared pieces of the dialog tests: a dialog procedure the test answers
// for, a recorder of WM_COMMAND notifications, and loop short-hands.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plat/dialogs.h"
#include "plat/headless.h"
#include "plat/windows.h"

namespace dlgtest {

constexpr int IDC_GO = 101;
constexpr int IDC_VIEW = 102;
constexpr int IDC_LATE = 103;
constexpr int IDC_NAME = 110;
constexpr int IDC_LIST = 111;
constexpr int IDC_CHECK = 112;
constexpr int IDC_RADIO1 = 113;
constexpr int IDC_RADIO2 = 114;
constexpr int IDC_RADIO3 = 115;
constexpr int IDC_BAR = 116;
constexpr int IDC_LABEL = 117;
constexpr int IDC_NUMBER = 118;

struct Command {
    int id;
    int code;
    HWND control;
    std::string text;  // the control's text when the notification arrived
};

using DlgHandler = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;

// The hook that both window procedures consult before their own defaults. Every test shares this
// one static, and SetUp and TearDown reset it, so a lambda that captured a finished test's locals
// is never called.
inline DlgHandler& DlgAnswers()
{
    static DlgHandler h;
    return h;
}

// Notifications in the order they arrived. The log is shared across tests in the same way and
// cleared in SetUp.
inline std::vector<Command>& Commands()
{
    static std::vector<Command> c;
    return c;
}

// WM_COMMAND is recorded before the hook runs, so a notification is logged even when the hook
// answers it.
inline INT_PTR CALLBACK TestDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_COMMAND) {
        char text[256] = "";
        // Text is read only when lParam names a control. Commands with zero there record an empty
        // string, and longer text is cut to 255 characters.
        if (l) GetWindowText((HWND)l, text, sizeof text);
        Commands().push_back(Command{LOWORD(w), HIWORD(w), (HWND)l, text});
    }
    // The hook's answer wins. Without one, WM_INITDIALOG returns TRUE so the dialog manager sets
    // the default focus, and every other message returns FALSE as unhandled.
    if (DlgAnswers())
        if (auto r = DlgAnswers()(dlg, msg, w, l)) return *r;
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// A plain window procedure for owners and parents; records WM_COMMAND too.
inline LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_COMMAND) Commands().push_back(Command{LOWORD(w), HIWORD(w), (HWND)l, ""});
    if (DlgAnswers())
        if (auto r = DlgAnswers()(hwnd, msg, w, l)) return *r;
    return DefWindowProc(hwnd, msg, w, l);
}

// Registers the class once per process. A failed registration leaves made false, so the next call
// tries again.
inline const char* OwnerClass()
{
    static bool made = false;
    if (!made) {
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "DialogTestOwner";
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        made = RegisterClass(&wc) != 0;
    }
    return "DialogTestOwner";
}

class DialogTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        DlgAnswers() = nullptr;
        Commands().clear();
    }
    void TearDown() override { DlgAnswers() = nullptr; }

    static HWND Owner(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE)
    {
        return CreateWindowEx(0, OwnerClass(), "Owner", style, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                              nullptr);
    }
    // A control of a system class in a plain parent.
    static HWND Control(HWND parent, const char* cls, const char* text, DWORD style, int id, int w = 120,
                        int h = 24)
    {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent,
                              (HMENU)(UINT_PTR)id, nullptr, nullptr);
    }
    // Dispatches whatever is queued and returns as soon as the queue is empty, without waiting.
    static void Drain()
    {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // Runs the loop until the script is done and nothing is left to do now.
    static void RunScript()
    {
        MSG m;
        // The guard caps the loop at 100000 passes so a script that never finishes cannot hang the
        // test. A pass that finds the queue empty still counts.
        for (int guard = 0; guard < 100000 && !Headless::ScriptDone(); ++guard) {
            if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        // Messages still queued after the script ends are dispatched here.
        Drain();
    }
    // Keeps the log's order. With records (110, EN_CHANGE), (101, BN_CLICKED), (110, EN_UPDATE),
    // Codes(110) returns {EN_CHANGE, EN_UPDATE}.
    static std::vector<int> Codes(int id)
    {
        std::vector<int> out;
        for (auto& c : Commands())
            if (c.id == id) out.push_back(c.code);
        return out;
    }
};

}  // namespace dlgtest
