// Where the program finds its assets: installed beside its prefix, beside the program in the
// build tree, then SECOND_LOOK_ASSETS; a folder counts only if it holds sprites.tsv.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/content.hpp"

using namespace sl;
namespace fs = std::filesystem;

namespace {

struct Tree {
    fs::path root;
    Tree() {
        root = fs::temp_directory_path() / ("sl-assets-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Tree() { fs::remove_all(root); }
    // A folder with the assets' index file, or (index false) without it.
    void folder(const std::string& rel, bool index = true) const {
        fs::create_directories(root / rel);
        if (index) std::ofstream(root / rel / "sprites.tsv") << "# sprites\n";
    }
};

}  // namespace

TEST(AssetsDir, TheOrderOfThePlacesLookedIn) {
    const auto c = assets_dir_candidates("/opt/sl/games/second-look", "/data/sl");
    const std::vector<fs::path> want{"/opt/sl/share/second-look", "/opt/sl/games/assets", "/data/sl"};
    EXPECT_EQ(c, want);
    EXPECT_EQ(assets_dir_candidates("/opt/sl/bin/second-look", "").size(), 2u);  // empty: not set
    EXPECT_EQ(assets_dir_candidates("/opt/sl/bin/second-look", nullptr).size(), 2u);
    EXPECT_EQ(assets_dir_candidates("", "/data/sl"), std::vector<fs::path>{"/data/sl"});  // no /proc
}

TEST(AssetsDir, TheFirstFolderThatHoldsTheAssetsWins) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made with sprites.tsv; a trailing '!' makes it without
        bool env;
        std::string want;  // relative to the tree, "" for none
    };
    const Case cases[] = {
        {"installed", {"usr/share/second-look"}, true, "usr/share/second-look"},
        {"installed before the build tree's",
         {"usr/share/second-look", "usr/games/assets"},
         true,
         "usr/share/second-look"},
        {"the build tree's", {"usr/games/assets"}, true, "usr/games/assets"},
        {"installed wins over the variable", {"usr/share/second-look", "env"}, true, "usr/share/second-look"},
        {"the variable when nothing is beside the program", {"env"}, true, "env"},
        {"a folder without the index is passed over", {"usr/share/second-look!", "env"}, true, "env"},
        {"nothing anywhere", {"usr/share/second-look!"}, false, ""},
    };
    for (const auto& c : cases) {
        Tree t;
        for (std::string f : c.folders) {
            const bool index = f.back() != '!';
            if (!index) f.pop_back();
            t.folder(f, index);
        }
        const std::string env = (t.root / "env").string();
        const auto found = find_assets_dir(
            assets_dir_candidates(t.root / "usr/games/second-look", c.env ? env.c_str() : nullptr));
        EXPECT_EQ(found, c.want.empty() ? fs::path() : t.root / c.want) << c.what;
    }
}
