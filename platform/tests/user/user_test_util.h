// A window class whose procedure a test can answer for, message by message,
// and short-hands for running the loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "plat/headless.h"
#include "plat/user.h"

namespace usertest {

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// The current test's answers; anything it leaves goes to DefWindowProc.
inline Handler& Answers()
{
    static Handler h;
    return h;
}

inline LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (Answers())
        if (auto r = Answers()(hwnd, msg, w, l)) return *r;
    return DefWindowProc(hwnd, msg, w, l);
}

inline const char* TestClass(UINT style = 0)
{
    // One class per style, registered once for the whole program.
    static std::vector<std::pair<UINT, std::string>> made;
    for (auto& [s, name] : made)
        if (s == style) return name.c_str();
    std::string name = "UserTest" + std::to_string(style);
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = TestProc;
    wc.cbWndExtra = 16;
    wc.lpszClassName = name.c_str();
    EXPECT_NE(RegisterClass(&wc), 0);
    made.emplace_back(style, name);
    return made.back().second.c_str();
}

class UserTest : public ::testing::Test {
protected:
    void SetUp() override { Answers() = nullptr; }
    void TearDown() override { Answers() = nullptr; }

    HWND Top(int x = 100, int y = 100, int w = 200, int h = 150, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
             UINT cls = 0)
    {
        return CreateWindowEx(0, TestClass(cls), "Top", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    }
    HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE, UINT cls = 0)
    {
        return CreateWindowEx(0, TestClass(cls), "Child", style, x, y, w, h, parent, (HMENU)(UINT_PTR)id, nullptr,
                              nullptr);
    }
    // Dispatches everything already waiting, without letting time pass.
    static void Drain()
    {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // The traced messages of one window, in order, keeping only `kinds`
    // when given.
    static std::vector<UINT> Trace(HWND hwnd, std::vector<UINT> kinds = {})
    {
        std::vector<UINT> out;
        for (auto& t : Headless::TracedMessages()) {
            if (t.hwnd != hwnd) continue;
            if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), t.message) == kinds.end()) continue;
            out.push_back(t.message);
        }
        return out;
    }
};

}  // namespace usertest
