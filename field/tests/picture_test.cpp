// Renders the stadium from four cameras and writes each picture as a PNG
// beside the test program's build files, for looking at; a hash of each
// picture pins every pixel.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "field/field.h"

namespace {

// The master palette's colours of the stadium's materials.
const std::map<int, std::array<uint8_t, 3>> kColours = {
    {0, {0, 0, 0}},        {32, {46, 120, 46}},   {34, {72, 40, 120}},   {35, {58, 138, 52}},
    {36, {52, 84, 40}},    {37, {240, 240, 240}}, {38, {250, 220, 40}},  {43, {225, 185, 60}},
    {44, {230, 230, 220}}, {51, {40, 70, 140}},   {54, {235, 235, 235}}, {59, {20, 40, 120}},
    {61, {255, 120, 0}},   {63, {130, 130, 140}},
};

// Writes the 8-bit picture as an RGB PNG, mapping each palette index through kColours; indices
// missing there come out magenta, so an unknown material stands out.
void WritePng(const std::string& path, int w, int h, const std::vector<BYTE>& bits)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(w) * 3);
    // DIB rows are padded to four bytes: a width of 5 gives a stride of 8, while 640 stays 640.
    const int stride = (w + 3) & ~3;
    for (int y = 0; y < h; ++y) {
        // PNG row 0 is the picture's top, which the buffer holds in its last row, h − 1.
        const BYTE* src = &bits[size_t(h - 1 - y) * stride];  // bottom-up
        for (int x = 0; x < w; ++x) {
            auto it = kColours.find(src[x]);
            const auto c = it == kColours.end() ? std::array<uint8_t, 3>{255, 0, 255} : it->second;
            std::copy(c.begin(), c.end(), &row[size_t(x) * 3]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// One camera, given as position, target and magnification, with the hash its rendered bytes must
// give.
struct Shot {
    const char* name;
    double cx, cy, cz, tx, ty, tz, mag;
    uint64_t hash;  // FNV-1a of the picture's bytes
};

// Lets gtest show a failing shot by its name rather than by its bytes.
void PrintTo(const Shot& s, std::ostream* os)
{
    *os << s.name;
}

class Pictures : public ::testing::TestWithParam<Shot> {};

TEST_P(Pictures, ShowTheStadium)
{
    const Shot& s = GetParam();
    SCENE* scene = InitScene();
    ASSERT_NE(scene, nullptr);
    CAMERA cam{};
    cam.Xcamera = s.cx, cam.Ycamera = s.cy, cam.Zcamera = s.cz;
    cam.Xtarget = s.tx, cam.Ytarget = s.ty, cam.Ztarget = s.tz;
    // The rectangle's right and bottom are inclusive, so 0 to 639 by 0 to 479 covers the whole 640
    // by 480 picture.
    cam.RenderRect = {0, 0, 639, 479};
    cam.Magnification = s.mag;
    BITMAPINFO info{};
    // A positive height of 480 means bottom-up rows at 8 bits a pixel, the layout WritePng reads.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 640, 480, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    // Starting from index 0 lets the count below catch any pixel the render leaves unpainted.
    std::vector<BYTE> bits(640 * 480, 0);
    RenderScene(&info, bits.data(), &cam, scene);
    DestroyScene(scene);
    WritePng(std::string(FIELD_PICTURE_DIR) + "/stadium_" + s.name + ".png", 640, 480, bits);

    std::map<int, int> count;
    for (BYTE b : bits) ++count[b];
    EXPECT_EQ(count[0], 0) << "every pixel is covered";
    EXPECT_GT(count[32] + count[35], 640 * 480 / 10) << "grass";
    EXPECT_GT(count[37], 500) << "lines";
    EXPECT_GT(count[54] + count[43], 500) << "numbers and marks";
    // This is 64-bit FNV-1a: start from the offset basis, then for each byte xor it in and
    // multiply by the prime. Any changed pixel changes the hash, and a mismatch prints the new
    // value in hex.
    uint64_t h = 14695981039346656037ull;
    for (BYTE b : bits) h = (h ^ b) * 1099511628211ull;
    EXPECT_EQ(h, s.hash) << std::hex << "0x" << h;
}

// The name generator gives each instance its shot's name, as in
// Cameras/Pictures.ShowTheStadium/sideline.
INSTANTIATE_TEST_SUITE_P(Cameras, Pictures,
                         ::testing::Values(Shot{"sideline", 2600, 0, 900, 0, 0, 0, 0.13, 0x1a62ededf7909487},
                                           Shot{"endzone", 0, -3300, 900, 0, -600, 0, 0.2, 0x800df7e86a38909},
                                           Shot{"overhead", 0, -200, 4200, 0, 0, 0, 0.15, 0x1691b84272e11840},
                                           Shot{"number", 1400, 1080, 250, 492, 1080, 0, 2.0,
                                                0xe3db38adba3b0588}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
