// The two camera-tuning dialogs: "Control View" for a dolly camera's
// position, target, bank and magnification, and "Spin Demo View" for the
// spin orbit. Each is a column of scroll-bar rows with the value beside
// each bar; every scroll posts WM_COMMAND(bar id, value) to the owner, who
// copies the rows into its camera with ViewChanged or SpinDemoChanged.
// The rows are kept for the whole process, so a dialog opens where the
// last ChangeView or ChangeSpinDemo left them.
#pragma once

// Control View: scroll bars and their value texts, one per row.
#define IDC_VD 101
#define IDC_VRP_X 102
#define IDC_VRP_Y 103
#define IDC_VRP_Z 104
#define IDC_COP_X 105
#define IDC_COP_Y 106
#define IDC_COP_Z 107
#define IDC_BANK 108
#define IDC_FIELD 109
#define IDC_COORD_TEXT 20  // value text = bar id + 20
#define COORDS_ROWS 9

// Spin Demo View.
#define IDC_VR 201
#define IDC_TR 202
#define IDC_TW 203
#define IDC_VZ 204
#define IDC_TZ 205
#define IDC_VS 206
#define IDC_TS 207
#define IDC_FS 208
#define IDC_SPIN_TEXT 20
#define SPINDEMO_ROWS 8

#ifndef RC_INVOKED

#include "field/camera.h"
#include "plat/dialogs.h"

extern "C" {

// Camera into the Control View rows, and the rows back into the camera.
FIELDAPI void ChangeView(CAMERA* camera);
FIELDAPI void ViewChanged(CAMERA* camera);
// Runs Control View owned by the window: 1 for OK, 0 for Cancel, -1 when
// field's own file (which holds the template) cannot be loaded.
FIELDAPI int DoCoordinateSystemDlg(HWND owner);
FIELDAPI INT_PTR CoordinateSystemDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The same for a camera in the spin mode; on any other camera they do nothing.
FIELDAPI void ChangeSpinDemo(CAMERA* camera);
FIELDAPI void SpinDemoChanged(CAMERA* camera);
FIELDAPI int DoSpinDemoFeaturesDlg(HWND owner);
FIELDAPI INT_PTR SpinDemoFeaturesDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

}  // extern "C"

#endif  // RC_INVOKED
