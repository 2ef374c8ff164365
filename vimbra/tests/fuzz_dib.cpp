// Bitmap files: a picture that opens can be measured and copied, and written
// out it reads back the same.
#include <cstring>

#include "fuzzing.h"
#include "vimbra/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    const std::string path = fuzzing::WriteFile("PICTURE.BMP", data, size);
    if (PDIB dib = OpenDIB(path.c_str())) {
        ChecksumDIB(dib);
        int left = 0, right = 0, bottom = 0, top = 0;
        GetDIBMinRect(dib, &left, &right, &bottom, &top);
        if (PDIB copy = CopyDIB(dib)) DeleteDIB(copy);
        const std::string out = fuzzing::Dir() + "/WRITTEN.BMP";
        if (WriteDIB(out.c_str(), dib)) {
            PDIB again = OpenDIB(out.c_str());
            FUZZ_CHECK(again != nullptr);
            FUZZ_CHECK(again->biWidth == dib->biWidth && again->biHeight == dib->biHeight);
            FUZZ_CHECK(ChecksumDIB(again) == ChecksumDIB(dib));
            DeleteDIB(again);
        }
        DeleteDIB(dib);
    }
    fuzzing::Finish();
    return 0;
}
