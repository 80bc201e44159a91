// Two hundred round trips from the level selection screen into every activity and the
// more-games page and back with the back key: after the first round the number of live nodes
// and of cached pictures stays the same, so leaving a screen leaves nothing behind, and the
// heap in use stays where it was, so nothing else piles up while the game is played either.
#include <gtest/gtest.h>

#include <vector>

#include "GamePlayer.h"
#include "HeapInUse.h"
#include "engine/services/TextureCache.h"

namespace {

using e2e::Screen;

constexpr int rounds = 200;
constexpr Screen destinations[] = {Screen::Washing, Screen::Drying, Screen::Ironing, Screen::MoreGames};

// What a round may add to the heap in use without it counting as growth: the allocator's
// bookkeeping and the containers of a screen built again do not come out to the byte.
constexpr size_t heapSlack = 1 << 20;

struct Count {
    long nodes;
    size_t textures;
    size_t heap;
};

Count countNow() { return {eng::Node::liveNodeCount(), e2e::director().getTextureCache().count(), e2e::heapInUse()}; }

class ScreenCycles : public ::testing::Test {
protected:
    ScreenCycles() : game(options()), player(game) {}
    static e2e::Game::Options options()
    {
        e2e::Game::Options o;
        o.drawEveryFrame = true; // the photos get written, the particles drawn
        return o;
    }

    // Back on the level selection screen with its pictures in their places.
    void settleOnLevelScreen()
    {
        ASSERT_TRUE(player.waitFor([] { return e2e::currentScreen() == Screen::Level && e2e::settled(); }, 60 * 10));
        game.h.stepSeconds(2.5f);
        game.forget();
    }

    // Into `where` from the level selection screen, something done there, back again.
    void roundTrip(Screen where)
    {
        ASSERT_TRUE(player.driveTo(where, 60 * 10)) << "could not reach " << e2e::nameOf(where);
        ASSERT_TRUE(player.waitSettled());
        if (where != Screen::MoreGames) {
            // A step of the activity and a photo, closed again.
            for (int moves = 0; moves < 2;) moves += player.nextMove() ? 1 : 0;
            ASSERT_TRUE(player.waitSettled());
            auto* camera = e2e::current<ClothWash_view>()  ? static_cast<eng::Node*>(e2e::current<ClothWash_view>()->camera_button)
                           : e2e::current<Cloth_dry>()     ? e2e::current<Cloth_dry>()->camera_button
                                                           : e2e::current<Ironing_view>()->camera_button;
            player.tap(camera);
            ASSERT_TRUE(player.waitFor(e2e::completionPopupOpen, 60));
            ASSERT_TRUE(player.waitSettled());
            ASSERT_TRUE(player.nextMove()) << "the photo's close button";
            game.h.stepSeconds(0.7f);
        }
        ASSERT_TRUE(player.waitSettled());
        player.back();
        settleOnLevelScreen();
    }

    e2e::Game game;
    e2e::Player player;
};

TEST_F(ScreenCycles, NothingGrowsAfterTheFirstRound)
{
    // Every activity open: each played to its end once.
    ASSERT_TRUE(player.driveTo(Screen::Ironing));
    ASSERT_TRUE(player.playToEnd(Screen::Ironing));
    player.back();
    settleOnLevelScreen();
    ASSERT_EQ(Level_no, 3);

    std::vector<Count> after;
    for (int round = 0; round < rounds; ++round) {
        for (Screen where : destinations) {
            roundTrip(where);
            if (HasFatalFailure()) return;
        }
        after.push_back(countNow());
        if (round > 0) {
            ASSERT_EQ(after[round].nodes, after[0].nodes) << "live nodes grew by round " << round + 1;
            ASSERT_EQ(after[round].textures, after[0].textures) << "cached pictures grew by round " << round + 1;
            ASSERT_LE(after[round].heap, after[0].heap + heapSlack)
                << "the heap grew by " << (after[round].heap - after[0].heap) << " bytes by round " << round + 1;
        }
    }
    std::printf("after every round: %ld live nodes, %zu cached pictures; heap in use %.1f MB after the first round, "
                "%.1f MB after the last\n",
                after.back().nodes, after.back().textures, after[0].heap / 1e6, after.back().heap / 1e6);
}

} // namespace
