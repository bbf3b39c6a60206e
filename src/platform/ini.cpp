/*
 * Reads and writes INI files so that a cut-off write or a damaged file costs as little as
 * possible. IniDoc holds the parsed text in memory; FileIniStore loads a file into one on the
 * first open(), answers reads and writes from it, and hands the whole text on at close(). That
 * text is written at once in Inline mode, or by the writer thread, which takes it from pending_.
 * The mutex m_ guards pending_, busy_ and stop_, the state the two threads pass between them. A
 * folder lock, hands_off_ and numbered backups decide whether a file may be replaced at all.
 */
#include "platform/ini.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sl {

namespace {

// A carriage return is cut only at the end, which lets files with CRLF line ends read like the
// others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    // -1 means that nothing is held, and the destructor then closes nothing.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Gives the descriptor up to the caller. It is also used as close(release()) where the result
    // of closing matters, so that the destructor does not close the same number a second time.
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// write() may take only part of the data or be interrupted by a signal, so it is repeated until
// nothing is left.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Forces a folder's entries (a rename, a new link) to the disk. Some file systems cannot, and
// say so; nothing more can be done there.
void sync_folder(const std::filesystem::path& dir) {
    // A bare file name has an empty parent path, which stands for the current folder.
    Fd d(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd >= 0) ::fsync(d.fd);
}

// Returns an open descriptor that the caller must close, -2 when the file is absent, or -1 for any
// other failure, with the reason filled in for both. Callers keep -2 apart because an absent file
// is a normal first start, while an unreadable one must not be overwritten.
int open_regular(const std::filesystem::path& file, std::string& reason) {
    // O_NONBLOCK keeps the open from waiting on a named pipe with no writer; the check of the file
    // type below then turns the pipe away.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.fd < 0) {
        const int err = errno;
        reason = err == ELOOP ? "it is a link, which the game does not follow" : std::strerror(err);
        return err == ENOENT || err == ENOTDIR ? -2 : -1;
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        return -1;
    }
    return fd.release();
}

// Whether two regular files hold the same bytes (read in pieces: either may be large).
bool same_bytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Any failure to open or read counts as different, which makes back_up() take one copy too
    // many rather than one too few.
    std::string why;
    Fd fa(open_regular(a, why));
    Fd fb(open_regular(b, why));
    if (fa.fd < 0 || fb.fd < 0) return false;
    struct stat sa {
    }, sb{};
    if (::fstat(fa.fd, &sa) != 0 || ::fstat(fb.fd, &sb) != 0 || sa.st_size != sb.st_size) return false;
    std::string ba(65536, '\0'), bb(65536, '\0');
    for (;;) {
        const ssize_t na = ::read(fa.fd, ba.data(), ba.size());
        if (na < 0) return false;
        ssize_t got = 0;
        // A read may return fewer bytes than asked for, so the second file is read until it has as
        // many as the first gave; only then do the two buffers line up.
        while (got < na) {
            const ssize_t nb = ::read(fb.fd, bb.data() + got, static_cast<size_t>(na - got));
            if (nb <= 0) return false;
            got += nb;
        }
        if (na == 0) return true;
        if (std::memcmp(ba.data(), bb.data(), static_cast<size_t>(na)) != 0) return false;
    }
}

// Copies a file to a name that must not exist yet, never through a link.
bool copy_exclusive(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::string why;
    Fd in(open_regular(from, why));
    if (in.fd < 0) return false;
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.fd < 0) return false;
    std::string buf(65536, '\0');
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in.fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!write_all(out.fd, std::string_view(buf.data(), static_cast<size_t>(n)))) {
            ok = false;
            break;
        }
    }
    // The call stands before "&& ok" so that it runs even after a failure; the same order below
    // makes sure that the descriptor is closed.
    ok = ::fsync(out.fd) == 0 && ok;
    ok = ::close(out.release()) == 0 && ok;
    // A partial copy must not stay behind, as it would later count as a backup.
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// The number of a backup name: "F.bad" is 1, "F.bad.N" is N; 0 for any other name.
int backup_number(std::string_view name, std::string_view base) {
    // "F.bad.1" gives 0, because number 1 is always written without its digit, and so does
    // "F.bad." with nothing after the dot.
    if (name == base) return 1;
    if (!starts_with(name, base) || name.size() <= base.size() + 1 || name[base.size()] != '.') return 0;
    int n = 0;
    for (char c : name.substr(base.size() + 1)) {
        // The limit is tested before the multiplication: n is at most 100000 there, so the result
        // is at most 1000009 and cannot overflow an int.
        if (c < '0' || c > '9' || n > 100000) return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 2 ? n : 0;
}

// The inverse of backup_number(): 1 gives the base name itself, 2 gives the base with ".2".
std::string backup_name(std::string_view base, int n) {
    return n == 1 ? std::string(base) : std::string(base) + "." + std::to_string(n);
}

}  // namespace

// Never fails: a line it cannot use is counted and skipped, and the rest is still read. Comments,
// blank lines and sections without keys are not kept, so they are gone once text() is written
// back. A section that appears twice is merged, and of two equal keys the later value wins in the
// place of the first.
IniDoc IniDoc::parse(std::string_view text) {
    IniDoc doc;
    // A UTF-8 byte-order mark at the start is normal and does not count as damage.
    if (starts_with(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string current;
    bool in_section = false;
    auto damaged = [&](int line) {
        if (doc.damaged_lines_++ == 0) doc.first_damaged_line_ = line;
    };
    size_t pos = 0;
    int line_no = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++line_no;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        const size_t eq = line.find('=');
        // The bracket is tested before the equals sign, so "[a=b]" is a header and not a key. A
        // line with neither a leading bracket nor an equals sign can only be a header with
        // something in front of it, or damage.
        if (line.front() == '[' || eq == std::string_view::npos) {
            // A section header, perhaps with stray bytes around it (a byte-order mark or a NUL
            // written into the file): its section still opens, so what follows is not lost.
            const size_t open = line.find('[');
            const size_t close = line.rfind(']');
            if (open == std::string_view::npos) {
                damaged(line_no);
                continue;
            }
            if (close == std::string_view::npos || close < open) {  // the closing bracket lost
                damaged(line_no);
                current = std::string(trim(line.substr(open + 1)));
                in_section = true;
                continue;
            }
            const std::string_view after = trim(line.substr(close + 1));
            // The line "x[scores]" is counted as damaged yet opens the section "scores"; "[scores]
            // ; note" is fine.
            if (open != 0 || !(after.empty() || after[0] == ';' || after[0] == '#')) damaged(line_no);
            current = std::string(trim(line.substr(open + 1, close - open - 1)));
            in_section = true;
            continue;
        }
        std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        // Only one pair of quotes is taken off, which undoes what text() adds. A single quote
        // character alone is shorter than 2 and stays.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // Without a section there is nowhere to put the key, so the value is dropped and the line
        // counted.
        if (key.empty() || !in_section) {
            damaged(line_no);
            continue;
        }
        doc.set(current, key, value);
    }
    return doc;
}

// Writes what parse() reads back to the same values. The value "a" with its quotes goes out as
// ""a"", and parse() removes the outer pair again.
std::string IniDoc::text() const {
    std::string out;
    for (const Section& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\n";
        for (const auto& [k, v] : s.keys) {
            out += k;
            out += '=';
            // Quoted where reading would otherwise change it: surrounding quotes or blanks.
            const bool quote = (v.size() >= 2 && v.front() == '"' && v.back() == '"') ||
                               (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' ||
                                               v.back() == '\t' || v.back() == '\r'));
            if (quote) out += '"';
            out += v;
            if (quote) out += '"';
            out += '\n';
        }
    }
    return out;
}

IniDoc::Section* IniDoc::find(std::string_view section) {
    const auto it = index_.find(section);
    return it == index_.end() ? nullptr : &sections_[it->second];
}

const IniDoc::Section* IniDoc::find(std::string_view section) const {
    const auto it = index_.find(section);
    return it == index_.end() ? nullptr : &sections_[it->second];
}

const std::string* IniDoc::get(std::string_view section, std::string_view key) const {
    const Section* s = find(section);
    if (!s) return nullptr;
    const auto it = s->index.find(key);
    return it == s->index.end() ? nullptr : &s->keys[it->second].second;
}

void IniDoc::set(std::string_view section, std::string_view key, std::string_view value) {
    Section* sec = find(section);
    if (!sec) {
        // The index holds positions, not pointers: the size before the push_back is the place the
        // new section will get.
        index_.emplace(std::string(section), sections_.size());
        sections_.push_back({std::string(section), {}, {}});
        sec = &sections_.back();
    }
    const auto it = sec->index.find(key);
    if (it != sec->index.end()) {
        sec->keys[it->second].second = std::string(value);
        return;
    }
    sec->index.emplace(std::string(key), sec->keys.size());
    sec->keys.emplace_back(std::string(key), std::string(value));
}

bool IniDoc::erase(std::string_view section, std::string_view key) {
    Section* sec = find(section);
    if (!sec) return false;
    const auto it = sec->index.find(key);
    if (it == sec->index.end()) return false;
    const size_t at = it->second;
    sec->keys.erase(sec->keys.begin() + static_cast<std::ptrdiff_t>(at));
    sec->index.erase(it);
    // Keys behind the erased one move down by one, and their positions must follow: with a, b, c
    // at 0, 1, 2, erasing b turns c's 2 into 1.
    for (auto& [k, i] : sec->index) {
        if (i > at) --i;
    }
    return true;
}

// Readers see either the old content or the new, never a mixture. The temporary file lies in the
// same folder because a rename works only within one file system. On failure the old file is left
// as it was.
bool replace_file_atomically(const std::filesystem::path& file, std::string_view content) {
    // mkstemp creates the file exclusively (never through a planted link) under a fresh name,
    // so two writers never share a temporary file.
    std::string tmp = file.string() + ".tmp.XXXXXX";
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.fd < 0) return false;
    bool ok = write_all(fd.fd, content);
    // Forced to the disk before the rename: otherwise a power cut can leave the renamed file
    // empty (ext4 with noauto_da_alloc, and most other file systems promise nothing).
    ok = ok && ::fsync(fd.fd) == 0;
    ok = ::close(fd.release()) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    sync_folder(file.parent_path());
    return true;
}

// Reads at most limit bytes into the text. An absent file is returned with its default status and
// no reason.
FileRead read_regular_file(const std::filesystem::path& file, std::size_t limit) {
    FileRead r;
    const int opened = open_regular(file, r.reason);
    if (opened == -2) {  // absent
        r.reason.clear();
        return r;
    }
    if (opened < 0) {
        r.status = FileRead::Status::Unreadable;
        return r;
    }
    Fd fd(opened);
    struct stat st {};
    ::fstat(fd.fd, &st);
    // One byte more than expected is asked for: a file of 100 bytes gets a buffer of 101, so its
    // end is found without growing the buffer, and a file over the limit shows itself by filling
    // limit + 1 bytes.
    r.text.resize(std::min<size_t>(static_cast<size_t>(std::max<off_t>(st.st_size, 0)), limit) + 1);
    size_t got = 0;
    for (;;) {
        // Reached when the file is longer than fstat said, for instance because it is still
        // growing. The buffer then grows, but never beyond limit + 1.
        if (got == r.text.size()) {
            if (got > limit) break;
            r.text.resize(std::min(r.text.size() * 2 + 4096, limit + 1));
        }
        const ssize_t n = ::read(fd.fd, r.text.data() + got, r.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.status = FileRead::Status::Unreadable;
            r.reason = std::strerror(errno);
            r.text.clear();
            return r;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    r.text.resize(std::min(got, limit));
    r.status = got > limit ? FileRead::Status::TooLarge : FileRead::Status::Read;
    return r;
}

// Only absolute paths are accepted; a relative XDG_DATA_HOME is passed over in favour of the home
// folder. The empty path means no folder, and the store then works in memory only.
std::filesystem::path xdg_save_dir(const char* xdg_data_home, const char* home) {
    if (xdg_data_home && xdg_data_home[0] == '/') return std::filesystem::path(xdg_data_home) / "second-look";
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / "second-look";
    return {};
}

FileIniStore::FileIniStore(std::filesystem::path dir, Mode mode) : dir_(std::move(dir)), mode_(mode) {
#ifdef __EMSCRIPTEN__
    mode_ = Mode::Inline;  // no threads in the page
#endif
    // With no folder there is no lock and no writer thread; writable() then refuses each file.
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    // Comes after the folder is made, as the lock file lies in it, and before the writer thread
    // starts.
    take_lock();
    if (mode_ == Mode::Background) writer_ = std::thread([this] { writer_loop(); });
}

FileIniStore::~FileIniStore() {
    if (writer_.joinable()) {
        {
            // stop_ is set under the mutex so that the writer cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard<std::mutex> lk(m_);
            stop_ = true;
        }
        cv_.notify_all();
        writer_.join();  // the writer finishes what it was handed first
    }
    // Closed only after the join, so that the last writes still happen under the lock; closing the
    // descriptor releases it.
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

void FileIniStore::take_lock() {
#ifndef __EMSCRIPTEN__
    // The lock file stays in the folder: removing it at exit would let a third game lock a
    // fresh file while a second still waits on the old one.
    Fd fd(::open((dir_ / "save.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
    if (fd.fd < 0) return;  // a folder we cannot write to: every write fails and says so anyway
    if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock held by someone else shuts this game out. After another error, such as a
        // file system without locks, saving goes on without one.
        locked_out_ = errno == EWOULDBLOCK;
        return;
    }
    // The descriptor stays open for the life of the store, because the lock lasts only as long as
    // it does.
    lock_fd_ = fd.release();
#endif
}

std::filesystem::path FileIniStore::path(std::string_view file) const {
    return dir_ / std::string(file);
}

// hands_off_ names the files that must not be replaced: those open() could not read and those
// back_up() could not copy.
bool FileIniStore::writable(std::string_view file) const {
    return !dir_.empty() && !locked_out_ && !hands_off_.contains(file);
}

void FileIniStore::remove_stale_temporaries(std::string_view file) {
    // Temporary files left by a replace that was cut short hold nothing the file does not. Only
    // the folder's lock holder may remove them: another game's could be in flight.
    const std::string prefix = std::string(file) + ".tmp";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string name = e.path().filename().string();
        if (name == prefix || (starts_with(name, prefix + ".") && name.size() == prefix.size() + 7))
            ::unlink(e.path().c_str());
    }
}

// Makes a file the current one for read(), write(), erase() and close(). The disk is read only the
// first time; later the kept entry is used, which may be newer than the disk while a write is
// pending.
void FileIniStore::open(std::string_view file) {
    file_ = std::string(file);
    written_.clear();
    dirty_ = false;
    mend_ = false;
    auto it = files_.find(file);
    if (it == files_.end()) {
        Entry e;
        if (dir_.empty()) {
            e.health = {IniHealth::State::NoFolder, "there is no folder to save in"};
        } else {
            if (!locked_out_) remove_stale_temporaries(file);
            FileRead r = read_regular_file(path(file));
            switch (r.status) {
                case FileRead::Status::Absent:
                    break;
                case FileRead::Status::Unreadable:
                    // Set although nothing was read, so that exists() reports the file.
                    e.present = true;
                    e.health = {IniHealth::State::Unreadable, path(file).string() + " (" + r.reason + ")"};
                    hands_off_.insert(file_);
                    break;
                case FileRead::Status::TooLarge: {
                    e.present = true;
                    // Read up to the last whole line within the limit.
                    const size_t last = r.text.rfind('\n');
                    r.text.resize(last == std::string::npos ? 0 : last + 1);
                    // Parsing the cut text whole would be wrong in silence: "score=12345" cut
                    // after the 2 would pass as a valid 12.
                    e.doc = IniDoc::parse(r.text);
                    e.health = {IniHealth::State::Damaged, "it is larger than 1 MB"};
                    break;
                }
                case FileRead::Status::Read:
                    e.present = true;
                    e.doc = IniDoc::parse(r.text);
                    if (const int n = e.doc.damaged_lines()) {
                        e.health = {
                            IniHealth::State::Damaged,
                            n == 1 ? "line " + std::to_string(e.doc.first_damaged_line()) + " cannot be read"
                                   : std::to_string(n) + " lines cannot be read (the first is line " +
                                         std::to_string(e.doc.first_damaged_line()) + ")"};
                    } else {
                        e.health = {IniHealth::State::Fine, {}};
                    }
                    break;
            }
        }
        it = files_.emplace(file_, std::move(e)).first;
    }
    cur_ = &it->second;
}

// The lock comes before the state of the file, since a game that is locked out cannot save
// whatever the file is like.
IniHealth FileIniStore::health() const {
    if (locked_out_) {
        return {IniHealth::State::Locked, "another copy of the game is running on " + dir_.string()};
    }
    return cur_ ? cur_->health : IniHealth{};
}

std::optional<std::string> FileIniStore::read(std::string_view section, std::string_view key) const {
    if (!cur_) return std::nullopt;
    const std::string* v = cur_->doc.get(section, key);
    if (!v) return std::nullopt;
    return *v;
}

// Changes memory only; the disk follows at close(). Without a current file, before open() or after
// remove(), the value is dropped.
void FileIniStore::write(std::string_view section, std::string_view key, std::string_view value) {
    if (!cur_) return;
    cur_->doc.set(section, key, value);
    written_.emplace_back(key);
    dirty_ = true;
}

void FileIniStore::erase(std::string_view section, std::string_view key) {
    // Erasing a key that is not there leaves the file clean, so close() has nothing to write for
    // it.
    if (cur_ && cur_->doc.erase(section, key)) dirty_ = true;
}

// Returns false when there was something to save but the file may not be written; the values then
// stay in memory. True does not mean that the bytes are on the disk: a failed write is reported by
// write_now() as a warning.
bool FileIniStore::close() {
    bool ok = true;
    // mend_ makes a damaged file be rewritten even when no value has changed, once back_up() has a
    // copy of it.
    if ((dirty_ || mend_) && cur_) {
        ok = writable(file_);
        if (ok && mend_ && cur_->doc.empty()) {
            // Nothing in the damaged file could be read, and a copy is kept: a fresh start.
            remove(file_);
        } else if (ok) {
            cur_->present = true;
            cur_->health = {IniHealth::State::Fine, {}};
            std::string text = cur_->doc.text();
            if (mode_ == Mode::Inline || !writer_.joinable()) {
                write_now(file_, text);
            } else {
                {
                    std::lock_guard<std::mutex> lk(m_);
                    pending_[file_] = std::move(text);  // replaces an older text not yet written
                }
                cv_.notify_all();
            }
        }
    }
    // Called after each close, also one that had nothing to write; it must run before written_ is
    // cleared.
    if (on_close) on_close(written_, ok);
    written_.clear();
    dirty_ = false;
    mend_ = false;
    return ok;
}

// Runs on the writer thread in Background mode, so on_disk_change and on_warning can be called
// from there and must allow for it.
void FileIniStore::write_now(const std::string& file, const std::string& text) {
    if (replace_file_atomically(path(file), text)) {
        writes_done_.fetch_add(1);
        if (on_disk_change) on_disk_change();
        return;
    }
    // The exchange lets only the first failure through, so a full disk does not warn at every
    // save.
    if (!write_warned_.exchange(true)) {
        const std::string line = "cannot write " + path(file).string() + "; progress is kept in memory only";
        if (on_warning) {
            on_warning(line);
        } else {
            std::fprintf(stderr, "second-look: %s\n", line.c_str());
        }
    }
}

// Holds the mutex except during the disk work, so the game can hand over new text without waiting
// for the disk.
void FileIniStore::writer_loop() {
    std::unique_lock<std::mutex> lk(m_);
    for (;;) {
        cv_.wait(lk, [this] { return stop_ || !pending_.empty(); });
        // Tested on the queue and not on stop_: text still pending when the store is destroyed is
        // written first.
        if (pending_.empty()) return;  // stopping, and everything written
        // Taking the node out lets close() queue newer text for the same file while this one is
        // being written.
        auto node = pending_.extract(pending_.begin());
        // Set before the mutex is released; otherwise wait_idle() and remove() could find an empty
        // queue and go on in the middle of a write.
        busy_ = true;
        lk.unlock();
        write_now(node.key(), node.mapped());
        lk.lock();
        busy_ = false;
        cv_.notify_all();
    }
}

void FileIniStore::wait_idle() const {
    if (!writer_.joinable()) return;
    std::unique_lock<std::mutex> lk(m_);
    cv_.wait(lk, [this] { return pending_.empty() && !busy_; });
}

void FileIniStore::flush() {
    wait_idle();
}

bool FileIniStore::exists(std::string_view file) const {
    // The kept entry answers first, as a file that was just closed may not have reached the disk
    // yet.
    if (const auto it = files_.find(file); it != files_.end()) return it->second.present;
    if (dir_.empty()) return false;
    std::error_code ec;
    // symlink_status looks at the name itself, so a link counts as existing even if its target is
    // gone.
    return std::filesystem::exists(std::filesystem::symlink_status(path(file), ec));
}

bool FileIniStore::remove(std::string_view file) {
    // Whatever happens on the disk, the game's copy starts afresh.
    auto& e = files_[std::string(file)];
    e = Entry{};
    // No file is current any more, whichever was removed: read() finds nothing and write() does
    // nothing until the next open().
    cur_ = nullptr;
    if (!writable(file)) return false;
    {
        std::unique_lock<std::mutex> lk(m_);
        // Queued text would bring the file back after the unlink, so it is dropped, and a write
        // already under way is waited for.
        pending_.erase(std::string(file));
        cv_.wait(lk, [this] { return !busy_; });
    }
    const bool removed = ::unlink(path(file).c_str()) == 0;
    if (removed) {
        sync_folder(dir_);
        if (on_disk_change) on_disk_change();
    }
    return removed;
}

// Keeps a copy of a damaged file before close() may replace it. Returns the name of the copy and
// whether it was made now; an empty result means that there is none.
IniBackup FileIniStore::back_up(std::string_view file) {
    if (!writable(file)) return {};
    // A write still pending could replace the file while it is being copied.
    flush();
    const std::string base = std::string(file) + ".bad";
    std::vector<int> numbers;
    std::error_code ec;
    for (const auto& d : std::filesystem::directory_iterator(dir_, ec)) {
        if (const int n = backup_number(d.path().filename().string(), base)) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    const std::filesystem::path from = path(file);
    // The same damage found again (the file could not be mended since): it is kept already.
    if (!numbers.empty() && same_bytes(from, path(backup_name(base, numbers.back())))) {
        if (file == file_) mend_ = true;
        return {backup_name(base, numbers.back()), false};
    }
    std::string made;
    // Numbers go on from the highest one found, so a newer copy has a higher number. A name taken
    // in the meantime leads to the next, for at most 100 tries.
    for (int n = numbers.empty() ? 1 : numbers.back() + 1, tries = 0; made.empty() && tries < 100;
         ++n, ++tries) {
        const std::string name = backup_name(base, n);
        const std::filesystem::path to = path(name);
        // A copy of its own (not a second link to the same bytes, which a tool writing the file
        // in place would change too), created exclusively: never over a file, never through a link.
        if (copy_exclusive(from, to)) {
            made = name;
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (made.empty()) {
        hands_off_.insert(std::string(file));  // never replace a damaged file with no copy
        return {};
    }
    sync_folder(dir_);
    numbers.push_back(backup_number(made, base));
    // Sorted so that the lowest numbers, the oldest copies, go first: with one more than
    // kMaxBackups only the first is deleted.
    std::sort(numbers.begin(), numbers.end());
    // Only the newest few are kept.
    for (size_t i = 0; i + kMaxBackups < numbers.size(); ++i)
        ::unlink(path(backup_name(base, numbers[i])).c_str());
    if (on_disk_change) on_disk_change();
    if (file == file_) mend_ = true;
    return {made, true};
}

void FileIniStore::warn(std::string_view text) {
    // Each text is reported once in the life of the store.
    if (!warned_.emplace(text).second) return;
    if (on_warning) {
        on_warning(text);
    } else {
        std::fprintf(stderr, "second-look: %.*s\n", static_cast<int>(text.size()), text.data());
    }
}

}  // namespace sl
