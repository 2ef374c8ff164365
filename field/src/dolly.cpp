// "Control View": a dolly camera's position, target, bank and
// magnification tuned by hand, row by row.
#include "field/camdialogs.h"
#include "internal.h"
#include "tunerows.h"

namespace {

constexpr double kPi = 3.141592654;

enum { kVd, kVrpX, kVrpY, kVrpZ, kCopX, kCopY, kCopZ, kBank, kField };

// A magnification of 0 would leave the projection nothing to scale by,
// so the "field" row starts at 1 (a thousandth).
constexpr TUNELIMITS kCoordLimits[COORDS_ROWS] = {
    {0, 15000, 99, 1},      {-15000, 15000, 99, 1}, {-15000, 15000, 99, 1},
    {-15000, 15000, 99, 1}, {-15000, 15000, 99, 1}, {-15000, 15000, 99, 1},
    {-15000, 15000, 99, 1}, {0, 359, 14, 1},        {1, 2500, 99, 1},
};

TUNEROW COORDS[COORDS_ROWS];

TUNEDIALOG gDolly = {COORDS,  kCoordLimits, COORDS_ROWS, IDC_VD, "CoordinateSystem", CoordinateSystemDlgProc,
                     nullptr, nullptr,      {},          false};

}  // namespace

extern "C" void ChangeView(CAMERA* c)
{
    if (!c) return;
    COORDS[kVd].value = TruncToInt(c->ViewDistance);
    COORDS[kVrpX].value = TruncToInt(c->Xtarget);
    COORDS[kVrpY].value = TruncToInt(c->Ytarget);
    COORDS[kVrpZ].value = TruncToInt(c->Ztarget);
    COORDS[kCopX].value = TruncToInt(c->Xcamera);
    COORDS[kCopY].value = TruncToInt(c->Ycamera);
    COORDS[kCopZ].value = TruncToInt(c->Zcamera);
    COORDS[kBank].value = TruncToInt(c->BankAngle * 180 / kPi);
    COORDS[kField].value = TruncToInt(c->Magnification * 1000);
}

extern "C" void ViewChanged(CAMERA* c)
{
    if (!c) return;
    c->ViewDistance = COORDS[kVd].value;
    c->Xtarget = COORDS[kVrpX].value;
    c->Ytarget = COORDS[kVrpY].value;
    c->Ztarget = COORDS[kVrpZ].value;
    c->Xcamera = COORDS[kCopX].value;
    c->Ycamera = COORDS[kCopY].value;
    c->Zcamera = COORDS[kCopZ].value;
    c->BankAngle = COORDS[kBank].value / 180.0 * kPi;
    // A camera whose magnification was below a thousandth when it came in
    // must still not leave with none.
    c->Magnification = (COORDS[kField].value < 1 ? 1 : COORDS[kField].value) / 1000.0;
}

extern "C" int DoCoordinateSystemDlg(HWND owner)
{
    return RunTuneDialog(gDolly, owner);
}

extern "C" INT_PTR CoordinateSystemDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return TuneDialogProc(gDolly, dlg, msg, wParam, lParam);
}
