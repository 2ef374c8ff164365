// What the season's views share: the logos of the season's teams, each
// fetched once while a view is open and freed when it closes; the season
// dialog hidden while a view is open and shown again after it; team names.
#pragma once

#include <map>

#include "plat/windows.h"
#include "season.h"

class TeamLogoCache {
   public:
    // The team's logo, or NULL when it has none that can be drawn; the cache
    // keeps it.
    HGLOBAL Get(const SeasonTeam* team);
    void Free();

   private:
    std::map<int, HGLOBAL> logos_;
};

// Hides the opener (the season dialog), creates the view from its template
// on the main window and shows the view's caption. When the view cannot be
// made the opener comes back and *opener is cleared; else it holds the
// opener until the view closes.
HWND OpenView(HWND owner, int templateId, DLGPROC proc, int caption, HWND* opener);
// Shows the opener again with the season's caption.
void ShowViewOpener(HWND opener);
// The master palette for a view's colour and palette messages: true when
// the message is one of them (the dialog procedure then answers FALSE).
bool ViewPaletteMessage(HWND dialog, UINT message, WPARAM wParam);
// The season team of a key among the given teams (n of them), or NULL.
const SeasonTeam* ViewTeamByKey(const SeasonTeam* teams, int key);
