// What the dialog manager, the system controls and the frame painter share.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "plat/dialogs.h"
#include "plat/gdi.h"
#include "plat/user.h"

namespace plat::dialogs {

// Per-window state of one control class, kept outside the window's extra
// bytes so that windows destroyed without messages (between tests) leave
// nothing behind: every table is cleared by the reset hook.
template <class T>
class StateMap {
   public:
    T* Find(HWND hwnd)
    {
        auto it = map_.find(hwnd);
        return it == map_.end() ? nullptr : &it->second;
    }
    T& Get(HWND hwnd) { return map_[hwnd]; }
    void Erase(HWND hwnd) { map_.erase(hwnd); }
    void Clear() { map_.clear(); }

   private:
    std::unordered_map<HWND, T> map_;
};

// ---- class procedures ----
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Clears the tables of each area (reset hook).
void ResetButtons();
void ResetStatics();
void ResetEdits();
void ResetListBoxes();
void ResetScrollBars();
void ResetDialogs();

// ---- shared helpers (controls.cpp) ----
// Sends WM_COMMAND(MAKELONG(id, code), control) to the control's parent.
void Notify(HWND ctl, WORD code);
// Asks the parent for the control's colours in `dc`: its brush, or the
// default handling's when the parent answers none.
HBRUSH ControlColour(HWND ctl, HDC dc, UINT msg);
// The font a control was given with WM_SETFONT (the stock font otherwise).
HFONT ControlFont(HWND ctl);
void SetControlFont(HWND ctl, HFONT font);
void ForgetControlFont(HWND ctl);
// For a control drawn whole from its text, font and enabled state: answers
// WM_SETTEXT, WM_ENABLE, WM_SETFONT and WM_GETFONT, repainting it after each
// change. False, with `result` untouched, for any other message.
bool RepaintOnChange(HWND ctl, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Height of a line and width of text in a font.
int LineHeight(HFONT font);
int TextWidth(HDC dc, const std::string& text, size_t count);
// A raised (or, pressed, sunken) bevel round `r`, drawn inside it.
void DrawBevel(HDC dc, RECT r, bool pressed);
void FillSolid(HDC dc, const RECT& r, COLORREF colour);
COLORREF SysColour(int index);
void ResetControls();

// ---- scroll bars (scrollbar.cpp) ----
// Paints the window's own bars into its window DC (origin at its top-left).
void PaintWindowBars(HWND hwnd, HDC windowDC);
// The press on a window bar: tracks the mouse and repeats, sending the
// window WM_VSCROLL / WM_HSCROLL with lParam NULL.
void TrackWindowBar(HWND hwnd, int hit, POINT screen);

// ---- dialogs (dialog.cpp) ----
// A modal dialog from a template in memory of `size` bytes; `idle` runs
// whenever its loop has nothing to do (headless answers close it there).
INT_PTR RunModal(HINSTANCE inst, const BYTE* data, size_t size, HWND owner, DLGPROC proc, LPARAM param,
                 const std::function<void(HWND)>& idle);
// The modeless dialog's keyboard, for a key taken from the queue (the
// shell's loop has no IsDialogMessage): true when its dialog used it.
bool ModelessKey(const MSG& msg);
// The default button's look after the focus has moved to `focus`, in the
// dialog that holds it.
void FocusMoved(HWND focus);

}  // namespace plat::dialogs
