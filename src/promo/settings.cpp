/*
 * Turns the string map behind settings.txt into a checked PromoSettings, or throws a
 * std::runtime_error that names the first offending key. Reader's methods each fetch one value
 * through get and test its form. read_promo_settings calls them in a fixed order and adds the
 * checks that span two keys or need the sprite table. The game reaches the result through
 * settings, which parses under the game's once, while validate_settings runs the same parse on
 * bare content and keeps only the possible throw.
 */
#include "promo/settings.hpp"

#include <algorithm>
#include <stdexcept>

#include "game/game.hpp"
#include "promo/promo.hpp"

namespace sl {

namespace {

[[noreturn]] void bad(std::string_view key, const std::string& what) {
    throw std::runtime_error("settings.txt: " + std::string(key) + ": " + what);
}

// An empty view with n = 0 passes, so number relies on get having refused empty values.
bool digits(std::string_view s, size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Holds a reference to the map, and get returns references into it, so the map must outlive the
// reader.
struct Reader {
    const std::map<std::string, std::string>& m;

    const std::string& get(const std::string& key) const {
        auto it = m.find(key);
        if (it == m.end()) throw std::runtime_error("settings.txt: missing key " + key);
        if (it->second.empty()) bad(key, "empty value");
        return it->second;
    }

    // "ca-app-pub-" + 16-digit account + "/" + 10-digit unit.
    std::string unit(const std::string& key) const {
        const std::string& v = get(key);
        static constexpr std::string_view prefix = "ca-app-pub-";
        const std::string_view s(v);
        // The 27 is 16 digits, the slash and 10 digits, 38 characters with the prefix. The length
        // is tested before the later substr and index calls, which would otherwise reach past the
        // end of a short value.
        if (s.substr(0, prefix.size()) != prefix || s.size() != prefix.size() + 27 ||
            !digits(s.substr(prefix.size(), 16), 16) || s[prefix.size() + 16] != '/' ||
            !digits(s.substr(prefix.size() + 17), 10)) {
            bad(key, "'" + v + "' is not a unit identifier (ca-app-pub-<16 digits>/<10 digits>)");
        }
        return v;
    }

    long long number(const std::string& key, long long lo, long long hi) const {
        const std::string& v = get(key);
        // Twelve digits at most keep stoll from overflowing. A sign is not a digit, so negative
        // numbers are refused here; leading zeros pass.
        if (v.size() > 12 || !digits(v, v.size())) bad(key, "'" + v + "' is not a whole number");
        const long long n = std::stoll(v);
        if (n < lo || n > hi)
            bad(key, v + " is out of range " + std::to_string(lo) + "-" + std::to_string(hi));
        return n;
    }

    // A web address with https and a host, with nothing that needs escaping.
    std::string url(const std::string& key, std::string_view must_end) const {
        const std::string& v = get(key);
        static constexpr std::string_view scheme = "https://";
        const std::string_view s(v);
        bool ok = s.substr(0, scheme.size()) == scheme && s.size() > scheme.size() && s[scheme.size()] != '/';
        // The cast keeps the comparison with the blank the same whether char is signed or not.
        for (char c : s) ok = ok && static_cast<unsigned char>(c) > ' ' && c != '"' && c != '\\';
        if (!ok) bad(key, "'" + v + "' is not an https address");
        // An empty must_end skips this test. The size comparison comes first because the
        // subtraction would wrap on a shorter value. share_url appends the score straight after
        // share_page, so the ending has to be exact.
        if (!must_end.empty() &&
            (s.size() < must_end.size() || s.substr(s.size() - must_end.size()) != must_end)) {
            bad(key, "'" + v + "' must end with " + std::string(must_end));
        }
        return v;
    }

    // A store identifier: dot-separated names, each a letter then letters, digits or '_'.
    std::string store_id(const std::string& key) const {
        const std::string& v = get(key);
        bool ok = true;
        int parts = 0;
        size_t start = 0;
        // "org.example.game" gives three parts and passes; "game" gives one and fails below. In
        // "a..b" or "a." a part is empty, which ends the loop with ok false.
        while (ok) {
            const size_t dot = v.find('.', start);
            const std::string_view part =
                std::string_view(v).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            ok = !part.empty() && letter(part[0]);
            for (char c : part) ok = ok && (letter(c) || (c >= '0' && c <= '9') || c == '_');
            ++parts;
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        if (!ok || parts < 2) bad(key, "'" + v + "' is not a store identifier (like org.example.game)");
        return v;
    }
};

}  // namespace

// With a null sprites the icon names are not looked up; everything else is still checked.
PromoSettings read_promo_settings(const std::map<std::string, std::string>& settings,
                                  const SpriteTable* sprites) {
    const Reader r{settings};
    PromoSettings p;
    p.interstitial_unit = r.unit("ad_interstitial_unit");
    p.banner_unit = r.unit("ad_banner_unit");
    // Both units belong to the one account; they must be two different units.
    const size_t account = std::string_view("ca-app-pub-").size();
    // Both values have passed unit, so the 16 characters after the prefix are known to exist.
    if (p.banner_unit.substr(account, 16) != p.interstitial_unit.substr(account, 16)) {
        bad("ad_banner_unit", "its account differs from that of ad_interstitial_unit");
    }
    if (p.banner_unit == p.interstitial_unit) bad("ad_banner_unit", "the same unit as ad_interstitial_unit");
    p.banner_size = static_cast<int>(r.number("ad_banner_size", 0, 99));
    p.load_ms = r.number("ad_load_ms", 0, 600000);
    p.store_page = r.url("store_page", "/store/apps/details?id=");
    p.store_id = r.store_id("store_id");
    for (int n = 1; n <= 6; ++n) {
        const std::string k = "pub" + std::to_string(n);
        OtherGame& game = p.games[static_cast<size_t>(n - 1)];
        game.id = r.store_id(k + "_id");
        game.title = r.get(k + "_title");
        game.icon = r.get(k + "_icon");
        // Optional, and read without get, so an absent or empty pitch is no error.
        if (auto it = settings.find(k + "_pitch"); it != settings.end()) game.pitch = it->second;
        if (sprites && sprites->find(game.icon) == kNoSprite) {
            bad(k + "_icon", "'" + game.icon + "' is not a sprite in sprites.tsv");
        }
    }
    p.social_page = r.url("social_page", "");
    p.share_page = r.url("share_page", "/intent/tweet?text=");
    // May be left out, but when present it must be 0 or 1.
    if (settings.contains("sample")) p.sample = r.number("sample", 0, 1) == 1;
    return p;
}

PromoSettings promo_settings(const Content& c) {
    return read_promo_settings(c.settings, &c.sprites);
}

const PromoSettings& settings(const Game& g) {
    return g.once<PromoSettings>([](const Game& game) { return promo_settings(game.content); });
}

void validate_settings(const Content& c) {
    (void)promo_settings(c);
}

}  // namespace sl
