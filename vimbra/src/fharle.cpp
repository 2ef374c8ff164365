// The preparation tools of the animation data: run statistics, the FHARLE
// table builder, the frame coders (one stream and line by line), the plain
// run-length code of frames and pictures, and the jersey-mask line code.
// Nothing calls these while the game runs; their output is what the
// decoders read, so each coder refuses what the decoders could not read back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "anxint.h"

using namespace vimbra;

namespace {

// Longest run any coder writes: every length goes out as one byte, so capping runs here keeps
// BYTE(n) exact in the FHARLE and plain codes.
constexpr int kMaxRun = 255;
constexpr int kMaxLineBytes = 255;  // the line's length byte counts itself

// ---- Frames in and out ------------------------------------------------------
// A raw frame whose pixel data lies inside its own block.
bool IsRawFrame(const ANXFRAMEHEADER* frame)
{
    // Only uncoded frames are taken: any value in the low 16 bits of Compression means the frame
    // is already coded, while the high half is kept by NewCodedFrame.
    if (!frame || frame->NumRects < 0 || (frame->Compression & 0xFFFF) != 0) return false;
    HGLOBAL h = GlobalHandle(frame);
    if (!h) return true;  // not ours to measure: trust its header
    // Header, rectangles and BufSize pixel bytes must all lie inside the allocation; the 64-bit
    // sum cannot wrap.
    return AnxHeadBytes(frame) + uint64_t(frame->BufSize) <= GlobalSize(h);
}

// A new frame block: the old header and rectangles, then the coded bytes.
PANXFRAMEHEADER NewCodedFrame(const ANXFRAMEHEADER* frame, const std::vector<BYTE>& coded, WORD coding)
{
    const size_t head = AnxHeadBytes(frame);
    // On allocation failure the callers return null and leave the old frame alone.
    auto* out = static_cast<PANXFRAMEHEADER>(ALLOCATE(DWORD(head + coded.size())));
    if (!out) return nullptr;
    std::memcpy(out, frame, head);
    if (!coded.empty()) std::memcpy(reinterpret_cast<LPBYTE>(out) + head, coded.data(), coded.size());
    // The low word takes the coding (1 for line and FHARLE codes, the marker for the plain code);
    // the high flags are kept.
    out->Compression = (frame->Compression & 0xFFFF0000u) | coding;
    return out;
}

// ---- FHARLE coding -------------------------------------------------------------
// Finds the code byte for each (colour, length) the table can say in one go.
class FharleCoder {
public:
    // Builds reverse_, which maps each (colour, length) back to the lowest code byte whose table
    // entry means it; a zero slot means no code.
    explicit FharleCoder(const WORD* table) : t_(table)
    {
        escape_ = FHARLE_ESCAPE(table);
        marker_ = FHARLE_MARKER(table);
        for (int b = 1; b < 256; ++b) {
            const WORD e = table[b];
            // The builder fills every entry with table[0] first, so an entry equal to it was never
            // assigned.
            if (e == table[0]) continue;
            const int colour = e & 0xFF, length = e >> 8;
            if (length >= FHARLE_MAX_COUNTED_RUN || length == 1) continue;  // high byte 1: a literal
            BYTE& slot = reverse_[size_t(colour) * FHARLE_MAX_COUNTED_RUN + size_t(length)];
            // The loop starts at 1, so no slot can hold byte 0 and zero stays free to mean "no
            // code". On duplicates the lowest byte wins.
            if (!slot) slot = BYTE(b);
        }
    }

    // Without an escape byte a run that no code covers cannot be written,
    // and byte 0 would read as an escape instead of a transparent pixel.
    bool Usable() const { return escape_ != 0; }

    // Writes one run; false when the table cannot say it.
    bool Run(std::vector<BYTE>& out, BYTE colour, int n, bool lineForm) const
    {
        // The line form writes only single pixels as literals. The stream form also writes pairs
        // that way, because two literal bytes cost no more than most codes.
        const bool isShort = lineForm ? n == 1 : n < 3;
        if (isShort && Literal(colour)) {
            out.insert(out.end(), size_t(n), colour);
            return true;
        }
        // Cheapest first: a one-byte pair code, then the escape's length code followed by the
        // colour (two bytes).
        if (n < FHARLE_MAX_COUNTED_RUN) {
            if (BYTE pair = Code(colour, n)) {
                out.push_back(pair);
                return true;
            }
            if (BYTE length = Code(escape_, n)) {
                out.push_back(length);
                out.push_back(colour);
                return true;
            }
        }
        // Marker form: the colour's own code byte, then the count.
        if (marker_ < FHARLE_MAX_COUNTED_RUN) {
            if (BYTE colourCode = Code(colour, marker_)) {
                out.push_back(colourCode);
                out.push_back(BYTE(n));
                return true;
            }
        }
        // The three-byte form (escape, count, colour) says any n up to kMaxRun, so every path ends
        // in true.
        out.push_back(escape_);
        out.push_back(BYTE(n));
        out.push_back(colour);
        return true;
    }

private:
    // A byte that both decoders read back as the pixel itself.
    bool Literal(BYTE b) const
    {
        // The escape never stands for itself.
        if (b == escape_) return false;
        // A byte is literal if it is 0, unassigned, or assigned to itself with length 1. When
        // marker_ is 1, a high byte of 1 means the marker form instead, so no byte is literal that
        // way.
        return b == 0 || t_[b] == t_[0] || (t_[b] == WORD(0x100 + b) && marker_ != 1);
    }
    BYTE Code(int colour, int length) const
    {
        return reverse_[size_t(colour) * FHARLE_MAX_COUNTED_RUN + size_t(length)];
    }

    const WORD* t_;
    BYTE escape_ = 0, marker_ = 0;
    // 256 colours by FHARLE_MAX_COUNTED_RUN lengths, zero-filled until the constructor assigns
    // slots.
    std::array<BYTE, 256 * FHARLE_MAX_COUNTED_RUN> reverse_{};
};

// Calls f(colour, length) for each run of a buffer, runs ending at maxRun.
template <typename F>
void ForEachRun(const BYTE* p, size_t n, int maxRun, F&& f)
{
    for (size_t i = 0; i < n;) {
        const BYTE c = p[i];
        size_t j = i + 1;
        while (j < n && p[j] == c && j - i < size_t(maxRun)) ++j;
        f(c, int(j - i));
        i = j;
    }
}

bool LineGeometryFits(const ANXFRAMEHEADER* frame, int width, int lines)
{
    // The rows at their DIB_STRIDE spacing must lie inside BufSize; the 64-bit product cannot
    // overflow.
    return width > 0 && lines > 0 && uint64_t(DIB_STRIDE(width)) * uint64_t(lines) <= frame->BufSize;
}

// Codes each line with code(line, out); puts its byte count in front.
template <typename F>
bool CodeLines(const ANXFRAMEHEADER* frame, int width, int lines, std::vector<BYTE>& out, F&& code)
{
    const BYTE* pixels = reinterpret_cast<const BYTE*>(frame) + AnxHeadBytes(frame);
    const size_t stride = DIB_STRIDE(width);
    for (int y = 0; y < lines; ++y) {
        const size_t start = out.size();
        // A placeholder for the length byte, filled in once the line is coded.
        out.push_back(0);
        if (!code(pixels + size_t(y) * stride, out)) return false;
        const size_t bytes = out.size() - start;
        if (bytes > size_t(kMaxLineBytes)) return false;  // the length would not fit its byte
        // The byte counts itself: a line coded into 10 bytes stores 11.
        out[start] = BYTE(bytes);
        // Pumps once per line so a long frame does not stall the message queue.
        DibPumpMessages();
    }
    return true;
}

// ---- Plain run-length code -------------------------------------------------
// The lowest value the pixels leave unused; 0 when there is none usable.
BYTE PlainMarker(const std::array<bool, 256>& used)
{
    // Values 0 to 254 are searched, so 255 is never chosen. If 0 is the lowest unused value, 0
    // comes back, and the callers refuse it. A zero low word in the Compression field means
    // uncoded, so 0 cannot serve as a marker.
    for (int m = 0; m < 255; ++m)
        if (!used[size_t(m)]) return BYTE(m);
    return 0;
}

void PlainRuns(std::vector<BYTE>& out, const BYTE* p, size_t n, BYTE marker)
{
    ForEachRun(p, n, kMaxRun, [&](BYTE c, int len) {
        // Runs of one or two are copied, since the marker form costs three bytes. Because the
        // marker is a value the pixels never use, it cannot be misread. Example: five 0x40 bytes
        // become marker, 0x40, 5.
        if (len < 3) {
            out.insert(out.end(), size_t(len), c);
        } else {
            out.push_back(marker);
            out.push_back(c);
            out.push_back(BYTE(len));
        }
    });
}

}  // namespace

namespace vimbra {

BYTE MaskSegment(BYTE colour)
{
    // Built at compile time: every colour not listed maps to 0, meaning "not part of the mask".
    // The listed values are at most 14, so they fit the low nibble of the line code.
    static constexpr std::array<BYTE, 256> kMap = [] {
        std::array<BYTE, 256> m{};
        m[1] = 1, m[2] = 3, m[3] = 4, m[4] = 2, m[5] = 5, m[6] = 7, m[7] = 6, m[8] = 9, m[9] = 8;
        m[246] = 10, m[247] = 11, m[248] = 12, m[249] = 14, m[250] = 13;
        return m;
    }();
    return kMap[colour];
}

}  // namespace vimbra

extern "C" {

// ---- Statistics ------------------------------------------------------------------
void FHARLEStartDecompTable(FHARLECOUNTS counts)
{
    // sizeof the type, not of the decayed parameter, so the whole table is cleared.
    if (counts) std::memset(counts, 0, sizeof(FHARLECOUNTS));
}

void FHARLEUpdateDecompTable(const BYTE* pixels, DWORD length, FHARLECOUNTS counts)
{
    if (!pixels || !counts) return;
    // Runs are not capped here: a run longer than the counted lengths adds nothing at all. Counts
    // add up across calls until FHARLEStartDecompTable clears them.
    ForEachRun(pixels, length, INT32_MAX, [&](BYTE c, int n) {
        if (n < FHARLE_MAX_COUNTED_RUN) ++counts[c][n];
    });
    DibPumpMessages();
}

void FHARLEUpdateDecompTableLineByLine(const BYTE* pixels, int width, int lines, FHARLECOUNTS counts)
{
    if (!pixels || !counts || width < 1 || lines < 1) return;
    for (int y = 0; y < lines; ++y)
        ForEachRun(pixels + size_t(y) * size_t(width), size_t(width), INT32_MAX, [&](BYTE c, int n) {
            if (n < FHARLE_MAX_COUNTED_RUN) ++counts[c][n];
        });
    DibPumpMessages();
}

// ---- The table builder --------------------------------------------------------
void FHARLEFinishDecompTable(FHARLECOUNTS counts, WORD* table, int reserve, int wanted)
{
    if (!counts || !table) return;
    constexpr int kLengths = FHARLE_MAX_COUNTED_RUN;
    // The caller's statistics stay as they were: the builder works on a copy.
    auto count = std::make_unique<std::array<std::array<uint64_t, kLengths>, 256>>();
    std::array<uint64_t, 256> colourTotal{};
    std::array<uint64_t, kLengths> lengthTotal{};
    uint64_t largest = 0;
    for (int c = 0; c < 256; ++c) {
        // A colour seen only as single pixels still counts as used (total 1), but single pixels
        // add no weight.
        colourTotal[size_t(c)] = counts[c][1] ? 1 : 0;
        for (int n = 2; n < kLengths; ++n) {
            const uint64_t k = counts[c][n];
            lengthTotal[size_t(n)] += k;
            colourTotal[size_t(c)] += k;
            (*count)[size_t(c)][size_t(n)] = 2 * k;  // pairs weigh double
        }
        largest = std::max(largest, colourTotal[size_t(c)]);
    }

    // Unused colours: the reserved ones, the escape, then the code bytes.
    const int reserved = (reserve & 3) + 1;
    int seen = 0;
    BYTE escape = 0;
    std::vector<int> codeBytes;
    for (int c = 1; c < 256; ++c) {
        if (colourTotal[size_t(c)] != 0) continue;
        if (seen < reserved) {
            ++seen;
            if (seen == reserved)
                escape = BYTE(c);
            else
                colourTotal[size_t(c)] = largest;
        } else {
            codeBytes.push_back(c);
        }
    }
    // 0xFFFF means half of the bytes that are not code bytes: with 100 code bytes, (256 - 100) / 2
    // = 78.
    if (wanted == 0xFFFF) wanted = (256 - int(codeBytes.size())) / 2;

    std::array<int, 256> colours{};
    std::array<int, kLengths> lengths{};
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = i;
    for (int i = 0; i < kLengths; ++i) lengths[size_t(i)] = i;
    auto reorder = [&] {
        std::stable_sort(colours.begin(), colours.end(),
                         [&](int a, int b) { return colourTotal[size_t(a)] > colourTotal[size_t(b)]; });
        std::stable_sort(lengths.begin(), lengths.end(),
                         [&](int a, int b) { return lengthTotal[size_t(a)] > lengthTotal[size_t(b)]; });
    };
    reorder();

    table[0] = escape;
    // Every entry starts equal to table[0], which is what marks it unassigned.
    for (int i = 1; i < 256; ++i) table[i] = table[0];
    // Subtraction saturates at zero so totals never wrap.
    auto takeOff = [](uint64_t& total, uint64_t amount) { total = total > amount ? total - amount : 0; };

    for (size_t k = 0; k < codeBytes.size(); ++k) {
        const int b = codeBytes[k];
        enum { kNone, kColour, kLength, kPair } choice = kNone;
        uint64_t best = 0;
        int bestColour = 0, bestLength = 0;
        // Colour and length codes compete only while fewer than wanted code bytes are left. With
        // 100 code bytes and wanted 78, that is from k = 23 on (77 left). Earlier bytes go to
        // pairs only.
        if (codeBytes.size() - k < size_t(std::max(wanted, 0))) {
            const int c = colours[0];
            if (colourTotal[size_t(c)] > best) {
                choice = kColour, best = colourTotal[size_t(c)], bestColour = c;
            }
            const int n = lengths[0];
            if (lengthTotal[size_t(n)] > best) {
                choice = kLength, best = lengthTotal[size_t(n)], bestLength = n;
            }
        }
        // Pairs are searched only among the 20 heaviest colours and the 20 heaviest lengths.
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j) {
                const int c = colours[size_t(i)], n = lengths[size_t(j)];
                if ((*count)[size_t(c)][size_t(n)] > best) {
                    choice = kPair, best = (*count)[size_t(c)][size_t(n)], bestColour = c, bestLength = n;
                }
            }
        // Nothing left with positive weight: the remaining code bytes keep table[0] and stay
        // unassigned.
        if (choice == kNone) {
            OutputDebugString("Unused FHARLE marker!! - could lose compression efficiency\n\r");
            break;
        }
        switch (choice) {
        case kColour:
            // Colour code: the marker in the high byte. That colour's pair weights are halved back
            // to plain counts and taken off each length's total, and its own total is zeroed so it
            // is not chosen again.
            table[b] = WORD((FHARLE_MARKER(table) << 8) | bestColour);
            for (int n = 0; n < kLengths; ++n) {
                if (!lengthTotal[size_t(n)]) continue;
                uint64_t& v = (*count)[size_t(bestColour)][size_t(n)];
                v /= 2;
                takeOff(lengthTotal[size_t(n)], v);
            }
            colourTotal[size_t(bestColour)] = 0;
            break;
        case kLength:
            // Length code: the escape in the low byte, which the coder writes before the colour.
            // It mirrors the colour case across the colours.
            table[b] = WORD((bestLength << 8) | escape);
            for (int c = 0; c < 256; ++c) {
                if (!colourTotal[size_t(c)]) continue;
                uint64_t& v = (*count)[size_t(c)][size_t(bestLength)];
                v /= 2;
                takeOff(colourTotal[size_t(c)], v);
            }
            lengthTotal[size_t(bestLength)] = 0;
            break;
        case kPair: {
            table[b] = WORD((bestLength << 8) | bestColour);
            uint64_t& v = (*count)[size_t(bestColour)][size_t(bestLength)];
            // The weight is halved only while both totals are still live. It is then taken off
            // both totals and zeroed so the pair is not chosen twice.
            if (colourTotal[size_t(bestColour)] && lengthTotal[size_t(bestLength)]) v /= 2;
            takeOff(colourTotal[size_t(bestColour)], v);
            takeOff(lengthTotal[size_t(bestLength)], v);
            v = 0;
            break;
        }
        case kNone:
            break;
        }
        // Re-ranks after each assignment; stable_sort keeps the lower index first on ties.
        reorder();
    }
}

// ---- Coders ------------------------------------------------------------------------
PANXFRAMEHEADER AnxFHARLEFrame(PANXFRAMEHEADER frame, const WORD* table)
{
    // A null result leaves the frame unchanged and still owned by the caller.
    if (!IsRawFrame(frame) || !table) return nullptr;
    const FharleCoder coder(table);
    if (!coder.Usable()) return nullptr;
    std::vector<BYTE> out;
    const BYTE* pixels = reinterpret_cast<const BYTE*>(frame) + AnxHeadBytes(frame);
    bool ok = true;
    size_t runs = 0;
    ForEachRun(pixels, frame->BufSize, kMaxRun, [&](BYTE c, int n) {
        ok = ok && coder.Run(out, c, n, false);
        // Pumps messages once every 256 runs.
        if ((++runs & 0xFF) == 0) DibPumpMessages();
    });
    if (!ok) return nullptr;
    PANXFRAMEHEADER coded = NewCodedFrame(frame, out, 1);
    // The old block is freed only after the coded one exists.
    if (coded) FREE(frame);
    return coded;
}

PANXFRAMEHEADER AnxFHARLEFrameLineByLine(PANXFRAMEHEADER frame, const WORD* table, int width, int lines)
{
    if (!IsRawFrame(frame) || !table || !LineGeometryFits(frame, width, lines)) return nullptr;
    const FharleCoder coder(table);
    if (!coder.Usable()) return nullptr;
    std::vector<BYTE> out;
    const bool ok = CodeLines(frame, width, lines, out, [&](const BYTE* line, std::vector<BYTE>& o) {
        bool good = true;
        ForEachRun(line, size_t(width), kMaxRun, [&](BYTE c, int n) { good = good && coder.Run(o, c, n, true); });
        return good;
    });
    if (!ok) return nullptr;
    PANXFRAMEHEADER coded = NewCodedFrame(frame, out, 1);
    if (coded) FREE(frame);
    return coded;
}

PANXFRAMEHEADER AnxFrameLineByLine(PANXFRAMEHEADER frame, const WORD* table, int width, int lines)
{
    // With a table this is the FHARLE line code. Without one it is the jersey-mask code.
    if (table) return AnxFHARLEFrameLineByLine(frame, table, width, lines);
    if (!IsRawFrame(frame) || !LineGeometryFits(frame, width, lines)) return nullptr;
    std::vector<BYTE> out;
    const bool ok = CodeLines(frame, width, lines, out, [&](const BYTE* line, std::vector<BYTE>& o) {
        std::vector<BYTE> segments(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x) segments[size_t(x)] = MaskSegment(line[x]);
        // Each byte holds the run in its high nibble and the segment in its low nibble, so runs
        // stop at 15. Example: 20 pixels of segment 3 give 0xF3 then 0x53.
        ForEachRun(segments.data(), segments.size(), 15, [&](BYTE s, int n) { o.push_back(BYTE((n << 4) | s)); });
        return true;
    });
    if (!ok) return nullptr;
    PANXFRAMEHEADER coded = NewCodedFrame(frame, out, 1);
    if (coded) FREE(frame);
    return coded;
}

PANXFRAMEHEADER CompressAnxFrame(PANXFRAMEHEADER frame)
{
    if (!IsRawFrame(frame)) return nullptr;
    const BYTE* pixels = reinterpret_cast<const BYTE*>(frame) + AnxHeadBytes(frame);
    std::array<bool, 256> used{};
    // Marks every value the frame uses, so the marker can be one that never appears.
    for (DWORD i = 0; i < frame->BufSize; ++i) used[pixels[i]] = true;
    const BYTE marker = PlainMarker(used);
    // Refused when the frame uses every value from 0 to 254, or never uses 0.
    if (!marker) return nullptr;
    std::vector<BYTE> out;
    PlainRuns(out, pixels, frame->BufSize, marker);
    // The marker goes in the Compression low word, which is how the reader learns it.
    PANXFRAMEHEADER coded = NewCodedFrame(frame, out, marker);
    if (coded) FREE(frame);
    return coded;
}

PDIB CompressPDIB(PDIB dib, BOOL whole)
{
    if (!IsPlainDib(dib)) return nullptr;
    const int w = dib->biWidth, h = dib->biHeight;
    const size_t stride = DIB_STRIDE(w);
    const BYTE* bits = DIB_BITS(dib);
    // Without the whole flag the rows' padding is left out and runs carry
    // on from one row into the next.
    std::vector<BYTE> pixels;
    if (whole) {
        // The whole flag copies stride times h bytes, padding included.
        pixels.assign(bits, bits + stride * size_t(h));
    } else {
        pixels.reserve(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) pixels.insert(pixels.end(), bits + size_t(y) * stride, bits + size_t(y) * stride + w);
    }
    std::array<bool, 256> used{};
    for (BYTE p : pixels) used[p] = true;
    const BYTE marker = PlainMarker(used);
    if (!marker) return nullptr;
    std::vector<BYTE> out;
    PlainRuns(out, pixels.data(), pixels.size(), marker);
    // The new block is the header and colour table (DIB_PIXEL_OFFSET bytes), then the coded bytes.
    PDIB coded = static_cast<PDIB>(ALLOCATE(DWORD(DIB_PIXEL_OFFSET + out.size())));
    if (!coded) return nullptr;
    std::memcpy(coded, dib, DIB_PIXEL_OFFSET);
    // The marker is ORed into biCompression, and biSizeImage becomes the coded length.
    coded->biCompression |= marker;
    coded->biSizeImage = DWORD(out.size());
    if (!out.empty()) std::memcpy(DIB_BITS(coded), out.data(), out.size());
    // The input is freed only on success. On every earlier return it stays with the caller.
    FREE(dib);
    return coded;
}

void AnxFilterJerseyColors(LPBYTE pixels, int width, int height)
{
    if (!pixels || width < 1 || height < 1) return;
    // The count is computed in size_t so width times height cannot overflow int.
    const size_t n = size_t(width) * size_t(height);
    // Clears every pixel whose colour is not a mask segment, so only segment colours reach the
    // line code.
    for (size_t i = 0; i < n; ++i)
        if (!MaskSegment(pixels[i])) pixels[i] = 0;
}

}  // extern "C"
