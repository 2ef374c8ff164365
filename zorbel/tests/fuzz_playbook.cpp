// Playbook files: opening, every play and formation read back, and a rename
// that reports success leaves a playbook that opens again with the new name.
#include <cstring>

#include "fuzzing.h"
#include "zorbel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    const std::string path = fuzzing::WriteFile("BOOK.PBK", data, size);
    if (PBK_REF* book = OpenPlaybook(path.c_str(), nullptr)) {
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < book->nPlays[side]; ++i)
                fuzzing::ReleaseBlock(RetrievePlay(book, &book->plList[side][i]));
            for (int i = 0; i < book->nForms[side]; ++i)
                fuzzing::ReleaseBlock(RetrieveFormation(book, &book->flList[side][i]));
        }
        PlaybookNameFromRef(book);
        bool renamed = book->nPlays[0] > 0 && RenamePlay(book, &book->plList[0][0], 0, "Fuzzed Name") >= 0;
        ClosePlaybook(book);
        if (renamed) {
            PBK_REF* again = OpenPlaybook(path.c_str(), nullptr);
            FUZZ_CHECK(again != nullptr);
            FUZZ_CHECK(GetPlayId(again, 0, "Fuzzed Name") >= 0);
            ClosePlaybook(again);
        }
    }
    fuzzing::Finish();
    return 0;
}
