// The choice of the art's density variant, shared by the desktop and the web page, and the table
// that lists the variants.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/art_density.hpp"
#include "game/content.hpp"

using namespace sl;

namespace {

constexpr unsigned kAll = density_bit(1) | density_bit(2) | density_bit(3);

TEST(ArtDensity, PicksTheLeastDenseVariantThatIsNotBlownUp) {
    struct Case {
        double need;  // output pixels per sprite pixel
        unsigned have;
        int most;
        int want;
    };
    const Case cases[] = {
        {0.5, kAll, 3, 1},        // a small window
        {1.0, kAll, 3, 1},        // the 480 x 640 phone at 1x
        {1.1, kAll, 3, 1},        // a little larger: 1x still holds
        {1.125, kAll, 3, 2},      // a 1280 x 720 browser at 1x
        {2.0, kAll, 3, 2},        // --scale 2
        {2.25, kAll, 3, 3},       // 360 x 640 at 3x
        {2.4375, kAll, 3, 3},     // 390 x 844 at 3x
        {3.0, kAll, 3, 3},        //
        {5.0, kAll, 3, 3},        // beyond the densest: the densest there is
        {2.4375, kAll, 2, 2},     // the page's cap
        {2.4375, kOnly1x, 3, 1},  // a file drawn at 1x only
        {0, kOnly1x, 3, 1},
        {1.5, density_bit(3), 3, 3},  // 2x missing: the next denser one (1x is always there)
        {1.5, density_bit(3), 2, 1},  // ... unless above the cap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pick_density(c.need, c.have, c.most), c.want)
            << c.need << " have " << c.have << " most " << c.most;
    }
}

TEST(ArtDensity, VariantFilesCarryTheDensityBeforeTheExtension) {
    EXPECT_EQ(density_file("ui/spr_button.png", 1), "ui/spr_button.png");
    EXPECT_EQ(density_file("ui/spr_button.png", 2), "ui/spr_button@2x.png");
    EXPECT_EQ(density_file("ui/spr_title.png", 3), "ui/spr_title@3x.png");
    EXPECT_EQ(density_file("ui.d/noext", 2), "ui.d/noext@2x");
}

TEST(ArtDensity, TableListsVariantsAndRejectsWhatIsNoDensity) {
    const auto t = parse_densities("# file\tdensities\nui/a.png\t2 3\nui/b.png\t2\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.at("ui/a.png"), kAll);
    EXPECT_EQ(t.at("ui/b.png"), density_bit(1) | density_bit(2));
    for (const char* bad : {"ui/a.png\n", "ui/a.png\t1\n", "ui/a.png\t4\n", "ui/a.png\t2x\n",
                            "ui/a.png\t2\nui/a.png\t3\n", "\t2\n"}) {
        EXPECT_THROW(parse_densities(bad), std::runtime_error) << bad;
    }
    Content c;
    c.densities = t;
    EXPECT_EQ(c.densities_of("ui/b.png"), density_bit(1) | density_bit(2));
    EXPECT_EQ(c.densities_of("photos/level01.jpg"), kOnly1x);
}

}  // namespace
