// "Spin Demo View": the spin orbit's radii, heights, speeds and
// magnification tuned by hand while the camera circles.
#include "field/camdialogs.h"
#include "internal.h"
#include "tunerows.h"

namespace {

enum { kVR, kTR, kTW, kVZ, kTZ, kVS, kTS, kFS };

constexpr TUNELIMITS kSpinLimits[SPINDEMO_ROWS] = {
    {0, 15000, 99, 1},   {0, 1500, 9, 1},   {-1500, 1500, 9, 1}, {0, 15000, 99, 1},
    {-1500, 1500, 9, 1}, {-150, 150, 9, 1}, {-300, 300, 9, 1},   {1, 2500, 99, 1},
};

TUNEROW SPINDEMO_FEATURES[SPINDEMO_ROWS];

TUNEDIALOG gSpin = {SPINDEMO_FEATURES,       kSpinLimits, SPINDEMO_ROWS, IDC_VR, "SpinDemoFeatures",
                    SpinDemoFeaturesDlgProc, nullptr,     nullptr,       {},     false};

// The orbit exists only while the camera spins; commands still queued from
// the dialog can arrive after the camera has left that mode.
SPINDEMO_VIEW* Orbit(CAMERA* c)
{
    return c && c->View == CAMERA_SPIN ? c->Control : nullptr;
}

}  // namespace

extern "C" void ChangeSpinDemo(CAMERA* c)
{
    const SPINDEMO_VIEW* s = Orbit(c);
    if (!s) return;
    SPINDEMO_FEATURES[kVR].value = s->ViewRadius;
    SPINDEMO_FEATURES[kTR].value = s->TargetRadius;
    SPINDEMO_FEATURES[kTW].value = s->TargetWidth;
    SPINDEMO_FEATURES[kVZ].value = s->ViewHeight;
    SPINDEMO_FEATURES[kTZ].value = s->TargetHeight;
    SPINDEMO_FEATURES[kVS].value = s->ViewSpeed;
    SPINDEMO_FEATURES[kTS].value = s->TargetSpeed;
    SPINDEMO_FEATURES[kFS].value = TruncToInt(s->Magnification * 1000 + 0.5);
}

extern "C" void SpinDemoChanged(CAMERA* c)
{
    SPINDEMO_VIEW* s = Orbit(c);
    if (!s) return;
    s->ViewRadius = SPINDEMO_FEATURES[kVR].value;
    s->TargetRadius = SPINDEMO_FEATURES[kTR].value;
    s->TargetWidth = SPINDEMO_FEATURES[kTW].value;
    s->ViewHeight = SPINDEMO_FEATURES[kVZ].value;
    s->TargetHeight = SPINDEMO_FEATURES[kTZ].value;
    s->ViewSpeed = SPINDEMO_FEATURES[kVS].value;
    s->TargetSpeed = SPINDEMO_FEATURES[kTS].value;
    s->Magnification = (SPINDEMO_FEATURES[kFS].value < 1 ? 1 : SPINDEMO_FEATURES[kFS].value) / 1000.0;
}

extern "C" int DoSpinDemoFeaturesDlg(HWND owner)
{
    return RunTuneDialog(gSpin, owner);
}

extern "C" INT_PTR SpinDemoFeaturesDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return TuneDialogProc(gSpin, dlg, msg, wParam, lParam);
}
