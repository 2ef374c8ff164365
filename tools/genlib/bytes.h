// Little-endian byte building for the generated files: every field is
// written one by one, so no struct padding or host order reaches a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace genlib {

class Bytes {
public:
    std::vector<uint8_t> data;

    size_t Size() const { return data.size(); }
    void U8(unsigned v) { data.push_back(uint8_t(v)); }
    void U16(unsigned v)
    {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void I16(int v) { U16(uint16_t(int16_t(v))); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    // The characters of s, no terminator.
    void Text(std::string_view s) { data.insert(data.end(), s.begin(), s.end()); }
    // s in a field of n bytes, zero-filled (s is cut to n - 1 characters).
    void Field(std::string_view s, size_t n);
    void Zeros(size_t n) { data.insert(data.end(), n, 0); }
    void Append(const std::vector<uint8_t>& more) { data.insert(data.end(), more.begin(), more.end()); }
    void PadTo(size_t multiple);
    // Patch earlier fields, e.g. sizes known only at the end.
    void SetU16(size_t at, unsigned v);
    void SetU32(size_t at, uint32_t v);
};

// Writes a whole generated file; false (with a message on stderr) when it
// cannot be written completely.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace genlib
