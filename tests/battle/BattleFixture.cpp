// The battle object test fixture.
#include "battle/BattleFixture.h"

#include "core/Random.h"
#include "framework/HighScore.h"
#include "sound/WaveBytes.h"

namespace torivela::test {

// Surrounds each battle test with a working sound system, repeatable random draws and zeroed
// scores, and writes the small pictures, animations and waves that battle objects load. The base
// fixture is set up first because the helpers need its services and data directory. Files have to
// be written before the spawn that uses them.
void BattleFixture::SetUp() {
    ScreenFixture::SetUp();
    ASSERT_TRUE(sound.Init(audio));
    SeedRandom(12345);
    battle.score = 0;
    HighScore = 0;
}

void BattleFixture::TearDown() {
    // The base goes first, so that the checks below see the battle state after its clean-up: a
    // character or field that did not unregister itself shows up here. They are EXPECTs, so the
    // scores are reset even when one fails.
    ScreenFixture::TearDown();
    EXPECT_EQ(battle.characters.Count(), 0);
    EXPECT_EQ(battle.player, nullptr);
    EXPECT_EQ(battle.battleField, nullptr);
    battle.score = 0;
    HighScore = 0;
}

void BattleFixture::WriteCharacterAnimation(const std::string& name, int32_t throwTicks) {
    WritePicture("Sheet.bmp", 8, 8, 90, 90, 90);
    AniFile file;
    file.imageName = "Sheet.bmp";
    // One 8 x 8 cell anchored at the middle of its bottom edge serves all 20 sequences, which
    // therefore differ in length alone.
    file.cells.push_back({0, 0, 8, 8, 4, 8, 0});
    const auto sequence = [](uint32_t ticks) { return std::vector<AniFrame>{AniFrame{0, ticks}}; };
    for (int d = 0; d < 4; ++d)
        file.sequences.push_back(sequence(1));
    for (int d = 0; d < 4; ++d)
        file.sequences.push_back(sequence(4));
    for (int d = 0; d < 4; ++d)
        file.sequences.push_back(sequence(static_cast<uint32_t>(throwTicks)));
    for (int d = 0; d < 8; ++d)
        file.sequences.push_back(sequence(1));
    WriteAnimation(name, file);
}

void BattleFixture::WriteEffectAnimation(const std::string& name, int32_t ticks) {
    // "Bomb.ani" gives "Bomb.bmp"; a name without a dot is kept whole and gets the ending added.
    const std::string image = name.substr(0, name.find('.')) + ".bmp";
    WritePicture(image, 4 * ticks, 4, 255, 255, 255);
    AniFile file;
    file.imageName = image;
    std::vector<AniFrame> frames;
    for (int32_t i = 0; i < ticks; ++i) {
        // The cells lie side by side: 6 ticks make a 24 x 4 picture with cells at x = 0, 4, up to
        // 20.
        file.cells.push_back({4 * i, 0, 4, 4, 2, 2, 0});
        frames.push_back(AniFrame{static_cast<uint32_t>(i), 1});
    }
    file.sequences.push_back(frames);
    WriteAnimation(name, file);
}

void BattleFixture::WriteVoice(const std::string& name) {
    // 2205 samples at 22050 a second last a tenth of a second.
    WriteFile(dir / "Data.tpf" / name, PcmWave(1, 22050, 8, std::vector<uint8_t>(2205, 0xC0)));
}

Character* BattleFixture::Spawn(int32_t kind, int32_t x, int32_t y, bool player) {
    SpawnParams params;
    params.kind = kind;
    params.x = x;
    params.y = y;
    params.value = player ? 1 : 0;
    auto* c = static_cast<Character*>(services.objects->Add(new Character, &params));
    services.objects->FlushPending();
    return c;
}

Character* BattleFixture::SpawnIdle(int32_t kind, int32_t x, int32_t y, bool player) {
    Character* c = Spawn(kind, x, y, player);
    // Skips the waiting period of 192 updates that a new character starts with.
    c->ResetToIdle();
    return c;
}

} // namespace torivela::test
