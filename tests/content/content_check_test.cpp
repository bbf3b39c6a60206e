// Content check for the level photos, thumbnails and credits under assets/.
//
// Each level photo holds the original photograph (rows 0-235) above its edited
// copy (rows 244-479). The five differences must show clearly inside their circles
// and nowhere else, or a player taps a real change and is told it's wrong.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef SL_ASSETS_DIR
#error "SL_ASSETS_DIR must name the assets directory"
#endif

namespace {

constexpr int kLevels = 50;
constexpr int kPhotoW = 480;
constexpr int kPhotoH = 236;
constexpr int kLowerY = 244;
constexpr int kScreenY0 = 8;  // the upper photo starts at screen row 8
// A difference is measured inside a circle of kSpotR px around its point: at least
// kMinStrong pixels there change by more than kStrong in some channel, and the change
// averaged over the circle's pixels and channels is at least kMinMean. That is a whole
// object changing, not a few grey levels a player has to hunt for.
constexpr double kSpotR = 20.0;
constexpr double kStrong = 40.0;
constexpr int kMinStrong = 150;
constexpr double kMinMean = 12.0;
// Farther than kQuietR px from every point nothing changes beyond JPEG noise: the blurred
// colour difference (see BlurredDiff) measures about 5 there and must stay under kNoise.
constexpr double kQuietR = 34.0;
constexpr double kNoise = 10.0;

// Levels still holding the first generation's edits, which were made to an older floor: a
// blurred change of at least 30 somewhere within 18 px of the point, nothing beyond 22 px.
// They leave this list as they are remade; one level per line, so that removals do not collide.
// clang-format off
const std::set<int> kFirstGeneration = {
    1,
    3,
    5,
    6,
    11,
    16,
    17,
    19,
    22,
    27,
    29,
    30,
    32,
    36,
    40,
    45,
    47,
    49,
    50,
};
// clang-format on
constexpr double kOldSpotR = 18.0, kOldVisible = 30.0, kOldQuietR = 22.0;

std::string Asset(const std::string& rel) {
    return std::string(SL_ASSETS_DIR) + "/" + rel;
}

using Row = std::vector<std::string>;

std::vector<Row> ReadTsv(const std::string& path) {
    std::vector<Row> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Row r;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, '\t')) r.push_back(f);
        rows.push_back(r);
    }
    return rows;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface LoadRgb(const std::string& path) {
    Surface raw(IMG_Load(path.c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGB24, 0));
}

const Uint8* Px(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 3;
}

struct Spot {
    double x, y;  // pixel of the upper photo
};

std::map<int, std::array<Spot, 5>> LevelSpots() {
    std::map<int, std::array<Spot, 5>> out;
    for (const Row& r : ReadTsv(Asset("levels.tsv"))) {
        if (r.size() < 12) continue;
        std::array<Spot, 5> s{};
        for (int i = 0; i < 5; ++i) s[i] = {std::stod(r[2 + 2 * i]), std::stod(r[3 + 2 * i]) - kScreenY0};
        out[std::stoi(r[0])] = s;
    }
    return out;
}

// Difference between the upper and lower photo per pixel of the upper photo: the signed
// difference of each channel is box-blurred (5x5) before taking the largest magnitude, so
// JPEG noise, which differs between the halves but averages out, stays low while a real
// edit, which shifts colours one way over an area, stays high.
std::vector<double> BlurredDiff(const SDL_Surface* s) {
    const int w = kPhotoW, h = kPhotoH;
    std::vector<double> d(size_t(w) * h * 3), out(size_t(w) * h, 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint8* a = Px(s, x, y);
            const Uint8* b = Px(s, x, y + kLowerY);
            for (int c = 0; c < 3; ++c) d[(size_t(y) * w + x) * 3 + c] = double(b[c]) - double(a[c]);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum[3] = {0, 0, 0};
            int n = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += d[(size_t(yy) * w + xx) * 3 + c];
                    ++n;
                }
            for (int c = 0; c < 3; ++c)
                out[size_t(y) * w + x] = std::max(out[size_t(y) * w + x], std::abs(sum[c]) / n);
        }
    return out;
}

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG, 0) << IMG_GetError(); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_F(ContentTest, LevelTableHasFiftyCompleteRowsInsideThePhoto) {
    auto rows = ReadTsv(Asset("levels.tsv"));
    ASSERT_EQ(rows.size(), size_t(kLevels));
    for (int i = 0; i < kLevels; ++i) {
        ASSERT_GE(rows[i].size(), 12u) << "row " << i + 1;
        EXPECT_EQ(std::stoi(rows[i][0]), i + 1);
        for (int k = 0; k < 5; ++k) {
            int x = std::stoi(rows[i][2 + 2 * k]), y = std::stoi(rows[i][3 + 2 * k]) - kScreenY0;
            EXPECT_TRUE(x >= 0 && x < kPhotoW && y >= 0 && y < kPhotoH)
                << "level " << i + 1 << " spot " << k + 1;
        }
    }
}

TEST_F(ContentTest, EveryDifferenceIsClearInItsCircleAndNothingChangesFarFromThem) {
    auto spots = LevelSpots();
    ASSERT_EQ(spots.size(), size_t(kLevels));
    for (const auto& [level, pts] : spots) {
        char name[64];
        std::snprintf(name, sizeof name, "photos/level%02d.jpg", level);
        SCOPED_TRACE(name);
        Surface s = LoadRgb(Asset(name));
        ASSERT_TRUE(s) << IMG_GetError();
        ASSERT_EQ(s->w, 480);
        ASSERT_EQ(s->h, 480);

        // the strip between the photos is a plain dark grey; its JPEG blocks are shared with
        // photo rows, so only the middle rows are measured, and as row means
        for (int y = kPhotoH + 2; y < kLowerY - 2; ++y) {
            double sum[3] = {0, 0, 0};
            for (int x = 0; x < s->w; ++x)
                for (int c = 0; c < 3; ++c) sum[c] += Px(s.get(), x, y)[c];
            double lo = std::min({sum[0], sum[1], sum[2]}) / s->w,
                   hi = std::max({sum[0], sum[1], sum[2]}) / s->w;
            EXPECT_LT(hi, 80.0) << "strip row " << y;
            EXPECT_LT(hi - lo, 10.0) << "strip row " << y;
        }

        const bool old = kFirstGeneration.count(level) > 0;
        const double quiet_r = old ? kOldQuietR : kQuietR;
        std::vector<double> d = BlurredDiff(s.get());
        std::array<double, 5> peak{};
        std::array<int, 5> strong{};
        std::array<double, 5> sum{};
        std::array<int, 5> count{};
        double outside = 0;
        int ox = -1, oy = -1;
        for (int y = 0; y < kPhotoH; ++y)
            for (int x = 0; x < kPhotoW; ++x) {
                const Uint8* a = Px(s.get(), x, y);
                const Uint8* b = Px(s.get(), x, y + kLowerY);
                double top = 0, mean = 0;
                for (int c = 0; c < 3; ++c) {
                    double v = std::abs(double(b[c]) - double(a[c]));
                    top = std::max(top, v);
                    mean += v / 3;
                }
                bool quiet = true;
                double v = d[y * kPhotoW + x];
                for (int i = 0; i < 5; ++i) {
                    double r = std::hypot(x - pts[i].x, y - pts[i].y);
                    if (r <= kOldSpotR) peak[i] = std::max(peak[i], v);
                    if (r <= kSpotR) {
                        strong[i] += top > kStrong;
                        sum[i] += mean;
                        ++count[i];
                    }
                    if (r <= quiet_r) quiet = false;
                }
                if (quiet && v > outside) outside = v, ox = x, oy = y + kScreenY0;
            }
        for (int i = 0; i < 5; ++i) {
            if (old) {
                EXPECT_GE(peak[i], kOldVisible) << "difference " << i + 1 << " too faint";
                continue;
            }
            EXPECT_GE(strong[i], kMinStrong) << "difference " << i + 1 << ": too few pixels change clearly";
            EXPECT_GE(sum[i] / std::max(count[i], 1), kMinMean) << "difference " << i + 1 << ": too faint";
        }
        EXPECT_LE(outside, kNoise) << "change far from the differences at screen (" << ox << ", " << oy
                                   << ")";
    }
}

TEST_F(ContentTest, ThumbnailsFitTheLevelSelectBox) {
    for (int level = 1; level <= kLevels; ++level) {
        char name[64];
        std::snprintf(name, sizeof name, "thumbs/mini%02d.jpg", level);
        Surface s = LoadRgb(Asset(name));
        ASSERT_TRUE(s) << name << ": " << IMG_GetError();
        EXPECT_EQ(s->w, 176) << name;
        EXPECT_EQ(s->h, 64) << name;
    }
}

// Licence ids in an SPDX expression such as "LGPL-3.0-only OR GPL-2.0-or-later".
std::vector<std::string> LicenceIds(const std::string& expr) {
    std::vector<std::string> ids;
    std::stringstream ss(expr);
    std::string t;
    while (ss >> t) {
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '(' || c == ')'; }), t.end());
        if (!t.empty() && t != "OR" && t != "AND" && t != "WITH") ids.push_back(t);
    }
    return ids;
}

TEST_F(ContentTest, CreditsAreCompleteAndShipTheirLicences) {
    // credits: level, site, author, page, licence, package, file, note
    auto rows = ReadTsv(Asset("credits.tsv"));
    ASSERT_EQ(rows.size(), size_t(kLevels));
    std::map<std::string, std::vector<int>> users;  // source photograph -> levels
    for (int i = 0; i < kLevels; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("credit row " + std::to_string(i + 1));
        ASSERT_GE(r.size(), 7u);
        EXPECT_EQ(std::stoi(r[0]), i + 1);
        for (int f = 1; f < 7; ++f) EXPECT_FALSE(r[f].empty()) << "field " << f;
        ASSERT_EQ(r[3].rfind("https://", 0), 0u) << r[3];
        EXPECT_EQ(r[3].substr(8, r[3].find('/', 8) - 8), r[1]) << "site is not the page's host";
        // a page on a moving branch may later show another file, or none
        for (const char* moving : {"/HEAD/", "/master/", "/main/"})
            EXPECT_EQ(r[3].find(moving), std::string::npos) << "page not pinned to a release: " << r[3];
        for (const std::string& id : LicenceIds(r[4])) {
            std::ifstream lic(Asset("licenses/" + id + ".txt"));
            EXPECT_TRUE(lic.good()) << "no text for licence " << id;
        }
        // every licence asks, or every reader deserves, to be told what was done to the photo
        ASSERT_GE(r.size(), 8u);
        EXPECT_NE(r[7].find("upper photograph cropped and scaled"), std::string::npos) << r[7];
        EXPECT_NE(r[7].find("lower photograph cropped, scaled and edited"), std::string::npos) << r[7];
        users[r[5] + ":" + r[6]].push_back(i + 1);
    }
    for (const auto& [file, levels] : users) {
        if (levels.size() < 2) continue;
        for (int level : levels)
            EXPECT_TRUE(kFirstGeneration.count(level)) << file << " serves level " << level << " and others";
    }
}

}  // namespace
