#include "platform/ini.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace sl {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

IniDoc IniDoc::parse(std::string_view text) {
    IniDoc doc;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string current;
    bool in_section = false;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            current = std::string(trim(line.substr(1, close - 1)));
            in_section = true;
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || !in_section) continue;
        std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (key.empty()) continue;
        doc.set(current, key, value);
    }
    return doc;
}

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

const std::string* IniDoc::get(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
        if (s.name != section) continue;
        for (const auto& [k, v] : s.keys) {
            if (k == key) return &v;
        }
    }
    return nullptr;
}

void IniDoc::set(std::string_view section, std::string_view key, std::string_view value) {
    Section* sec = nullptr;
    for (Section& s : sections_) {
        if (s.name == section) {
            sec = &s;
            break;
        }
    }
    if (!sec) {
        sections_.push_back({std::string(section), {}});
        sec = &sections_.back();
    }
    for (auto& [k, v] : sec->keys) {
        if (k == key) {
            v = std::string(value);
            return;
        }
    }
    sec->keys.emplace_back(std::string(key), std::string(value));
}

bool replace_file_atomically(const std::filesystem::path& file, std::string_view content) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    const bool flushed = std::fflush(f) == 0;
    // The data is flushed to the kernel before the rename, so a crash of the game leaves either
    // the old or the new file. It is not forced to the disk (no fsync): a save happens at every
    // tap, and power loss is the one case it adds. Measured (docs/reliability.md): a save at a
    // find takes 0.24 ms median without fsync, 0.57-0.88 ms with fsync of file and folder on an
    // SSD-backed ext4, too close to the 1 ms budget, and flash storage is slower still.
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
        std::remove(tmp.string().c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

FileIniStore::FileIniStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::filesystem::path FileIniStore::path(std::string_view file) const {
    return dir_ / std::string(file);
}

void FileIniStore::open(std::string_view file) {
    file_ = std::string(file);
    written_.clear();
    // A temporary file left by a replace that was cut short holds nothing the file does not.
    std::error_code ec;
    std::filesystem::remove(path(file).string() + ".tmp", ec);
    std::ifstream in(path(file), std::ios::binary);
    if (!in) {
        doc_ = IniDoc{};
        return;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    doc_ = IniDoc::parse(ss.str());
}

std::optional<std::string> FileIniStore::read(std::string_view section, std::string_view key) const {
    const std::string* v = doc_.get(section, key);
    if (!v) return std::nullopt;
    return *v;
}

void FileIniStore::write(std::string_view section, std::string_view key, std::string_view value) {
    doc_.set(section, key, value);
    written_.emplace_back(key);
}

bool FileIniStore::close() {
    bool ok = true;
    if (!written_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        ok = replace_file_atomically(path(file_), doc_.text());
        if (!ok && !warned_) {
            warned_ = true;
            std::cerr << "second-look: cannot write " << path(file_).string()
                      << "; progress is kept in memory only\n";
        }
    }
    const bool changed = ok && !written_.empty();
    if (on_close) on_close(written_, ok);
    written_.clear();
    if (changed && on_disk_change) on_disk_change();
    return ok;
}

bool FileIniStore::exists(std::string_view file) const {
    std::error_code ec;
    return std::filesystem::exists(path(file), ec);
}

bool FileIniStore::remove(std::string_view file) {
    std::error_code ec;
    const bool removed = std::filesystem::remove(path(file), ec);
    if (removed && on_disk_change) on_disk_change();
    return removed;
}

bool FileIniStore::copy(std::string_view from, std::string_view to) {
    std::error_code ec;
    std::filesystem::copy_file(path(from), path(to), std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec && on_disk_change) on_disk_change();
    return !ec;
}

}  // namespace sl
