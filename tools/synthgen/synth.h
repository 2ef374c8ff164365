// The sixteen wave files of the data directory: eight game effects at
// 22050 Hz and eight fight songs at 11025 Hz, synthesised from fixed seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synthgen {

struct Sound {
    std::string file;
    int rate = 0;
    std::vector<int16_t> samples;
};

// Every sound in file-name order.
std::vector<Sound> MakeAllSounds();

// Building blocks, shared by the effects and the songs.
using Signal = std::vector<double>;
// Samples in a length given in milliseconds, rounded half up.
size_t SamplesIn(int milliseconds, int rate);
// Scales the signal so its largest sample is at `peakDb` below full scale,
// then rounds half away from zero and clips to 16 bits.
std::vector<int16_t> ToPcm(const Signal& s, double peakDb);

Sound MakeEffect(const std::string& file);
Sound MakeFightSong(int k);  // 1..8

}  // namespace synthgen
