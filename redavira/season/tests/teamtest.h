// What the team management tests share: the season's messages recorded, and
// what the team dialogs need around them (the custom controls with their
// default pictures, and a dialog class for the skinned templates).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "plat/windows.h"
#include "teamdata.h"
#include "teamdialogs.h"

namespace teamtest {

// "caption|text" of every season message since the last Clear.
inline std::vector<std::string>& Messages()
{
    static std::vector<std::string> messages;
    return messages;
}
inline std::vector<std::string>& messages = Messages();
inline void Record(const char* caption, const char* text)
{
    Messages().push_back(std::string(caption) + "|" + text);
}

// Runs the posted messages (scroll notices come through the queue).
inline void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// A global block's bytes.
inline std::vector<BYTE> Contents(HGLOBAL h)
{
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    std::vector<BYTE> v(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return v;
}

// Bitmap files built byte by byte, so each fault stands alone.
struct Bmp {
    int width = SMLG_WIDTH, height = SMLG_HEIGHT, planes = 1, bits = 8, compression = 0, colours = 0;
    int gap = 0;  // bytes between the colour table and the rows
    int cut = 0;  // bytes missing at the end
    BYTE fill = 7;
    std::vector<char> Bytes() const
    {
        int stride = (width * bits / 8 + 3) & ~3;
        int rows = stride * (height < 0 ? -height : height);
        std::vector<char> b(14 + 40 + 1024 + gap + rows, 0);
        auto put32 = [&](size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
        auto put16 = [&](size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
        b[0] = 'B';
        b[1] = 'M';
        put32(2, uint32_t(b.size()));
        put32(10, uint32_t(14 + 40 + 1024 + gap));
        put32(14, 40);
        put32(18, uint32_t(width));
        put32(22, uint32_t(height));
        put16(26, uint16_t(planes));
        put16(28, uint16_t(bits));
        put32(30, uint32_t(compression));
        put32(46, uint32_t(colours));
        for (int i = 0; i < 1024; ++i) b[54 + i] = char(i & 0xFF);
        std::memset(b.data() + 14 + 40 + 1024 + gap, fill, size_t(rows));
        b.resize(b.size() - size_t(cut));
        return b;
    }
};

}  // namespace teamtest
