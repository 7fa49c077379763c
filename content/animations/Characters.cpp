// The character animation files: every kind drawn in every direction and pose
// by the one parametric routine.
#include "content/animations/Animations.h"
#include "content/animations/CharacterArt.h"
#include "content/animations/SpriteSheet.h"

namespace torivela::content {

namespace {

// Turns each look into one sprite sheet and its animation file. For each of four directions
// CharacterFile draws nine poses as cells, then groups them into five sequences, numbered by
// action times four plus direction, so hit facing up is 12 + 2 = 14. The cell must hold the
// tallest gear: a witch hat at scale 1 reaches about 50 above the feet, and FeetY leaves 54.
constexpr int32_t CellWidth = 56;
constexpr int32_t CellHeight = 60;
constexpr int32_t FeetX = 28;
constexpr int32_t FeetY = 54;

// Look and pose are captured by value, so the drawing does not depend on the caller's variables.
uint32_t AddPose(SpriteSheet& sheet, const CharacterLook& look, Pose pose) {
    return sheet.AddCell(CellWidth, CellHeight, FeetX, FeetY, [look, pose](cairo_t* cr) {
        cairo_translate(cr, FeetX, FeetY);
        DrawCharacter(cr, look, pose);
    });
}

std::vector<GeneratedFile> CharacterFile(const CharacterLook& look) {
    SpriteSheet sheet("Baku_" + look.code + ".bmp");
    for (int d = 0; d < 4; ++d) {
        const auto facing = static_cast<Facing>(d);
        const uint32_t stand = AddPose(sheet, look, {facing});
        const uint32_t stepA = AddPose(sheet, look, {facing, 1.0, 0.0});
        const uint32_t stepMid = AddPose(sheet, look, {facing, 0.0, 1.5});
        const uint32_t stepB = AddPose(sheet, look, {facing, -1.0, 0.0});
        const uint32_t windUp = AddPose(sheet, look, {facing, 0, 0.5, 1});
        const uint32_t release = AddPose(sheet, look, {facing, 0.4, 0, 2});
        const uint32_t follow = AddPose(sheet, look, {facing, 0.2, 0, 3});
        const uint32_t hurt = AddPose(sheet, look, {facing, 0, 0, 0, true});
        const uint32_t dead = AddPose(sheet, look, {facing, 0, 0, 0, true, true});
        sheet.SetSequence(d, {{stand, 1}});
        // The middle pose is one cell shown twice, between the two strides, for a cycle of 16
        // ticks.
        sheet.SetSequence(4 + d, {{stepA, 4}, {stepMid, 4}, {stepB, 4}, {stepMid, 4}});
        // Sixteen ticks: the bomb leaves at tick 8, in the middle of the release.
        sheet.SetSequence(8 + d, {{windUp, 6}, {release, 5}, {follow, 5}});
        sheet.SetSequence(12 + d, {{hurt, 1}});
        sheet.SetSequence(16 + d, {{dead, 1}});
    }
    return sheet.Build("Baku_" + look.code + ".ani", PixelUse::Keyed);
}

} // namespace

std::vector<GeneratedFile> BuildCharacterAnimations(const Progress& progress) {
    std::vector<GeneratedFile> files;
    for (const CharacterLook& look : CharacterLooks()) {
        progress("character " + look.code + " (" + look.name + ")");
        // The files of each look stay together, in table order.
        for (auto& f : CharacterFile(look))
            files.push_back(std::move(f));
    }
    return files;
}

} // namespace torivela::content
