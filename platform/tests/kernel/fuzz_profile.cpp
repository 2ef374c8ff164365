// Profile files: every read, and a value written with success reads back.
#include <cstring>

#include "fuzzing.h"
#include "plat/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    const std::string path = fuzzing::WriteFile("game.ini", data, size);
    const char* file = path.c_str();
    static char buffer[4096];
    // The buffer comes back as a run of strings, each ending in NUL, with an empty string after
    // the last one; the loop steps from one name to the next by strlen + 1.
    GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, file);  // the section names
    // The loop stops at the empty string that ends the list, or at the buffer's end if the reply
    // was cut short.
    for (const char* section = buffer; *section && section < buffer + sizeof buffer;
         section += std::strlen(section) + 1) {
        char keys[1024];
        GetPrivateProfileString(section, nullptr, "", keys, sizeof keys, file);
        for (const char* key = keys; *key && key < keys + sizeof keys; key += std::strlen(key) + 1) {
            char value[256];
            GetPrivateProfileString(section, key, "", value, sizeof value, file);
            // The results are not checked; these calls only run the parser over every key the file
            // has.
            GetPrivateProfileInt(section, key, 0, file);
        }
    }
    // The check runs only when the write succeeds. It reads back as "fuzz" and "KEY", so it also
    // needs section and key lookup to ignore case.
    if (WritePrivateProfileString("Fuzz", "key", "value 1", file)) {
        char value[32] = "";
        GetPrivateProfileString("fuzz", "KEY", "", value, sizeof value, file);
        FUZZ_CHECK(std::strcmp(value, "value 1") == 0);
    }
    fuzzing::Finish();
    return 0;
}
