// Loading a coach personality from its ".cpf" file.
#include <cstring>

#include "coachint.h"

using namespace ombrek;

// A file that is missing or shorter than one record is refused and the
// side's personality stays as it was, so a half-read file never leaves the
// coach with a mixed-up personality.
extern "C" int SetPersonality(HGLOBAL hCoach, int nSide, LPCSTR lpszFile)
{
    Locked<t_game_coach> gc(hCoach);
    if (!gc || !lpszFile) return 0;

    t_coach loaded;
    HFILE f = _lopen(lpszFile, OF_READ);
    if (f == HFILE_ERROR) return 0;
    UINT got = _lread(f, &loaded, sizeof loaded);
    _lclose(f);
    if (got != sizeof loaded) return 0;

    Locked<t_coach> coach(IsHome(nSide) ? gc->hHomeCoach : gc->hVisitingCoach);
    if (!coach) return 0;
    std::memcpy(coach.get(), &loaded, sizeof loaded);
    return 1;
}
