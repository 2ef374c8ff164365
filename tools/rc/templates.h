// The binary layouts of compiled resources: dialog templates (plain and
// extended), menu templates, accelerator tables, and the bitmap and icon
// files they are read from. docs/resources.md describes every layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lexer.h"

namespace rc {

// Standard type ids.
enum : uint16_t {
    kTypeIcon = 3,
    kTypeBitmap = 2,
    kTypeMenu = 4,
    kTypeDialog = 5,
    kTypeString = 6,
    kTypeAccelerator = 9,
    kTypeRcdata = 10,
    kTypeGroupIcon = 14,
};

// A resource type or name: a 16-bit id or a string.
struct ResName {
    bool isId = true;
    uint16_t id = 0;
    std::string name;
};

struct Resource {
    ResName type;
    ResName name;
    std::vector<uint8_t> data;
    Location where;
};

// A string or an ordinal in a template (menu, class, title).
struct SzOrOrd {
    bool isOrd = false;
    uint16_t ord = 0;
    std::string text;  // the empty string when absent
};

struct DialogItem {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;  // 16 bits in a plain template
    SzOrOrd cls;
    SzOrOrd text;
};

struct Dialog {
    bool extended = false;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    SzOrOrd menu;
    SzOrOrd cls;
    std::string caption;
    bool hasFont = false;
    uint16_t pointSize = 0;
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charset = 1;
    std::string face;
    std::vector<DialogItem> items;
};

struct MenuItem {
    bool popup = false;
    std::string text;
    uint16_t id = 0;
    uint16_t flags = 0;
    std::vector<MenuItem> children;
};

// Menu item flags.
enum : uint16_t {
    kMfGrayed = 0x0001,
    kMfDisabled = 0x0002,
    kMfChecked = 0x0008,
    kMfPopup = 0x0010,
    kMfMenuBarBreak = 0x0020,
    kMfMenuBreak = 0x0040,
    kMfEnd = 0x0080,
    kMfHelp = 0x4000,
};

struct Accel {
    uint16_t flags = 0;
    uint16_t key = 0;
    uint16_t id = 0;
};

// Accelerator flags.
enum : uint16_t {
    kFVirtKey = 0x01,
    kFNoInvert = 0x02,
    kFShift = 0x04,
    kFControl = 0x08,
    kFAlt = 0x10,
    kFLastEntry = 0x80,
};

std::vector<uint8_t> EncodeDialog(const Dialog& d);
std::vector<uint8_t> EncodeMenu(const std::vector<MenuItem>& items);
std::vector<uint8_t> EncodeAccelerators(const std::vector<Accel>& entries);

// A .bmp file as a packed DIB: the file header dropped, any gap before the
// pixels closed. Throws Error at `where` for a file that is not a bitmap.
std::vector<uint8_t> LoadBitmapFile(const std::string& path, const Location& where);

// An .ico file's images, each with its directory entry as a group icon
// entry keeps it (the 12 bytes before the image id).
struct IconImage {
    uint8_t entry[12];
    std::vector<uint8_t> data;
};
std::vector<IconImage> LoadIconFile(const std::string& path, const Location& where);

std::vector<uint8_t> ReadBinaryFile(const std::string& path, const Location& where, const char* what);

}  // namespace rc
