// Our INI reader and writer, and the file store built on them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services.hpp"

namespace sl {

// An INI document that keeps the order of sections and keys. Reading is lenient: a UTF-8
// byte-order mark, CRLF line ends, blanks around names and values, comments (';' or '#') and
// quoted values are accepted; a later duplicate key wins; lines that are none of these are skipped.
class IniDoc {
public:
    static IniDoc parse(std::string_view text);
    std::string text() const;

    const std::string* get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    bool empty() const { return sections_.empty(); }

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    std::vector<Section> sections_;
};

// Writes a whole file so that a crash leaves either the old or the new file: write a temporary
// file beside it, flush, rename over. Returns false (leaving the old file whole) on any failure.
bool replace_file_atomically(const std::filesystem::path& file, std::string_view content);

class FileIniStore : public IniStore {
public:
    explicit FileIniStore(std::filesystem::path dir);

    void open(std::string_view file) override;
    std::optional<std::string> read(std::string_view section, std::string_view key) const override;
    void write(std::string_view section, std::string_view key, std::string_view value) override;
    using IniStore::write;
    bool close() override;
    bool exists(std::string_view file) const override;
    bool remove(std::string_view file) override;
    bool copy(std::string_view from, std::string_view to) override;

    // Called after each close with the keys written ("section/key" is not needed: names alone).
    std::function<void(const std::vector<std::string>& keys, bool ok)> on_close;
    // Called whenever a file in the save directory changed (replaced, copied or deleted): the web
    // page copies the directory to lasting storage then.
    std::function<void()> on_disk_change;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path path(std::string_view file) const;
    std::filesystem::path dir_;
    std::string file_;
    IniDoc doc_;
    std::vector<std::string> written_;
    bool warned_ = false;
};

}  // namespace sl
