// MCI command strings for wave music. A device is opened by its file name,
// which stays its alias; later commands name it the same way. Names are
// matched against the open devices, never split into command words, so a
// path with blanks (or words such as "notify" in it) means just that file.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "backend/backend.h"
#include "mm/audio.h"
#include "mm/mci_log.h"
#include "mm/wave.h"
#include "plat/headless_mm.h"
#include "plat/user.h"

namespace plat::mm {
namespace {

struct Device {
    // The id handed out at open; ids are never reused until a reset.
    MCIDEVICEID id = 0;
    std::string name;
    int voice = 0;
    // The window that receives MM_MCINOTIFY when a pending notice fires; it may be null, and the
    // notice is then only logged.
    HWND notifyWindow = nullptr;
    bool notifyPending = false;
};

struct MciState {
    std::map<std::string, Device> devices;  // by lower-case alias
    // Counts up from 1; the reset hook sets it back.
    MCIDEVICEID nextId = 1;
    std::vector<Headless::MciRecord> log;
};

MciState& S()
{
    // Allocated once and never destroyed, so it stays usable from static initialisers and at exit.
    static MciState* s = new MciState;
    return *s;
}

std::string Lower(std::string s)
{
    // Goes through unsigned char so that bytes above 127 are valid for tolower.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    // An all-blank string gives "".
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

void Notify(Device& d, WPARAM code)
{
    // Pending is cleared before posting, so each request is answered at most once.
    if (!d.notifyPending) return;
    d.notifyPending = false;
    char text[64];
    std::snprintf(text, sizeof text, "notify %u %u", unsigned(code), unsigned(d.id));
    LogMci(text, 0);
    if (d.notifyWindow) PostMessage(d.notifyWindow, MM_MCINOTIFY, code, LPARAM(d.id));
}

// The device a command names, and the words after its name. A quoted name
// is taken up to its closing quote; otherwise the longest open alias that
// the text starts with.
Device* Named(const std::string& rest, std::string* flags)
{
    auto& devices = S().devices;
    if (!rest.empty() && rest[0] == '"') {
        // An unclosed quote names nothing.
        size_t close = rest.find('"', 1);
        if (close == std::string::npos) return nullptr;
        auto it = devices.find(Lower(rest.substr(1, close - 1)));
        *flags = Trim(rest.substr(close + 1));
        return it == devices.end() ? nullptr : &it->second;
    }
    std::string lower = Lower(rest);
    Device* best = nullptr;
    size_t bestLength = 0;
    // The longest alias that starts the text wins: with "song.wav" and "song.wav b.wav" both open,
    // "song.wav b.wav notify" picks the second with flags "notify".
    for (auto& [alias, d] : devices) {
        if (alias.size() <= bestLength || lower.compare(0, alias.size(), alias) != 0) continue;
        // The alias must end at a blank or at the end of the text, so "a.wav" does not match
        // "a.wavx".
        if (lower.size() > alias.size() && lower[alias.size()] != ' ' && lower[alias.size()] != '\t')
            continue;
        best = &d;
        bestLength = alias.size();
    }
    *flags = best ? Trim(rest.substr(bestLength)) : "";
    return best;
}

bool EndsWithWav(const std::string& name)
{
    std::string lower = Lower(name);
    // Something must come before the extension, so ".wav" alone is refused.
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".wav") == 0;
}

// Opens a wave file as a device named by the file: 0 and its id, or an error.
MCIERROR OpenFile(const std::string& name, MCIDEVICEID* id)
{
    if (name.empty()) return MCIERR_MISSING_PARAMETER;
    // A file already open under any letter case is refused.
    if (S().devices.count(Lower(name))) return MCIERR_DEVICE_OPEN;
    // Wave files only: there is no sequencer or other driver behind MCI here.
    if (!EndsWithWav(name)) return MCIERR_CANNOT_LOAD_DRIVER;
    Wave wave;
    WaveError err = LoadWave(name.c_str(), &wave);
    if (err == WaveError::CannotOpen) return MCIERR_FILE_NOT_FOUND;
    if (err != WaveError::None || !PlayablePcm(wave.Format())) return MCIERR_INVALID_FILE;
    const WAVEFORMATEX& f = wave.Format();
    Device d;
    // The id is spent before the voice is made, so a failed voice still uses one.
    d.id = S().nextId++;
    d.name = name;
    d.voice = CreateVoice(VoiceKind::Music, std::move(wave.data),
                          {f.nSamplesPerSec, f.nChannels, f.wBitsPerSample}, name);
    // The only failure CreateVoice reports here is 0, given as out of memory.
    if (!d.voice) return MCIERR_OUT_OF_MEMORY;
    *id = d.id;
    S().devices[Lower(name)] = d;
    return 0;
}

MCIERROR Open(const std::string& rest, LPSTR ret, UINT retSize)
{
    std::string name = rest;
    // One pair of surrounding quotes is stripped; the whole rest is the name, with no flags.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    MCIDEVICEID id = 0;
    MCIERROR err = OpenFile(name, &id);
    // The id goes back as decimal text only when the buffer has room for more than the terminator.
    if (!err && ret && retSize > 1) std::snprintf(ret, retSize, "%u", unsigned(id));
    return err;
}

Device* ById(MCIDEVICEID id)
{
    for (auto& [alias, d] : S().devices)
        if (d.id == id) return &d;
    return nullptr;
}

MCIERROR PlayDevice(Device& d, bool notify, HWND callback)
{
    // One music voice: another device's song is cut off.
    for (auto& [alias, other] : S().devices) {
        // Each other playing device is stopped, rewound and told it was aborted.
        if (&other == &d || !VoicePlaying(other.voice)) continue;
        StopVoice(other.voice);
        SetVoicePosition(other.voice, 0);
        Notify(other, MCI_NOTIFY_ABORTED);
    }
    // A notice still pending on this device is superseded; afterwards nothing is pending unless
    // this play asks for notice.
    Notify(d, MCI_NOTIFY_SUPERSEDED);
    PlayVoice(d.voice, false);
    if (notify) {
        d.notifyPending = true;
        d.notifyWindow = callback;
    }
    return 0;
}

MCIERROR Play(Device& d, const std::string& flags, HWND callback)
{
    // The only flag a play takes is "notify", in any letter case.
    if (!flags.empty() && Lower(flags) != "notify") return MCIERR_UNRECOGNIZED_KEYWORD;
    return PlayDevice(d, !flags.empty(), callback);
}

void StopDevice(Device& d)
{
    StopVoice(d.voice);
    Notify(d, MCI_NOTIFY_ABORTED);
}

void CloseDevice(Device& d)
{
    StopDevice(d);
    DestroyVoice(d.voice);
    // The device is destroyed by this erase, so d must not be used after it.
    S().devices.erase(Lower(d.name));
}

MCIERROR Stop(Device& d, const std::string& flags)
{
    if (!flags.empty()) return MCIERR_UNRECOGNIZED_KEYWORD;
    StopDevice(d);
    return 0;
}

// A command message: the record's fields, never text to parse.
MCIERROR Command(MCIDEVICEID id, UINT message, DWORD_PTR flags, DWORD_PTR params, std::string* element,
                 MCIDEVICEID* device)
{
    if (message == MCI_OPEN) {
        auto* open = reinterpret_cast<MCI_OPEN_PARMS*>(params);
        // Needs an element name; it is recorded before the flag checks so the log shows it even on
        // error.
        if (!open || !(flags & MCI_OPEN_ELEMENT) || !open->lpstrElementName) return MCIERR_MISSING_PARAMETER;
        *element = open->lpstrElementName;
        if (flags & ~DWORD_PTR(MCI_OPEN_ELEMENT | MCI_OPEN_TYPE | MCI_WAIT))
            return MCIERR_UNRECOGNIZED_KEYWORD;
        // A device type, when given, must be "waveaudio".
        if ((flags & MCI_OPEN_TYPE) &&
            (!open->lpstrDeviceType || Lower(open->lpstrDeviceType) != "waveaudio"))
            return MCIERR_INVALID_DEVICE_NAME;
        MCIERROR err = OpenFile(*element, device);
        if (!err) open->wDeviceID = *device;
        return err;
    }
    *device = id;
    Device* d = ById(id);
    if (!d) return MCIERR_INVALID_DEVICE_ID;
    *element = d->name;
    // Nothing here waits: a play runs on the mixer and reports by notice.
    if (flags & ~DWORD_PTR(MCI_NOTIFY | MCI_WAIT)) return MCIERR_UNRECOGNIZED_KEYWORD;
    switch (message) {
        case MCI_PLAY: {
            auto* play = reinterpret_cast<MCI_GENERIC_PARMS*>(params);
            // A play with notify needs the record for its callback window.
            if ((flags & MCI_NOTIFY) && !play) return MCIERR_MISSING_PARAMETER;
            return PlayDevice(*d, flags & MCI_NOTIFY,
                              play ? reinterpret_cast<HWND>(play->dwCallback) : nullptr);
        }
        case MCI_STOP:
            StopDevice(*d);
            return 0;
        case MCI_CLOSE:
            CloseDevice(*d);
            return 0;
    }
    // Other messages on an open device are refused.
    return MCIERR_UNSUPPORTED_FUNCTION;
}

const char* CommandName(UINT message)
{
    switch (message) {
        case MCI_OPEN:
            return "MCI_OPEN";
        case MCI_PLAY:
            return "MCI_PLAY";
        case MCI_STOP:
            return "MCI_STOP";
        case MCI_CLOSE:
            return "MCI_CLOSE";
    }
    return "MCI_UNKNOWN";
}

MCIERROR Run(const std::string& command, LPSTR ret, UINT retSize, HWND callback)
{
    std::string text = Trim(command);
    if (text.empty()) return MCIERR_MISSING_COMMAND_STRING;
    size_t space = text.find_first_of(" \t");
    // The verb is the first word in lower case.
    std::string verb = Lower(text.substr(0, space));
    std::string rest = space == std::string::npos ? "" : Trim(text.substr(space));
    if (verb == "open") return Open(rest, ret, retSize);
    if (verb != "play" && verb != "stop" && verb != "close") return MCIERR_UNRECOGNIZED_COMMAND;
    if (rest.empty()) return MCIERR_MISSING_PARAMETER;
    std::string flags;
    Device* d = Named(rest, &flags);
    if (!d) return MCIERR_INVALID_DEVICE_NAME;
    if (verb == "play") return Play(*d, flags, callback);
    // Close runs through Stop first so that any flag is refused and the device stays open; a good
    // close then aborts its notice and frees it.
    MCIERROR err = Stop(*d, flags);
    if (err || verb == "stop") return err;
    CloseDevice(*d);
    return 0;
}

// The earliest end time among devices waiting to notify, or kNever when none wait.
uint64_t NextNotify()
{
    uint64_t next = kNever;
    for (auto& [alias, d] : S().devices) {
        if (!d.notifyPending) continue;
        uint64_t end = VoiceEndMicros(d.voice);
        // Ended already (the mixer caught up first): due now.
        if (end == kNever && !VoicePlaying(d.voice)) end = 0;
        next = std::min(next, end);
    }
    return next;
}

void FireNotify(uint64_t)
{
    // The time is not used: every pending device whose voice has stopped reports success. Stopped
    // devices were already answered with an abort, so only songs that ran out reach this.
    for (auto& [alias, d] : S().devices)
        if (d.notifyPending && !VoicePlaying(d.voice)) Notify(d, MCI_NOTIFY_SUCCESSFUL);
}

// A reset frees every voice and empties the devices, the log and the id count; NextNotify and
// FireNotify are registered as an event source.
const bool mciRegistered = (RegisterResetHook([] {
                                for (auto& [alias, d] : S().devices) DestroyVoice(d.voice);
                                S().devices.clear();
                                S().log.clear();
                                S().nextId = 1;
                            }),
                            RegisterEventSource({NextNotify, FireNotify}), true);

struct ErrorText {
    MCIERROR code;
    const char* text;
};
// Looked up in order; a code not listed gives an empty text and FALSE.
constexpr ErrorText kErrorTexts[] = {
    {0, "The specified command was carried out."},
    {MCIERR_INVALID_DEVICE_ID, "Invalid MCI device ID."},
    {MCIERR_UNRECOGNIZED_KEYWORD, "The driver cannot recognize the specified command parameter."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the specified command."},
    {MCIERR_HARDWARE, "There is a problem with your media device."},
    {MCIERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized by MCI."},
    {MCIERR_OUT_OF_MEMORY, "There is not enough memory available for this task."},
    {MCIERR_DEVICE_OPEN, "The device name is already being used as an alias by this application."},
    {MCIERR_CANNOT_LOAD_DRIVER, "There is no driver for this kind of file."},
    {MCIERR_MISSING_COMMAND_STRING, "No command was specified."},
    {MCIERR_PARAM_OVERFLOW, "The output string was too large to fit in the return buffer."},
    {MCIERR_MISSING_PARAMETER, "The specified command requires a parameter."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The device cannot carry out the specified command."},
    {MCIERR_FILE_NOT_FOUND, "Cannot find the specified file."},
    {MCIERR_DEVICE_NOT_READY, "The device is not ready."},
    {MCIERR_INVALID_FILE, "The file is not a wave file that can be played."},
};

}  // namespace

void LogMci(const std::string& text, MCIERROR result)
{
    // The log keeps milliseconds on the backend's clock, and each line is also recorded as an
    // "mci" event with its result.
    S().log.push_back({DWORD(CurrentBackend().NowMicros() / 1000), text, result, "", 0});
    char code[32];
    std::snprintf(code, sizeof code, ",\"result\":%u", unsigned(result));
    RecordEvent("mci", "\"command\":" + JsonString(text) + code);
}

}  // namespace plat::mm

extern "C" {

MCIERROR mciSendString(LPCSTR command, LPSTR ret, UINT retSize, HWND callback)
{
    using namespace plat::mm;
    // The return text starts empty, so a failed command leaves nothing in it.
    if (ret && retSize) ret[0] = 0;
    std::string text = command ? command : "";
    // The command is logged before what it causes (a notification it cuts off).
    size_t entry = S().log.size();
    S().log.push_back({DWORD(plat::CurrentBackend().NowMicros() / 1000), text, 0, "", 0});
    MCIERROR err = Run(text, ret, retSize, callback);
    S().log[entry].result = err;
    char code[32];
    std::snprintf(code, sizeof code, ",\"result\":%u", unsigned(err));
    plat::RecordEvent("mci", "\"command\":" + plat::JsonString(text) + code);
    return err;
}

MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params)
{
    using namespace plat::mm;
    size_t entry = S().log.size();
    std::string text = CommandName(message);
    // The log names a notifying play so it reads like the matching string command.
    if (message == MCI_PLAY && (flags & MCI_NOTIFY)) text += " notify";
    S().log.push_back({DWORD(plat::CurrentBackend().NowMicros() / 1000), text, 0, "", device});
    std::string element;
    MCIDEVICEID id = 0;
    MCIERROR err = Command(device, message, flags, params, &element, &id);
    // Taken only after Command, which may have added entries to the log.
    Headless::MciRecord& r = S().log[entry];
    r.result = err;
    r.element = element;
    // For an open this is the new id, not the one passed in.
    r.device = id;
    char code[64];
    std::snprintf(code, sizeof code, ",\"device\":%u,\"result\":%u", unsigned(id), unsigned(err));
    plat::RecordEvent(
        "mci", "\"command\":" + plat::JsonString(text) + ",\"element\":" + plat::JsonString(element) + code);
    return err;
}

BOOL mciGetErrorString(MCIERROR error, LPSTR text, UINT size)
{
    if (!text || size == 0) return FALSE;
    for (const auto& e : plat::mm::kErrorTexts) {
        if (e.code != error) continue;
        // lstrcpyn cuts the text to fit the caller's buffer.
        lstrcpyn(text, e.text, int(size));
        return TRUE;
    }
    text[0] = 0;
    return FALSE;
}

}  // extern "C"

namespace Headless {

std::vector<MciRecord> MciLog()
{
    // Returns a copy, so a caller holds a snapshot as of this call.
    return plat::mm::S().log;
}

}  // namespace Headless
