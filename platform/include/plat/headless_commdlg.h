// The headless record of the common dialogs, for tests.
#pragma once

#include <string>
#include <vector>

#include "plat/commdlg.h"

namespace Headless {

struct CommonDialogRecord {
    std::string kind;  // "open", "save" or "color"
    std::string title;
    std::string filter;   // the filter pairs joined with '|'
    std::string initial;  // the initial name (or colour as "r g b")
    DWORD flags;
    bool accepted;
    std::string result;  // the returned path (or colour as "r g b")
};

// Every common dialog since the last Reset, in order.
PLATAPI std::vector<CommonDialogRecord> CommonDialogs();

}  // namespace Headless
