// The field's picture file: a picture that is kept is whole, its header,
// colour table and every row within the file.
#include "fuzzing.h"
#include "internal.h"
#include "plat/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    const std::string path = fuzzing::WriteFile("field.bmp", data, size);
    if (BITMAPINFOHEADER* dib = ReadFieldPicture(path.c_str())) {
        FUZZ_CHECK(dib->biBitCount == 8 && dib->biWidth > 0 && dib->biHeight != 0 && dib->biClrUsed <= 256);
        const uint64_t colours = dib->biClrUsed ? dib->biClrUsed : 256;
        const uint64_t rows = uint64_t(dib->biHeight < 0 ? -int64_t(dib->biHeight) : dib->biHeight);
        const uint64_t bytes = dib->biSize + 4 * colours + ((uint64_t(dib->biWidth) + 3) / 4 * 4) * rows;
        FUZZ_CHECK(bytes <= size - sizeof(BITMAPFILEHEADER));
        FUZZ_CHECK(GlobalSize(GlobalHandle(dib)) >= bytes);
        FreeLocked(dib);
    }
    fuzzing::Finish();
    return 0;
}
