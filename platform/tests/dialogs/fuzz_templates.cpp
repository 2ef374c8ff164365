// Dialog and menu templates, as a module's resources hold them: whatever the
// bytes, a dialog is made or refused, and a menu is loaded or refused.
#include <algorithm>
#include <vector>

#include "fuzzing.h"
#include "plat/dialogs.h"
#include "plat/module.h"
#include "plat/user.h"

namespace {

std::vector<BYTE> dialogBytes(1), menuBytes(1);

// Resources whose bytes each input replaces: dialog 1 and menu 1.
PLAT_RESOURCE resources[] = {
    {nullptr, WORD(size_t(RT_DIALOG)), nullptr, 1, nullptr, 0},
    {nullptr, WORD(size_t(RT_MENU)), nullptr, 1, nullptr, 0},
};
const PLAT_EXPORT_ENTRY kNoExports[] = {{nullptr, 0}};
const PLAT_MODULE_DESC kModule = {"FUZZTMPL", FALSE, nullptr, kNoExports, 0, resources, 2};
__attribute__((constructor)) void Record()
{
    PlatRecordModule(&kModule);
}

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    // A 16-bit length, that many bytes of dialog, then the menu.
    fuzzing::Steer in{data, size};
    const size_t split = std::min(size_t(in.Next() | in.Next() << 8), in.size);
    dialogBytes.assign(in.data, in.data + split);
    menuBytes.assign(in.data + split, in.data + in.size);
    resources[0].data = dialogBytes.data();
    resources[0].size = DWORD(dialogBytes.size());
    resources[1].data = menuBytes.data();
    resources[1].size = DWORD(menuBytes.size());
    HINSTANCE inst = GetModuleHandle("FUZZTMPL");
    FUZZ_CHECK(inst != nullptr);
    if (HWND dlg = CreateDialogParam(inst, MAKEINTRESOURCE(1), nullptr, Quiet, 0)) {
        UpdateWindow(dlg);
        DestroyWindow(dlg);
    }
    if (HMENU menu = LoadMenu(inst, MAKEINTRESOURCE(1))) {
        GetMenuItemCount(menu);
        DestroyMenu(menu);
    }
    fuzzing::Finish();
    return 0;
}
