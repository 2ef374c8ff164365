// The customisation dialog. It edits copies: the names, stadium and fight
// song live in its controls, the uniform colours in the shared colour table
// (given back when it closes) and an imported logo or artwork in copies of
// the team editor's blocks. Only Apply puts them into the team editor's
// blocks, for the editor's Save to write.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "custom.h"
#include "mainwnd.h"
#include "playedit.h"
#include "quorvex32.h"
#include "seasonenv.h"
#include "shell.h"
#include "skin.h"
#include "teamedit.h"
#include "teamexport.h"
#include "utils.h"
#include "weather.h"

namespace {

constexpr const char* kCaption = "Vosklund!";
constexpr UINT_PTR kAnimationTimer = 1;
// The logo is drawn at its own size and again stretched to a square of kBigLogoSize.
constexpr int kLogoX = 440, kLogoY = 40, kBigLogoX = 405, kBigLogoY = 110, kBigLogoSize = 100;
// The home frame is drawn at the preview's left, the away frame directly to its right.
constexpr int kPreviewX = 2, kPreviewY = 319, kHomeWidth = 78, kAwayWidth = 80, kPreviewHeight = 120;
// Song paths are limited to the team record's fight song field.
constexpr int kSongChars = sizeof(TeamTextChunk::fightSong);

// The colour-table entries of the uniforms: both sets and the two number
// colours. The dialog takes these from "UNIF" and gives them back.
struct EntryRange {
    // Both bounds are entries of the range.
    int first, last;
};
// Each range must hold at most 32 entries: MirrorIntoMasterPalette copies a range through a
// 32-entry array. The first two hold exactly 32.
constexpr EntryRange kUniformEntries[] = {{64, 95}, {192, 223}, {UNIF_HOME_NUMBERS, UNIF_AWAY_NUMBERS}};

struct TextField {
    int id;
    size_t offset;
    int size;  // bytes of the field, its NUL included
};
// No size may exceed 64, the buffer FillTextEdits copies a field through.
constexpr TextField kTextFields[] = {
    {IDC_CUST_SCHOOL_NAME, offsetof(TeamTextChunk, schoolName), 64},
    {IDC_CUST_SHORT_SCHOOL_NAME, offsetof(TeamTextChunk, shortSchoolName), 32},
    {IDC_CUST_INITIALS, offsetof(TeamTextChunk, initials), 8},
    {IDC_CUST_TEAM_NAME, offsetof(TeamTextChunk, teamName), 32},
    {IDC_CUST_SHORT_TEAM_NAME, offsetof(TeamTextChunk, shortTeamName), 16},
};
constexpr TextField kStadiumFields[] = {
    {IDC_CUST_STADIUM_NAME, offsetof(StadiumChunk, name), 32},
    {IDC_CUST_CITY, offsetof(StadiumChunk, city), 32},
};
// Limits the capacity edit to six digits, so at most 999999.
constexpr int kCapacityDigits = 6;

// The state of the one open dialog, reset by Init and again by Destroy. saved keeps the shared
// table as it was before the dialog took its uniform entries; dcPalette is the palette the
// dialog's DC held before the first preview palette, put back on close; frames hold the home
// frames first, then the away ones.
struct Customisation {
    HWND dialog = nullptr;
    EditedTeam* team = nullptr;
    HDC dc = nullptr;
    HPALETTE palette = nullptr, dcPalette = nullptr;
    HGLOBAL frames[2 * UNIFORM_FRAMES] = {};
    int frame = 0;
    RGBQUAD saved[256] = {};
    RGBQUAD ownTable[256] = {};  // the table when the program has no shared one
    HGLOBAL logo = nullptr, artwork = nullptr;
    char song[kSongChars] = "";
    bool artImported = false, coloursChanged = false, playing = false;
    MCIDEVICEID device = 0;
};
Customisation c;
// Shown again and repainted when the dialog is destroyed.
HWND customOpener = nullptr;

// Without a shared table the dialog edits its own, which nothing outside the dialog reads.
RGBQUAD* SharedTable()
{
    RGBQUAD* table = GetColorTable();
    return table ? table : c.ownTable;
}

// A new moveable block of the same size with the same bytes; null for a null source or when
// allocation fails.
HGLOBAL CopyBlock(HGLOBAL from)
{
    if (!from) return nullptr;
    const size_t size = GlobalSize(from);
    HGLOBAL to = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!to) return nullptr;
    std::memcpy(GlobalLock(to), GlobalLock(from), size);
    GlobalUnlock(from);
    GlobalUnlock(to);
    return to;
}

// Copies only as many bytes as the smaller block holds; neither block changes size, and a null
// block makes it do nothing.
void CopyInto(HGLOBAL to, HGLOBAL from)
{
    if (!to || !from) return;
    std::memcpy(GlobalLock(to), GlobalLock(from), std::min(GlobalSize(to), GlobalSize(from)));
    GlobalUnlock(from);
    GlobalUnlock(to);
}

// The colour table of a packed picture of at least a whole header.
RGBQUAD* PictureColours(void* locked)
{
    // The table is taken to follow a 40-byte header directly.
    return reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(locked) + sizeof(BITMAPINFOHEADER));
}

// Only the uniform entries are copied; every other entry of the target keeps its colour.
void CopyUniformEntries(const RGBQUAD* from, RGBQUAD* to)
{
    for (const EntryRange& r : kUniformEntries)
        for (int i = r.first; i <= r.last; ++i) to[i] = from[i];
}

// The first checked part button; the helmet when none is checked.
int ChosenPart(HWND dialog)
{
    for (int part = 0; part < UNIFORM_PARTS; ++part)
        if (IsDlgButtonChecked(dialog, IDC_CUST_FIRST_PART + part) == BST_CHECKED) return part;
    return UNIFORM_HELMET;
}

int ChosenSide(HWND dialog)
{
    // Anything but a checked away button counts as home.
    return IsDlgButtonChecked(dialog, IDC_CUST_AWAY) == BST_CHECKED ? UNIFORM_AWAY : UNIFORM_HOME;
}

int SpinValue(HWND dialog, int id)
{
    // Spin values are forced into a colour channel's range: 300 becomes 255, -4 becomes 0.
    return std::clamp(int(SendDlgItemMessage(dialog, id, CWM_GETVALUE, 0, 0)), 0, 255);
}

void SetSpin(HWND dialog, int id, int value)
{
    SendDlgItemMessage(dialog, id, CWM_SETVALUE, WPARAM(value), 0);
}

// Each edit is limited to its field's size less the NUL, and gets the field's text cut to that
// length.
void FillTextEdits(HWND dialog, const BYTE* block, const TextField* fields, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        char value[64];
        lstrcpyn(value, reinterpret_cast<const char*>(block + fields[k].offset), fields[k].size);
        SendDlgItemMessage(dialog, fields[k].id, EM_LIMITTEXT, WPARAM(fields[k].size - 1), 0);
        SetDlgItemText(dialog, fields[k].id, value);
    }
}

// The field is zeroed first, so the bytes after the typed text are NUL rather than old characters.
void ReadTextEdits(HWND dialog, BYTE* block, const TextField* fields, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        char* field = reinterpret_cast<char*>(block + fields[k].offset);
        std::memset(field, 0, size_t(fields[k].size));
        GetDlgItemText(dialog, fields[k].id, field, fields[k].size);
    }
}

// A case-insensitive prefix test. An empty start is a match; a text shorter than start fails at
// its NUL, so nothing past its end is read: ("Ohio", "oh") is true, ("Oh", "ohio") false.
bool BeginsWith(const char* text, const char* start)
{
    for (; *start; ++text, ++start)
        if (std::tolower(static_cast<unsigned char>(*text)) !=
            std::tolower(static_cast<unsigned char>(*start)))
            return false;
    return true;
}

bool HasStadium(const EditedTeam* team)
{
    // A stadium block counts only when it is large enough to hold a whole StadiumChunk.
    return team->stadium && GlobalSize(team->stadium) >= sizeof(StadiumChunk);
}

// The state list is filled either way; a team without a stadium gets grass checked and its other
// stadium controls left as the dialog resource has them.
void FillStadium(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IDC_CUST_STATE);
    int count = 0;
    const StateClimate* states = LoadStateTable(&count);
    for (int k = 0; k < count; ++k) {
        // The copy stops one short of the field's size and adds a NUL, so a field without a NUL
        // still gives a terminated name.
        char name[sizeof states[k].name + 1];
        lstrcpyn(name, states[k].name, sizeof states[k].name);
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name));
    }
    if (!HasStadium(c.team)) {
        CheckRadioButton(dialog, IDC_CUST_GRASS, IDC_CUST_TURF, IDC_CUST_GRASS);
        return;
    }
    auto* stadium = static_cast<StadiumChunk*>(GlobalLock(c.team->stadium));
    FillTextEdits(dialog, reinterpret_cast<BYTE*>(stadium), kStadiumFields, std::size(kStadiumFields));
    SendDlgItemMessage(dialog, IDC_CUST_CAPACITY, EM_LIMITTEXT, kCapacityDigits, 0);
    char capacity[16];
    wsprintf(capacity, "%d", stadium->capacity);
    SetDlgItemText(dialog, IDC_CUST_CAPACITY, capacity);
    // The first state that begins with the stored name; an empty or unknown
    // name selects none, and Apply then keeps the stored state and zone.
    char stored[sizeof stadium->state + 1];
    // The stored state copied with a NUL, since the field need not hold one.
    lstrcpyn(stored, stadium->state, sizeof stadium->state);
    for (int k = 0; stored[0] && k < count; ++k) {
        if (!BeginsWith(states[k].name, stored)) continue;
        SendMessage(combo, CB_SETCURSEL, WPARAM(k), 0);
        break;
    }
    // A surface of 1 is turf; any other value shows as grass.
    CheckRadioButton(dialog, IDC_CUST_GRASS, IDC_CUST_TURF,
                     stadium->surface == 1 ? IDC_CUST_TURF : IDC_CUST_GRASS);
    GlobalUnlock(c.team->stadium);
}

// Does nothing for a team without a stadium. The capacity is written only when its edit holds a
// number; empty or other text keeps the stored capacity.
void ApplyStadium(HWND dialog)
{
    if (!HasStadium(c.team)) return;
    auto* stadium = static_cast<StadiumChunk*>(GlobalLock(c.team->stadium));
    ReadTextEdits(dialog, reinterpret_cast<BYTE*>(stadium), kStadiumFields, std::size(kStadiumFields));
    BOOL number = FALSE;
    UINT capacity = GetDlgItemInt(dialog, IDC_CUST_CAPACITY, &number, FALSE);
    if (number) stadium->capacity = int32_t(capacity);
    int count = 0;
    const StateClimate* states = LoadStateTable(&count);
    int chosen = int(SendDlgItemMessage(dialog, IDC_CUST_STATE, CB_GETCURSEL, 0, 0));
    // No selection (or a list that did not load) keeps the stored state and climate zone.
    if (states && chosen >= 0 && chosen < count) {
        std::memset(stadium->state, 0, sizeof stadium->state);
        lstrcpyn(stadium->state, states[chosen].name, sizeof stadium->state);
        stadium->climateZone = states[chosen].zone;
    }
    // The surface is stored as 1 or 0, whatever other value it held before.
    stadium->surface = IsDlgButtonChecked(dialog, IDC_CUST_TURF) == BST_CHECKED ? 1 : 0;
    GlobalUnlock(c.team->stadium);
}

void LoadFrames()
{
    HINSTANCE instance = GetModuleHandle(nullptr);
    for (int k = 0; k < 2 * UNIFORM_FRAMES; ++k) {
        // Home frames fill the first UNIFORM_FRAMES slots, away frames the rest; a frame that
        // fails to load stays null and is skipped when drawing.
        int id = k < UNIFORM_FRAMES ? IDB_UNIFORM_HOME + k : IDB_UNIFORM_AWAY + k - UNIFORM_FRAMES;
        c.frames[k] = LoadDIBRes(instance, MAKEINTRESOURCE(id));
        // Drawn by index through the preview's palette.
        if (c.frames[k]) NormalizeColorTableRes(static_cast<LPBITMAPINFOHEADER>(LockResource(c.frames[k])));
    }
}

// With no device open it only clears the flag and resets the button's label.
void StopSong(HWND dialog)
{
    if (c.device) mciSendCommand(c.device, MCI_CLOSE, 0, 0);
    c.device = 0;
    c.playing = false;
    SetDlgItemText(dialog, IDC_CUST_PLAY, "&Play");
}

// Play and Stop. The song's path travels in the open record, never inside
// command text.
void PlayOrStopSong(HWND dialog)
{
    if (c.playing) {
        StopSong(dialog);
        return;
    }
    char path[MAX_PATH + kSongChars];
    BuildMemberPath(c.song, path, sizeof path);
    MCI_OPEN_PARMS open{};
    open.lpstrElementName = path;
    // On an open failure no device is kept; a play failure closes the opened device through
    // StopSong. MCI_NOTIFY makes the end of play arrive as MM_MCINOTIFY at the dialog.
    MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, DWORD_PTR(&open));
    if (!err) {
        c.device = open.wDeviceID;
        MCI_PLAY_PARMS play{};
        play.dwCallback = DWORD_PTR(dialog);
        err = mciSendCommand(c.device, MCI_PLAY, MCI_NOTIFY, DWORD_PTR(&play));
    }
    if (err) {
        MessageBox(dialog, "Error playing sound file.", kCaption, MB_OK | MB_ICONWARNING);
        StopSong(dialog);
        return;
    }
    c.playing = true;
    SetDlgItemText(dialog, IDC_CUST_PLAY, "&Stop");
}

// The skin and the controls realize the master palette whenever they paint;
// its uniform entries follow the shared table's so that they never put the
// old colours back on the screen.
void MirrorIntoMasterPalette(const RGBQUAD* table)
{
    HPALETTE* master = GetMasterPaletteSlot();
    // Without a master palette there is nothing to keep in step.
    if (!master || !*master) return;
    for (const EntryRange& r : kUniformEntries) {
        PALETTEENTRY entries[32];
        const int count = r.last - r.first + 1;
        for (int k = 0; k < count; ++k) {
            const RGBQUAD& q = table[r.first + k];
            // PC_NOCOLLAPSE keeps each entry from being merged with an existing system colour when
            // realized.
            entries[k] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, PC_NOCOLLAPSE};
        }
        SetPaletteEntries(*master, UINT(r.first), UINT(count), entries);
    }
}

// The master palette realized in a window: from the active window it
// reaches the hardware.
void RealizeMasterIn(HWND window)
{
    HPALETTE* master = GetMasterPaletteSlot();
    if (!window || !master || !*master) return;
    HDC dc = GetDC(window);
    // Selected only long enough to realize it, then the DC's old palette goes back as a background
    // palette.
    HPALETTE old = SelectPalette(dc, *master, FALSE);
    RealizePalette(dc);
    SelectPalette(dc, old, TRUE);
    ReleaseDC(window, dc);
}

// The master palette is updated and realized first, then a new palette is built from the shared
// table and realized in the dialog's DC for the preview.
void BuildPreviewPalette()
{
    MirrorIntoMasterPalette(SharedTable());
    // The main window is the active one while the dialog is up in the program.
    RealizeMasterIn(GetWindow(c.dialog, GW_OWNER));
    HPALETTE palette = BuildCustomPalette(SharedTable(), 10, 245);
    if (!palette) return;
    HPALETTE previous = SelectPalette(c.dc, palette, FALSE);
    // Only the first selection returns the DC's own palette; later ones return the previous
    // preview palette.
    if (!c.dcPalette) c.dcPalette = previous;
    RealizePalette(c.dc);
    // The previous preview palette is deleted only after the new one has replaced it in the DC.
    if (c.palette) DeleteObject(c.palette);
    c.palette = palette;
}

// Order matters: the state is reset, the controls filled, the shared table saved before its
// uniform entries are overwritten with the team's, the logo and artwork copied, and only then is
// the preview built and the animation started. It always returns true.
bool Init(HWND dialog, EditedTeam* team)
{
    c = Customisation{};
    c.dialog = dialog;
    c.team = team;
    c.dc = GetDC(dialog);
    LoadFrames();

    auto* text = static_cast<TeamTextChunk*>(GlobalLock(team->text));
    FillTextEdits(dialog, reinterpret_cast<BYTE*>(text), kTextFields, std::size(kTextFields));
    lstrcpyn(c.song, text->fightSong, sizeof c.song);
    GlobalUnlock(team->text);
    ShowFightSongName(dialog);
    FillStadium(dialog);
    CheckRadioButton(dialog, IDC_CUST_HOME, IDC_CUST_AWAY, IDC_CUST_HOME);
    CheckRadioButton(dialog, IDC_CUST_FIRST_PART, IDC_CUST_FIRST_PART + UNIFORM_PARTS - 1,
                     IDC_CUST_FIRST_PART);

    // Saved before it changes, so Destroy can give the table back as it was.
    std::memcpy(c.saved, SharedTable(), sizeof c.saved);
    CopyUniformEntries(PictureColours(GlobalLock(team->uniform)), SharedTable());
    GlobalUnlock(team->uniform);
    c.logo = CopyBlock(team->logo);
    c.artwork = CopyBlock(team->artwork);

    // The spins take the home helmet's colour and the helmet ramp is written again from it, which
    // also builds the first preview palette.
    ShowUniformPartColour(dialog);
    ApplyUniformColour(dialog);
    SetTimer(dialog, kAnimationTimer, UNIFORM_FRAME_MS, nullptr);
    return true;
}

// Names, song and stadium go into the team's blocks, then the uniform entries of the shared table
// into the team's uniform picture, and the art copies only after an import. Destroying the dialog
// afterwards restores the shared table.
void Apply(HWND dialog)
{
    EditedTeam* team = c.team;
    auto* text = static_cast<TeamTextChunk*>(GlobalLock(team->text));
    ReadTextEdits(dialog, reinterpret_cast<BYTE*>(text), kTextFields, std::size(kTextFields));
    std::memset(text->fightSong, 0, sizeof text->fightSong);
    // The field is zeroed first so no old characters follow the new path.
    lstrcpyn(text->fightSong, c.song, sizeof text->fightSong);
    GlobalUnlock(team->text);
    ApplyStadium(dialog);
    CopyUniformEntries(SharedTable(), PictureColours(GlobalLock(team->uniform)));
    GlobalUnlock(team->uniform);
    if (c.artImported) {
        CopyInto(team->logo, c.logo);
        CopyInto(team->artwork, c.artwork);
    }
    TeamEditorChanged = true;
    StopSong(dialog);
    DestroyWindow(dialog);
}

void Cancel(HWND dialog)
{
    // Only colour edits ask for confirmation; changed names, stadium, song or imported art are
    // dropped without a question. The animation stops while the question is open and restarts if
    // the answer is no.
    if (c.coloursChanged) {
        KillTimer(dialog, kAnimationTimer);
        char question[WSPRINTF_LIMIT + 1];
        wsprintf(question, "Cancel customization changes to %s?", c.team->setupName);
        if (MessageBox(dialog, question, kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            SetTimer(dialog, kAnimationTimer, UNIFORM_FRAME_MS, nullptr);
            return;
        }
    }
    StopSong(dialog);
    DestroyWindow(dialog);
}

// Runs however the dialog closes. It gives back the shared table and master palette, realizes them
// in owner and dialog, puts the DC's own palette back before releasing it, frees the palette,
// frames and art copies, and resets the state so another dialog can open.
void Destroy(HWND dialog)
{
    KillTimer(dialog, kAnimationTimer);
    if (c.device) mciSendCommand(c.device, MCI_CLOSE, 0, 0);
    std::memcpy(SharedTable(), c.saved, sizeof c.saved);
    MirrorIntoMasterPalette(c.saved);
    RealizeMasterIn(GetWindow(dialog, GW_OWNER));
    RealizeMasterIn(dialog);
    if (c.dc) {
        if (c.dcPalette) SelectPalette(c.dc, c.dcPalette, FALSE);
        ReleaseDC(dialog, c.dc);
    }
    if (c.palette) DeleteObject(c.palette);
    for (HGLOBAL frame : c.frames)
        if (frame) FreeResource(frame);
    if (c.logo) GlobalFree(c.logo);
    if (c.artwork) GlobalFree(c.artwork);
    c = Customisation{};
    // The state is already reset when the opener is shown, so its repaint sees no open dialog
    // state.
    if (HWND shown = customOpener) {
        customOpener = nullptr;
        ShowWindow(shown, SW_SHOW);
        InvalidateRect(shown, nullptr, TRUE);
    }
}

// A colour edit: the ramp written and the dialog marked changed. The spins
// also notify when a part's colour is shown in them; that is no edit.
void ColourEdited(HWND dialog)
{
    // Spins equal to the chosen part's first shade mean the change came from
    // ShowUniformPartColour, not from the user.
    const RGBQUAD& shown = SharedTable()[UniformPartEntry(ChosenPart(dialog), ChosenSide(dialog))];
    if (SpinValue(dialog, IDC_CUST_RED) == shown.rgbRed &&
        SpinValue(dialog, IDC_CUST_GREEN) == shown.rgbGreen &&
        SpinValue(dialog, IDC_CUST_BLUE) == shown.rgbBlue)
        return;
    ApplyUniformColour(dialog);
    c.coloursChanged = true;
}

void ChooseUniformColour(HWND dialog)
{
    // Custom colours are kept across every call for as long as the program runs.
    static COLORREF custom[16];
    CHOOSECOLOR cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = dialog;
    cc.rgbResult = RGB(SpinValue(dialog, IDC_CUST_RED), SpinValue(dialog, IDC_CUST_GREEN),
                       SpinValue(dialog, IDC_CUST_BLUE));
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    // A cancelled colour box leaves the spins and the ramp as they were.
    if (!ChooseColor(&cc)) return;
    SetSpin(dialog, IDC_CUST_RED, GetRValue(cc.rgbResult));
    SetSpin(dialog, IDC_CUST_GREEN, GetGValue(cc.rgbResult));
    SetSpin(dialog, IDC_CUST_BLUE, GetBValue(cc.rgbResult));
    ColourEdited(dialog);
}

}  // namespace

// Returns null after a box when the team lacks a large enough name or uniform block, and null
// without a box when a dialog is already open. The team reaches WM_INITDIALOG as its parameter.
HWND OpenCustomiseDialog(HWND owner, EditedTeam* team, HWND openerWindow)
{
    const bool usable = team && team->text && GlobalSize(team->text) >= sizeof(TeamTextChunk) &&
                        team->uniform && GlobalSize(team->uniform) >= PACKED_DIB_HEADER;
    if (!usable) {
        MessageBox(openerWindow,
                   "This team's names or uniform colours are missing, so it cannot be customized.", kCaption,
                   MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    // One dialog at a time: it works on the one shared colour table.
    if (c.dialog && IsWindow(c.dialog)) return nullptr;
    customOpener = openerWindow;
    HWND dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_CUSTOMISE), owner,
                                    CustomiseDlgProc, LPARAM(team));
    // A dialog that was not created leaves no opener to show later.
    if (!dialog) customOpener = nullptr;
    return dialog;
}

HWND GetCustomiseDialog()
{
    return c.dialog;
}

// Shows the first shade of the chosen part and side; for the helmet this is the home entry on
// either side.
void ShowUniformPartColour(HWND dialog)
{
    const RGBQUAD& q = SharedTable()[UniformPartEntry(ChosenPart(dialog), ChosenSide(dialog))];
    SetSpin(dialog, IDC_CUST_RED, q.rgbRed);
    SetSpin(dialog, IDC_CUST_GREEN, q.rgbGreen);
    SetSpin(dialog, IDC_CUST_BLUE, q.rgbBlue);
}

// The ramp is written into the shared table first, so the palette built after it shows the new
// colour.
void ApplyUniformColour(HWND dialog)
{
    ApplyUniformRamp(SharedTable(), ChosenPart(dialog), ChosenSide(dialog), SpinValue(dialog, IDC_CUST_RED),
                     SpinValue(dialog, IDC_CUST_GREEN), SpinValue(dialog, IDC_CUST_BLUE));
    BuildPreviewPalette();
}

void PaintCustomiseLogos()
{
    // The small logo is drawn whenever a logo copy exists; the large one needs the header and
    // every row, for example a width of 50 padded to 52 bytes a row.
    if (!c.dc || !c.logo) return;
    DrawGlobalDIBRGB(c.dc, kLogoX, kLogoY, SMLG_WIDTH, SMLG_HEIGHT, 0, 0, c.logo);
    const size_t rows = size_t((SMLG_WIDTH + 3) & ~3) * SMLG_HEIGHT;
    if (GlobalSize(c.logo) < PACKED_DIB_HEADER + rows) return;
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(c.logo));
    StretchDIBits(c.dc, kBigLogoX, kBigLogoY, kBigLogoSize, kBigLogoSize, 0, 0, SMLG_WIDTH, SMLG_HEIGHT,
                  reinterpret_cast<BYTE*>(info) + PACKED_DIB_HEADER, info, DIB_RGB_COLORS, SRCCOPY);
    GlobalUnlock(c.logo);
}

// Draws the current frame of both sets side by side, then steps to the next frame, back to 0 after
// the last.
void AnimateUniform()
{
    if (!c.dc) return;
    if (HGLOBAL home = c.frames[c.frame])
        DisplayDIBRes(c.dc, kPreviewX, kPreviewY, kHomeWidth, kPreviewHeight, 0, 0, home);
    if (HGLOBAL away = c.frames[UNIFORM_FRAMES + c.frame])
        DisplayDIBRes(c.dc, kPreviewX + kHomeWidth, kPreviewY, kAwayWidth, kPreviewHeight, 0, 0, away);
    c.frame = (c.frame + 1) % UNIFORM_FRAMES;
}

int CustomiseFrame()
{
    return c.frame;
}

HPALETTE CustomisePalette()
{
    return c.palette;
}

// A path without a separator is shown whole. Otherwise the first two characters, the separators
// among them changed, then "..", one separator and the last name: "C:\Music\Fight.wav" with a
// backslash becomes "C:..\Fight.wav". snprintf cuts the result to size.
void FormatFightSongName(const char* path, char* out, int size)
{
    const char* last = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') last = p;
    if (!last) {
        lstrcpyn(out, path, size);
        return;
    }
    // One kind of separator, the one the program's messages show paths
    // with, however the path was typed or handed back.
    const char separator = ShownSeparator();
    char head[3] = {};
    for (int i = 0; i < 2 && path[i]; ++i) head[i] = path[i] == '\\' || path[i] == '/' ? separator : path[i];
    std::snprintf(out, size_t(size), "%s..%c%s", head, separator, last + 1);
}

void ShowFightSongName(HWND dialog)
{
    // Room for the two leading characters, "..", a separator and a name of up to the field's
    // length.
    char shown[kSongChars + 8];
    FormatFightSongName(c.song, shown, sizeof shown);
    SetDlgItemText(dialog, IDC_CUST_FIGHT_SONG, shown);
}

// The file box starts at the current song; a cancel returns 0 and keeps the song. nMaxFile keeps
// the chosen path within the record's field.
int SelectFightSong(HWND dialog)
{
    char file[kSongChars];
    lstrcpyn(file, c.song, sizeof file);
    OPENFILENAME ofn;
    InitFileDialog(&ofn, file);
    ofn.hwndOwner = dialog;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Select Fight Song";
    ofn.lpstrFilter = "Sound File\0*.WAV\0";
    ofn.lpstrDefExt = "WAV";
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&ofn)) return 0;
    lstrcpyn(c.song, file, sizeof c.song);
    ShowFightSongName(dialog);
    return 1;
}

// The bitmap goes into the dialog's copies, not the team's blocks; artImported makes Apply copy
// them over. Returns 0 when the box is cancelled or the import is refused.
int ImportArt(HWND dialog)
{
    char file[MAX_PATH] = "";
    OPENFILENAME ofn;
    InitFileDialog(&ofn, file);
    ofn.hwndOwner = dialog;
    ofn.lpstrTitle = "Import Team Artwork";
    ofn.lpstrFilter = "Bitmap File\0*.BMP\0";
    ofn.lpstrDefExt = "BMP";
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&ofn) || !ImportArtFile(file, c.logo, c.artwork)) return 0;
    c.artImported = true;
    PaintCustomiseLogos();
    return 1;
}

INT_PTR CALLBACK CustomiseDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG:
            Init(dialog, reinterpret_cast<EditedTeam*>(lParam));
            return TRUE;
        case WM_CTLCOLOREDIT:
            return DarkControlColours(reinterpret_cast<HDC>(wParam));
        case WM_TIMER:
            if (wParam == kAnimationTimer) AnimateUniform();
            return TRUE;
        case WM_ACTIVATE:
            // The colours reach the screen only from the active window: the
            // palette was first realized before the dialog was shown.
            if (LOWORD(wParam) != WA_INACTIVE && c.dc && c.palette) {
                RealizePalette(c.dc);
                InvalidateRect(dialog, nullptr, FALSE);
            }
            return FALSE;
        // BeginPaint and EndPaint only validate the area; the logos and the preview are drawn
        // through the DC kept for the dialog's life. AnimateUniform leaves the frame on the next
        // one to draw, so stepping back once draws the last shown frame: with frame 2, frame 1 is
        // drawn and 2 restored.
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(dialog, &ps);
            EndPaint(dialog, &ps);
            PaintCustomiseLogos();
            // The current frame again, without stepping the animation.
            c.frame = (c.frame + UNIFORM_FRAMES - 1) % UNIFORM_FRAMES;
            AnimateUniform();
            return TRUE;
        }
        case MM_MCINOTIFY:
            // A song that played to its end: as a click on Stop.
            if (wParam == MCI_NOTIFY_SUCCESSFUL && c.playing && MCIDEVICEID(lParam) == c.device)
                StopSong(dialog);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            // Side and part buttons share one block of ids; a click shows the chosen colour in the
            // spins without editing anything.
            if (id >= IDC_CUST_HOME && id <= IDC_CUST_FIRST_PART + UNIFORM_PARTS - 1) {
                if (code == BN_CLICKED) ShowUniformPartColour(dialog);
                return TRUE;
            }
            // Every spin change goes to ColourEdited, which ignores the changes made when a colour
            // is only shown.
            if (id >= IDC_CUST_RED && id <= IDC_CUST_BLUE) {
                if (code == CWN_CHANGE) ColourEdited(dialog);
                return TRUE;
            }
            switch (id) {
                case IDC_CUST_COLOR:
                    ChooseUniformColour(dialog);
                    return TRUE;
                case IDC_CUST_PLAY:
                    PlayOrStopSong(dialog);
                    return TRUE;
                case IDC_CUST_SELECT_SONG:
                    SelectFightSong(dialog);
                    return TRUE;
                case IDC_CUST_IMPORT_ART:
                    ImportArt(dialog);
                    return TRUE;
                // OK applies the copies to the team's blocks and closes.
                case IDOK:
                    Apply(dialog);
                    return TRUE;
                // The close box and Escape take the cancel path, with its question after colour
                // edits.
                case IDCANCEL:
                    Cancel(dialog);
                    return TRUE;
            }
            break;
        }
        // Each way of closing ends here, where the shared table and palettes are given back.
        case WM_DESTROY:
            Destroy(dialog);
            return TRUE;
    }
    return FALSE;
}
