#include "bytes.h"

#include <cstdio>
#include <fstream>

namespace genlib {

void Bytes::Field(std::string_view s, size_t n)
{
    if (n == 0) return;
    size_t k = s.size() < n ? s.size() : n - 1;
    data.insert(data.end(), s.begin(), s.begin() + long(k));
    Zeros(n - k);
}

void Bytes::PadTo(size_t multiple)
{
    while (data.size() % multiple) data.push_back(0);
}

void Bytes::SetU16(size_t at, unsigned v)
{
    data.at(at) = uint8_t(v & 0xFF);
    data.at(at + 1) = uint8_t((v >> 8) & 0xFF);
}

void Bytes::SetU32(size_t at, uint32_t v)
{
    SetU16(at, v & 0xFFFF);
    SetU16(at + 2, v >> 16);
}

// The generators run before the platform layer is built (their pictures are
// compiled into it and into every other module), so they write with the
// standard library rather than through the platform's file calls.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (out) out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace genlib
