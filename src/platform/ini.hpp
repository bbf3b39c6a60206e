// Our INI reader and writer, and the file store built on them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services.hpp"

namespace sl {

// A save is a few kilobytes; anything larger than this is taken for damage and not read further.
inline constexpr std::size_t kMaxIniBytes = 1 << 20;
// Backups of damaged files kept beside them (the newest ones).
inline constexpr int kMaxBackups = 10;

// An INI document that keeps the order of sections and keys, with indexed look-ups. Reading is
// lenient: a UTF-8 byte-order mark at the start, CRLF line ends, blanks around names and
// values, comments (';' or '#') and quoted values are accepted; a later duplicate key wins.
// Any other line is counted as damaged: a section header with stray bytes around it still opens
// its section, anything else is dropped.
class IniDoc {
public:
    static IniDoc parse(std::string_view text);
    std::string text() const;

    const std::string* get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    bool erase(std::string_view section, std::string_view key);
    bool empty() const { return sections_.empty(); }
    // Lines the reader could not take as they stand, and the first of them (1-based; 0: none).
    int damaged_lines() const { return damaged_lines_; }
    int first_damaged_line() const { return first_damaged_line_; }

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
        std::map<std::string, std::size_t, std::less<>> index;  // key -> place in keys
    };
    Section* find(std::string_view section);
    const Section* find(std::string_view section) const;
    std::vector<Section> sections_;
    std::map<std::string, std::size_t, std::less<>> index_;  // section -> place in sections_
    int damaged_lines_ = 0;
    int first_damaged_line_ = 0;
};

// Replaces a whole file durably, so that a crash or a power cut leaves either the old or the new
// file: a uniquely named temporary file beside it (created exclusively, never through a link) is
// written, forced to the disk, renamed over the file, and the folder is forced to the disk.
// Returns false (leaving the old file whole and no temporary file) on any failure.
bool replace_file_atomically(const std::filesystem::path& file, std::string_view content);

// What reading a file found.
struct FileRead {
    enum class Status { Read, Absent, TooLarge, Unreadable } status = Status::Absent;
    std::string text;    // Read: all of it; TooLarge: its first kMaxIniBytes
    std::string reason;  // Unreadable: why, in plain words
};
// Reads a regular file of at most `limit` bytes without following a link and without blocking
// (a FIFO or a device is refused, not waited on).
FileRead read_regular_file(const std::filesystem::path& file, std::size_t limit = kMaxIniBytes);

// The save folder by the XDG rules: $XDG_DATA_HOME/second-look, else $HOME/.local/share/second-look.
// A relative path in either is ignored, as the rules say; empty when neither gives a folder.
std::filesystem::path xdg_save_dir(const char* xdg_data_home, const char* home);

// The INI store on a save folder. One running game per folder: the store holds an advisory lock
// on "save.lock" while it lives; a second store on the folder reads but never writes. close()
// hands the whole new text to the writer (a thread of its own in Background mode, so no frame
// waits for the disk; Inline writes at once). A file that could not be read, or whose damage
// could not be backed up, is never replaced.
class FileIniStore : public IniStore {
public:
    enum class Mode { Inline, Background };
    // An empty folder means there is none to save to: the game plays from memory.
    explicit FileIniStore(std::filesystem::path dir, Mode mode = Mode::Inline);
    ~FileIniStore() override;
    FileIniStore(const FileIniStore&) = delete;
    FileIniStore& operator=(const FileIniStore&) = delete;

    void open(std::string_view file) override;
    std::optional<std::string> read(std::string_view section, std::string_view key) const override;
    void write(std::string_view section, std::string_view key, std::string_view value) override;
    using IniStore::write;
    void erase(std::string_view section, std::string_view key) override;
    bool close() override;
    bool exists(std::string_view file) const override;
    bool remove(std::string_view file) override;
    IniHealth health() const override;
    IniBackup back_up(std::string_view file) override;
    void warn(std::string_view text) override;
    void flush() override;

    // Whether this store holds the save folder's lock.
    bool holds_lock() const { return lock_fd_ >= 0; }
    // Finished writes to the disk (each close that changed something hands over one; several
    // handed over while one is being written are written once, as the latest).
    int writes_done() const { return writes_done_.load(); }

    // Called after each close with the keys written and whether they were handed to the writer.
    std::function<void(const std::vector<std::string>& keys, bool ok)> on_close;
    // Called whenever a file in the save directory changed (replaced, backed up or deleted): the
    // web page copies the directory to lasting storage then. In Background mode it is called on
    // the writer thread.
    std::function<void()> on_disk_change;
    // Where warn() writes (standard error unless a test sets it).
    std::function<void(std::string_view)> on_warning;
    const std::filesystem::path& dir() const { return dir_; }

private:
    // What the store knows of one file: read once, then kept in memory.
    struct Entry {
        IniDoc doc;
        IniHealth health;
        bool present = false;  // on the disk, or written since
    };
    std::filesystem::path path(std::string_view file) const;
    bool writable(std::string_view file) const;
    void take_lock();
    void remove_stale_temporaries(std::string_view file);
    void write_now(const std::string& file, const std::string& text);
    void writer_loop();
    void wait_idle() const;

    std::filesystem::path dir_;
    Mode mode_;
    int lock_fd_ = -1;
    bool locked_out_ = false;
    std::map<std::string, Entry, std::less<>> files_;
    Entry* cur_ = nullptr;
    std::string file_;
    std::vector<std::string> written_;
    bool dirty_ = false;
    bool mend_ = false;                             // a damaged file backed up: written again at its close
    std::set<std::string, std::less<>> hands_off_;  // files never to replace
    std::set<std::string, std::less<>> warned_;     // messages already given

    // The writer: the latest text of each file not yet written.
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::map<std::string, std::string> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::atomic<int> writes_done_{0};
    std::atomic<bool> write_warned_{false};
    std::thread writer_;
};

}  // namespace sl
