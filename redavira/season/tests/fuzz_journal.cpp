// The data directory's journal, read at start-up: whatever it holds, only a
// whole journal of the program's own shape is carried out, it moves only
// the program's temporary files onto plain names of the data directory,
// and afterwards no journal and no temporary file is left and nothing
// outside the data directory changed.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datachange.h"
#include "fuzzing.h"
#include "seasonenv.h"

namespace fs = std::filesystem;

namespace {
void Quiet(const char*, const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<DataMove> moves;
    if (ReadJournalText(text, moves)) {
        FUZZ_CHECK(!moves.empty() && WriteJournalText(moves) == text);
        for (const DataMove& m : moves) {
            FUZZ_CHECK(IsDataTempName(m.temp));
            FUZZ_CHECK(m.target.find_first_of("\\/:") == std::string::npos && m.target != "." &&
                       m.target != "..");
        }
    }

    fs::path dir = fs::path(fuzzing::Dir()) / "data";
    fs::remove_all(dir);
    fs::create_directories(dir);
    SetSeasonDataDir(dir.c_str());
    SetSeasonMessageSink(Quiet);
    std::ofstream(dir / DATA_JOURNAL_FILE, std::ios::binary) << text;
    for (const char* temp : {"~vk00A1.tmp", "~vk00A2.tmp"}) std::ofstream(dir / temp) << temp;
    const size_t outside =
        size_t(std::distance(fs::directory_iterator(fuzzing::Dir()), fs::directory_iterator()));
    FinishDataChanges();
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        FUZZ_CHECK(name != DATA_JOURNAL_FILE && !IsDataTempName(name));
    }
    FUZZ_CHECK(size_t(std::distance(fs::directory_iterator(fuzzing::Dir()), fs::directory_iterator())) ==
               outside);

    fs::remove_all(dir);
    SetSeasonMessageSink(nullptr);
    SetSeasonDataDir(nullptr);
    fuzzing::Finish();
    return 0;
}
