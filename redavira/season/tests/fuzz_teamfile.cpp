// Exported team files: whatever the file holds, an import writes only files
// of the data directory, as many as it says it wrote besides the team list
// it enters a team into (so no temporary file is left behind, and none after
// a refusal), and touches nothing outside.
#include <filesystem>
#include <string>

#include "fuzzing.h"
#include "seasonenv.h"
#include "teamexport.h"

namespace fs = std::filesystem;

namespace {
void Quiet(const char*, const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    fs::path out = fs::path(fuzzing::Dir()) / "import";
    fs::remove_all(out);
    fs::create_directories(out);
    SetSeasonDataDir(out.c_str());
    SetSeasonMessageSink(Quiet);
    std::string ftd = fuzzing::WriteFile("team.FTD", data, size);
    size_t before = std::distance(fs::directory_iterator(fuzzing::Dir()), fs::directory_iterator());

    ExportedTeamHeader header;
    int written = ImportTeamFile(ftd.c_str(), &header);
    size_t made = 0;
    for (auto it = fs::directory_iterator(out); it != fs::directory_iterator(); ++it)
        made += it->path().filename() != "teams.inf";
    FUZZ_CHECK(written < 0 ? made == 0 : made == size_t(written));
    FUZZ_CHECK(size_t(std::distance(fs::directory_iterator(fuzzing::Dir()), fs::directory_iterator())) ==
               before);

    fs::remove_all(out);
    SetSeasonMessageSink(nullptr);
    SetSeasonDataDir(nullptr);
    fuzzing::Finish();
    return 0;
}
