// The platform services the game calls, each a small interface. The game is handed one set at
// start-up and never sees SDL, the browser or the file system otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sl {

class Audio {
public:
    virtual ~Audio() = default;
    virtual void play(std::string_view sound, bool loop) = 0;
    virtual void stop(std::string_view sound) = 0;
    virtual bool playing(std::string_view sound) = 0;
    virtual void gain(std::string_view sound, int value) = 0;  // 0 silent, 100 full
    virtual void volume(int value) = 0;                        // global: 0 or 100
};

// What the last open() of an INI file found.
struct IniHealth {
    enum class State {
        Fine,        // read whole
        Absent,      // no such file: a fresh start
        Damaged,     // read, but not whole (lines that cannot be read, or beyond the size limit)
        Unreadable,  // could not be read at all: the file is left untouched and never replaced
        Locked,      // another running game holds the save folder: read, never written
        NoFolder,    // there is no save folder: nothing is read or written
    } state = State::Absent;
    std::string detail;  // in plain words, for the player; empty when Fine or Absent
};

// A copy of a damaged file: its name ("" when none could be made), and whether it was made now
// (false: an identical copy was kept already, at an earlier launch).
struct IniBackup {
    std::string name;
    bool fresh = false;
};

// An INI file in the save directory. open() reads it (an absent file reads as empty), writes
// change the copy in memory, close() has the file replaced durably when anything was written.
class IniStore {
public:
    virtual ~IniStore() = default;
    virtual void open(std::string_view file) = 0;
    virtual std::optional<std::string> read(std::string_view section, std::string_view key) const = 0;
    virtual void write(std::string_view section, std::string_view key, std::string_view value) = 0;
    void write(std::string_view section, std::string_view key, long long value) {
        write(section, key, std::to_string(value));
    }
    // Drops a key from the copy in memory (the next close writes the file without it).
    virtual void erase(std::string_view section, std::string_view key) = 0;
    virtual bool close() = 0;  // false when the file will not be replaced
    virtual bool exists(std::string_view file) const = 0;
    virtual bool remove(std::string_view file) = 0;
    virtual IniHealth health() const = 0;
    // Keeps a copy of a damaged file before anything replaces it, never over an earlier copy.
    // When none could be made the file is never replaced; when one was, the open file is
    // written again at its close (mended: without the lines that could not be read).
    virtual IniBackup back_up(std::string_view file) = 0;
    // A line for whoever runs the game (standard error on the desktop).
    virtual void warn(std::string_view text) = 0;
    // Waits until every change handed over has reached the disk.
    virtual void flush() = 0;
};

class Links {
public:
    virtual ~Links() = default;
    virtual void open_url(std::string_view url) = 0;  // never through a shell
};

class Vibration {
public:
    virtual ~Vibration() = default;
    virtual void vibrate(int effect) = 0;
};

class Device {
public:
    virtual ~Device() = default;
    virtual std::string language() = 0;  // e.g. "en", "es-ES"
    virtual int display_w() = 0;         // device pixels
    virtual int display_h() = 0;
};

class Ads {
public:
    virtual ~Ads() = default;
    virtual void init(std::string_view interstitial_unit) = 0;
    virtual void request() = 0;
    virtual std::string status() = 0;  // "Ready", "Not Ready", or another text
    virtual void show() = 0;
    virtual void banner_add(std::string_view unit, int size_code) = 0;
    virtual int banner_w() = 0;
    virtual int banner_h() = 0;
    virtual void banner_move(int x, int y) = 0;
    virtual void banner_remove() = 0;
};

class Power {
public:
    virtual ~Power() = default;
    virtual void keep_awake() = 0;  // screen dimming and sleep off
};

struct Services {
    Audio& audio;
    IniStore& ini;
    Links& links;
    Vibration& vibration;
    Device& device;
    Ads& ads;
    Power& power;
};

}  // namespace sl
