// The two "TEXT" blocks a game keeps for its score displays.
#include <cstring>

#include "seasonenv.h"
#include "teamdata.h"

namespace {

TeamTextChunk* FetchText(LPCSTR file, const char* side)
{
    HGLOBAL h = file ? TeamFetchChunk(nullptr, file, "TEXT") : nullptr;
    if (!h) {
        SeasonMessage("Team Data", "Cannot read the %s team's names from %s", side, file ? file : "(none)");
        return nullptr;
    }
    auto* text = static_cast<TeamTextChunk*>(GlobalLock(h));
    // A failed lock leaves nothing for the caller to release, so the chunk is freed here and null
    // is returned.
    if (!text) GlobalFree(h);
    return text;
}

void Release(TeamTextChunk* text)
{
    if (!text) return;
    // The handle is recovered from the locked pointer, so only a pointer from FetchText can be
    // passed here.
    HGLOBAL h = GlobalHandle(text);
    GlobalUnlock(h);
    GlobalFree(h);
}

}  // namespace

TeamTexts* LoadTeamTexts(LPCSTR homeTeamFile, LPCSTR visitorTeamFile)
{
    // The block is zeroed so that FreeTeamTexts, on a partial load, finds null in any side not yet
    // fetched.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(TeamTexts));
    if (!h) return nullptr;
    auto* texts = static_cast<TeamTexts*>(GlobalLock(h));
    if (!texts) {
        GlobalFree(h);
        return nullptr;
    }
    texts->home = FetchText(homeTeamFile, "home");
    // The visitor is fetched only when the home side loaded, so a failed game shows one message.
    texts->visitor = texts->home ? FetchText(visitorTeamFile, "visiting") : nullptr;
    if (!texts->home || !texts->visitor) {
        // A game cannot show a team it cannot name; the caller refuses it.
        FreeTeamTexts(texts);
        return nullptr;
    }
    return texts;
}

int FreeTeamTexts(TeamTexts* texts)
{
    // Returns 1 whether or not anything was freed.
    if (!texts) return 1;
    Release(texts->home);
    Release(texts->visitor);
    HGLOBAL h = GlobalHandle(texts);
    GlobalUnlock(h);
    GlobalFree(h);
    return 1;
}
