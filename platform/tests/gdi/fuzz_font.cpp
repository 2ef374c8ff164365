// Font files, bitmap and outline: whatever a file holds, adding it and
// drawing with its faces at several sizes ends, and removing it succeeds.
#include "fuzzing.h"
#include "plat/gdi.h"
#include "plat/user.h"

namespace {

// The faces the generated fonts carry, and the damaged test font's.
const char* const kFaces[] = {"fdlg", "LiquidCrystal", "scoreboard", "Damaged"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    const std::string path = fuzzing::WriteFile("FONT.FON", data, size);
    if (AddFontResource(path.c_str()) > 0) {
        HDC dc = GetDC(nullptr);
        for (const char* face : kFaces) {
            for (int height : {-12, 16, -40}) {
                HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
                HGDIOBJ old = SelectObject(dc, font);
                TEXTMETRIC tm;
                GetTextMetrics(dc, &tm);
                SIZE extent;
                GetTextExtentPoint32(dc, "Ag09 ", 5, &extent);
                TextOut(dc, 10, 10, "Ag09 \xE9", 6);
                SelectObject(dc, old);
                DeleteObject(font);
            }
        }
        ReleaseDC(nullptr, dc);
        FUZZ_CHECK(RemoveFontResource(path.c_str()));
    }
    fuzzing::Finish();
    return 0;
}
