// Catalogues and the team catalogue: every lookup, and an entry appended with
// success (the texts the program's changes stage) is found, and removing it
// again gives back the catalogue's entries.
#include <cstring>
#include <string>
#include <vector>

#include "catalog.h"
#include "datachange.h"
#include "fuzzing.h"
#include "seasonenv.h"

namespace {

void Quiet(const char*, const char*) {}

std::vector<std::string> Names(const char* catalogue)
{
    char* list = nullptr;
    std::vector<std::string> out;
    if (BuildCatalogueList(catalogue, &list) < 0) return out;
    for (int i = 0; const char* n = GetListItem(list, i); ++i) out.push_back(n);
    FreeNameList(list);
    return out;
}

bool Replace(const char* catalogue, const std::string& text)
{
    DataChange change;
    return change.Stage(catalogue, text) && change.Commit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    SetSeasonDataDir(fuzzing::Dir().c_str());
    SetSeasonMessageSink(Quiet);
    ResetTeamInfoLookup();
    fuzzing::WriteFile(COACH_INFO_FILE, data, size);
    fuzzing::WriteFile(TEAM_INFO_FILE, data, size);

    const std::vector<std::string> before = Names(COACH_INFO_FILE);
    char out[600];
    for (const std::string& name : before) {
        GetCatalogueFileName(COACH_INFO_FILE, out, sizeof out, name.c_str());
        GetCatalogueDisplayName(COACH_INFO_FILE, out, out, sizeof out);
    }
    // An entry added and taken away again as an import and a delete do it.
    std::string text;
    if (CatalogueTextWith(COACH_INFO_FILE, "NEWENTRY.CPF", "New Entry", text) == 0) {
        FUZZ_CHECK(Replace(COACH_INFO_FILE, text));
        FUZZ_CHECK(GetCatalogueFileName(COACH_INFO_FILE, out, sizeof out, "New Entry") == 0);
        FUZZ_CHECK(std::strcmp(out, "NEWENTRY.CPF") == 0);
        FUZZ_CHECK(CatalogueTextWithout(COACH_INFO_FILE, "New Entry", text) == 1);
        FUZZ_CHECK(Replace(COACH_INFO_FILE, text));
        FUZZ_CHECK(Names(COACH_INFO_FILE) == before);
    }

    for (int k = 0; k < 5; ++k) {
        int count = 0;
        char* list = BuildTeamInfoList(k, &count);
        if (list && count > 0) LookupTeamInfoField(k, GetListItem(list, 0), 4 - k, out, sizeof out);
        FreeNameList(list);
    }
    SetSeasonMessageSink(nullptr);
    fuzzing::Finish();
    return 0;
}
