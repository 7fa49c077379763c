// The character figure: body, limbs, head, face and headgear per species,
// direction and pose. Everything is outlined for a readable silhouette.
#include "content/animations/CharacterArt.h"

#include <cmath>

namespace torivela::content {

namespace {

// Draws one figure with cairo around its feet at the origin; y grows downward, so heights above
// the ground are negative. DrawCharacter applies the fallen or recoiling transform and the scale,
// then hands over to the routine for the species. Each of those turns the facing into `side` (-1
// left, 1 right, 0 for both front and back) and paints from back to front, since later shapes
// cover earlier ones. DrawHuman goes on to HumanHead, which adds Face and Headgear; slime, bat and
// ghost call Face themselves, and the robot has a visor instead.
constexpr double Line = 1.3;

Rgb OutlineOf(Rgb c) {
    return Shade(c, 0.3);
}

// Paints the path the caller has just built: the fill must preserve it, because the stroke that
// follows uses and then clears it. The stroke is centred on the edge, so half its width, 0.65 at
// the default, lies outside the shape.
void FillStroke(cairo_t* cr, Rgb fill, double width = Line) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, OutlineOf(fill));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Draws the line twice, first in the outline colour and 2 * Line thicker, then in its own colour
// on top, which leaves a rim of Line on either side: a leg of 4.2 lies on a stroke of 6.8. The
// round cap carries the rim around the ends, and stays set for later strokes until DrawCharacter
// restores the state.
void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, OutlineOf(colour));
    cairo_set_line_width(cr, width + 2 * Line);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void SmallBomb(cairo_t* cr, double x, double y) {
    Ellipse(cr, x, y, 3.6, 3.6);
    FillStroke(cr, Hex(0x303848), 1.0);
    Ellipse(cr, x - 1.2, y - 1.2, 1.1, 1.1);
    SetColour(cr, Hex(0xa0b0d0));
    cairo_fill(cr);
    Ellipse(cr, x + 2.5, y - 4, 1.6, 1.6);
    SetColour(cr, Hex(0xffd040));
    cairo_fill(cr);
}

// Eyes and mouth; `side` -1 looks left, 0 front, 1 right.
void Face(cairo_t* cr, double cx, double cy, double r, int side, bool hurt, bool dead,
          Rgb eyeColour) {
    const Rgb ink = Hex(0x202028);
    // Hurt and dead share the crossed eyes. Sizes follow the head radius, so the cross reaches
    // 0.16 * 9.5, about 1.5, from its centre on a human head.
    auto eye = [&](double ex, double ey) {
        if (hurt || dead) {
            SetColour(cr, ink);
            cairo_set_line_width(cr, 1.1);
            const double s = r * 0.16;
            cairo_move_to(cr, ex - s, ey - s);
            cairo_line_to(cr, ex + s, ey + s);
            cairo_move_to(cr, ex + s, ey - s);
            cairo_line_to(cr, ex - s, ey + s);
            cairo_stroke(cr);
            return;
        }
        Ellipse(cr, ex, ey, r * 0.13, r * 0.2);
        SetColour(cr, eyeColour);
        cairo_fill(cr);
        Ellipse(cr, ex - r * 0.04, ey - r * 0.08, r * 0.05, r * 0.06);
        SetColour(cr, Hex(0xffffff));
        cairo_fill(cr);
    };
    if (side == 0) {
        eye(cx - r * 0.38, cy + r * 0.1);
        eye(cx + r * 0.38, cy + r * 0.1);
        Ellipse(cr, cx - r * 0.6, cy + r * 0.42, r * 0.16, r * 0.09);
        Ellipse(cr, cx + r * 0.6, cy + r * 0.42, r * 0.16, r * 0.09);
        SetColour(cr, Hex(0xff7a8a), 0.6);
        cairo_fill(cr);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 0.9);
        // Only `hurt` opens the mouth: a pose with `dead` alone gets crossed eyes above the usual
        // smile, so the dead pose in the animation files sets both.
        if (hurt) {
            Ellipse(cr, cx, cy + r * 0.55, r * 0.14, r * 0.12);
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, cx - r * 0.15, cy + r * 0.5);
            cairo_curve_to(cr, cx - r * 0.05, cy + r * 0.6, cx + r * 0.05, cy + r * 0.6,
                           cx + r * 0.15, cy + r * 0.5);
            cairo_stroke(cr);
        }
    } else {
        eye(cx + side * r * 0.5, cy + r * 0.1);
    }
}

// Headgear drawn after the head; `side` as for Face, `back` when seen from behind.
void Headgear(cairo_t* cr, const CharacterLook& look, double cx, double cy, double r, int side,
              bool back) {
    const Rgb a = look.accent;
    const double hx = cx - side * r * 0.1;
    switch (look.gear) {
    case Gear::None:
    // DrawHuman paints the tail itself, before the body, because gear drawn here would land on
    // top.
    case Gear::Tail:
        break;
    case Gear::Bandana:
        cairo_save(cr);
        // Angles grow clockwise on screen because y points down, so this arc runs over the top of
        // the head. Clipping to it trims the straight band to the skull; the clip has to be gone
        // before the knot, which hangs outside.
        cairo_arc(cr, cx, cy, r, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - r, cy - r * 0.75, 2 * r, r * 0.42);
        FillStroke(cr, a, 1.0);
        cairo_restore(cr);
        if (side != 0 || back) {
            const double kx = back ? cx : cx - side * r * 0.95;
            cairo_move_to(cr, kx, cy - r * 0.5);
            cairo_line_to(cr, kx - (side ? side : 1) * r * 0.6, cy - r * 0.1);
            cairo_line_to(cr, kx - (side ? side : 1) * r * 0.3, cy + r * 0.05);
            cairo_close_path(cr);
            FillStroke(cr, a, 1.0);
        }
        break;
    case Gear::CatEars:
        for (int s : {-1, 1}) {
            const double ex = hx + s * r * 0.6;
            cairo_move_to(cr, ex - r * 0.35, cy - r * 0.7);
            cairo_line_to(cr, ex + s * r * 0.15, cy - r * 1.45);
            cairo_line_to(cr, ex + r * 0.35, cy - r * 0.7);
            cairo_close_path(cr);
            FillStroke(cr, look.hair, 1.0);
        }
        break;
    case Gear::Hood:
        break; // drawn as the hair shape
    case Gear::WitchHat:
        Ellipse(cr, hx, cy - r * 0.65, r * 1.35, r * 0.32);
        FillStroke(cr, look.body, 1.0);
        cairo_move_to(cr, hx - r * 0.75, cy - r * 0.7);
        // The tip is a quarter radius right of centre from the front and moves half a radius
        // backwards in profile: -0.25 r from hx facing right, +0.75 r facing left.
        cairo_line_to(cr, hx - side * r * 0.5 + r * 0.25, cy - r * 2.1);
        cairo_line_to(cr, hx + r * 0.75, cy - r * 0.7);
        cairo_close_path(cr);
        FillStroke(cr, look.body, 1.0);
        cairo_rectangle(cr, hx - r * 0.72, cy - r * 0.95, r * 1.44, r * 0.22);
        SetColour(cr, a);
        cairo_fill(cr);
        break;
    case Gear::Horns:
        for (int s : {-1, 1}) {
            const double ex = hx + s * r * 0.55;
            cairo_move_to(cr, ex - r * 0.2, cy - r * 0.75);
            cairo_curve_to(cr, ex + s * r * 0.2, cy - r * 1.2, ex + s * r * 0.5, cy - r * 1.3,
                           ex + s * r * 0.7, cy - r * 1.45);
            cairo_line_to(cr, ex + r * 0.2, cy - r * 0.8);
            cairo_close_path(cr);
            FillStroke(cr, Hex(0xf0e6d0), 1.0);
        }
        break;
    case Gear::Bow: {
        const double bx = back ? cx : hx + (side ? -side * r * 0.5 : r * 0.55);
        const double by = cy - r * 0.85;
        for (int s : {-1, 1}) {
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + s * r * 0.6, by - r * 0.35);
            cairo_line_to(cr, bx + s * r * 0.6, by + r * 0.35);
            cairo_close_path(cr);
            FillStroke(cr, a, 1.0);
        }
        Ellipse(cr, bx, by, r * 0.16, r * 0.16);
        FillStroke(cr, a, 1.0);
        break;
    }
    case Gear::Crown:
        cairo_move_to(cr, hx - r * 0.6, cy - r * 0.75);
        cairo_line_to(cr, hx - r * 0.65, cy - r * 1.4);
        cairo_line_to(cr, hx - r * 0.3, cy - r * 1.05);
        cairo_line_to(cr, hx, cy - r * 1.5);
        cairo_line_to(cr, hx + r * 0.3, cy - r * 1.05);
        cairo_line_to(cr, hx + r * 0.65, cy - r * 1.4);
        cairo_line_to(cr, hx + r * 0.6, cy - r * 0.75);
        cairo_close_path(cr);
        FillStroke(cr, Hex(0xffd23a), 1.0);
        Ellipse(cr, hx, cy - r * 0.95, r * 0.12, r * 0.12);
        SetColour(cr, a);
        cairo_fill(cr);
        break;
    case Gear::Buns:
        for (int s : {-1, 1}) {
            // In profile the bun on the facing side is left out, which leaves the rear one.
            if (side != 0 && s == side) continue;
            Ellipse(cr, hx + s * r * 0.75, cy - r * 0.8, r * 0.38, r * 0.38);
            FillStroke(cr, look.hair, 1.0);
        }
        break;
    case Gear::Helmet:
        cairo_arc(cr, cx, cy - r * 0.05, r * 1.08, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        FillStroke(cr, a, 1.0);
        cairo_rectangle(cr, cx - r * 1.15, cy - r * 0.12, r * 2.3, r * 0.22);
        FillStroke(cr, Shade(a, 0.8), 0.8);
        break;
    case Gear::Cap:
        cairo_arc(cr, cx, cy - r * 0.2, r * 1.0, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        FillStroke(cr, look.body, 1.0);
        if (!back) {
            const double vx = side == 0 ? cx : cx + side * r * 0.9;
            Ellipse(cr, vx, cy - r * 0.2, side == 0 ? r * 0.9 : r * 0.6, r * 0.22);
            FillStroke(cr, a, 1.0);
        }
        break;
    }
}

void HumanHead(cairo_t* cr, const CharacterLook& look, double cx, double cy, double r, int side,
               bool back, const Pose& pose) {
    const bool hooded = look.gear == Gear::Hood;
    const Rgb hairColour = hooded ? look.body : look.hair;
    // Hair behind the head (long at the back for some).
    if (hooded) {
        // Larger than the skull drawn over it, so about a fifth of the radius shows as a rim all
        // round. The hood takes the clothing colour, and the fringe below uses it too.
        Ellipse(cr, cx, cy, r * 1.22, r * 1.18);
        FillStroke(cr, hairColour);
    }
    Ellipse(cr, cx, cy, r, r * 0.95);
    FillStroke(cr, back ? hairColour : look.skin);
    if (back) {
        Headgear(cr, look, cx, cy, r, side, true);
        return;
    }
    // Fringe over the face, or the hood's rim.
    cairo_save(cr);
    // The hair shapes below run past the head, to 1.2 r at the top, and rely on this clip for
    // their outer edge; just the curve across the face is visible as an edge of their own.
    Ellipse(cr, cx, cy, r, r * 0.95);
    cairo_clip(cr);
    if (side == 0) {
        cairo_move_to(cr, cx - r * 1.1, cy + r * 0.1);
        cairo_curve_to(cr, cx - r * 0.6, cy - r * 0.3, cx - r * 0.2, cy - r * 0.1, cx, cy - r * 0.35);
        cairo_curve_to(cr, cx + r * 0.2, cy - r * 0.1, cx + r * 0.6, cy - r * 0.3, cx + r * 1.1,
                       cy + r * 0.1);
        cairo_line_to(cr, cx + r * 1.1, cy - r * 1.2);
        cairo_line_to(cr, cx - r * 1.1, cy - r * 1.2);
    } else {
        // Hair covers the back half of the head.
        cairo_move_to(cr, cx + side * r * 0.4, cy - r * 1.2);
        cairo_curve_to(cr, cx + side * r * 0.1, cy - r * 0.3, cx - side * r * 0.1, cy + r * 0.2,
                       cx - side * r * 0.1, cy + r * 1.1);
        cairo_line_to(cr, cx - side * r * 1.2, cy + r * 1.1);
        cairo_line_to(cr, cx - side * r * 1.2, cy - r * 1.2);
    }
    cairo_close_path(cr);
    SetColour(cr, hairColour);
    cairo_fill(cr);
    cairo_restore(cr);
    // The hair covered the inner half of the first outline, so it is stroked again. This comes
    // after the restore, since the clip would cut off the outer half.
    Ellipse(cr, cx, cy, r, r * 0.95);
    SetColour(cr, OutlineOf(look.skin));
    cairo_set_line_width(cr, Line);
    cairo_stroke(cr);
    Face(cr, cx, cy, r, side, pose.hurt, pose.dead, Hex(0x2a2030));
    Headgear(cr, look, cx, cy, r, side, false);
}

void DrawHuman(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const int side = pose.facing == Facing::Left ? -1 : pose.facing == Facing::Right ? 1 : 0;
    const bool back = pose.facing == Facing::Up;
    const double girth = look.girth;
    const double lift = pose.lift;
    // The feet stay put while the hips take 0.3 of the lift and shoulders and head all of it, so
    // the figure stretches: lift 1.5 gives hips -9.45, shoulders -22.5 and head -31.5.
    const double hipY = -9 - lift * 0.3;
    const double shoulderY = -21 - lift;
    const double headR = 9.5;
    const double headY = -30 - lift;
    const Rgb legColour = Shade(look.body, 0.55);
    const Rgb arm = look.skin;

    // Tail behind everything (seen from the front and the sides).
    if (look.gear == Gear::Tail) {
        const double tx = side == 0 ? 0 : -side * 6.0;
        cairo_move_to(cr, tx, -10);
        cairo_curve_to(cr, tx - (side ? side : 1) * 12, -14, tx - (side ? side : 1) * 14, -34,
                       tx - (side ? side : 1) * 4, -36);
        cairo_curve_to(cr, tx + (side ? -side : 1) * 2, -26, tx + (side ? -side : 1) * 2, -16,
                       tx + 3, -10);
        cairo_close_path(cr);
        FillStroke(cr, look.hair);
    }

    // Legs.
    if (side == 0) {
        for (int s : {-1, 1}) {
            // Seen from the front a stride shows as a raised foot: step 1 lifts the one at s = 1
            // by 3, step -1 the other, and the max keeps the standing foot from sinking.
            const double up = std::max(0.0, s * pose.step) * 3.0;
            Limb(cr, s * 3.5 * girth, hipY, s * 3.8 * girth, -2.5 - up, 4.2, legColour);
            Ellipse(cr, s * 3.8 * girth, -1.8 - up, 3.0, 1.8);
            FillStroke(cr, Hex(0x5a3a2a), 1.0);
        }
    } else {
        for (int s : {-1, 1}) { // -1 back leg, 1 front leg
            // In profile the legs swing in opposite directions: facing right with step 1, the
            // front foot lands at 5 and the back one at -5, each then moved 1.2 forward. The back
            // leg is drawn first and in another shade to set it apart.
            const double swing = s * pose.step * 5.0;
            Limb(cr, 0, hipY, side * swing, -2.5, 4.2, s < 0 ? Shade(legColour, 0.8) : legColour);
            Ellipse(cr, side * swing + side * 1.2, -1.8, 3.0, 1.8);
            FillStroke(cr, Hex(0x5a3a2a), 1.0);
        }
    }

    // Arms: the throwing (right) arm follows the throw phase.
    const double shoulderX = 7.2 * girth;
    // Reached only with a throw phase other than 0, so the default case is the follow-through.
    // Facing right, the hand goes from x -8, 14 above the shoulder, through x 12, 6 above, to x
    // 10, 9 below.
    auto throwHand = [&](double& hx, double& hy) {
        const double fx = side; // forward on screen for side views
        switch (pose.throwPhase) {
        case 1:
            hx = side == 0 ? 8 : -fx * 8;
            hy = shoulderY - 14;
            break;
        case 2:
            hx = side == 0 ? 6 : fx * 12;
            hy = side == 0 ? (back ? shoulderY - 12 : shoulderY + 3) : shoulderY - 6;
            break;
        default:
            hx = side == 0 ? 7 : fx * 10;
            hy = shoulderY + 9;
            break;
        }
    };
    auto drawArm = [&](int s, bool throwing) {
        double hx, hy;
        if (throwing) {
            throwHand(hx, hy);
        } else if (side == 0) {
            hx = s * (shoulderX + 2);
            hy = shoulderY + 9 - s * pose.step * 2;
        } else {
            // The minus sets each arm against the leg with the same s: facing right with step 1,
            // the front leg is at 5 and this hand at -5.
            hx = side * s * pose.step * -5;
            hy = shoulderY + 9;
        }
        const double sx = side == 0 ? s * shoulderX : side * 1.0;
        Limb(cr, sx, shoulderY + 2, hx, hy, 3.4, arm);
        if (throwing && pose.throwPhase == 1) SmallBomb(cr, hx, hy - 3);
    };
    const bool throwing = pose.throwPhase != 0;
    // In side views the far arm goes behind the body.
    if (side != 0) drawArm(-1, false);

    // Body: a rounded tunic, wider at the hem.
    const double w = 7.5 * girth;
    cairo_move_to(cr, -w * 0.8, shoulderY);
    cairo_line_to(cr, w * 0.8, shoulderY);
    cairo_curve_to(cr, w * 1.05, shoulderY + 5, w * 1.2, hipY, w * 1.15, hipY + 1.5);
    cairo_line_to(cr, -w * 1.15, hipY + 1.5);
    cairo_curve_to(cr, -w * 1.2, hipY, -w * 1.05, shoulderY + 5, -w * 0.8, shoulderY);
    cairo_close_path(cr);
    FillStroke(cr, look.body);
    // Belt or trim.
    cairo_rectangle(cr, -w * 1.1, hipY - 2.5, w * 2.2, 2.2);
    SetColour(cr, look.accent);
    cairo_fill(cr);
    if (look.gear == Gear::Bandana && !back) { // the player's scarf
        Ellipse(cr, 0, shoulderY + 1, w * 0.9, 2.6);
        FillStroke(cr, look.accent, 1.0);
    }

    if (side == 0) {
        drawArm(-1, false);
        drawArm(1, throwing);
    } else {
        drawArm(1, throwing);
    }
    HumanHead(cr, look, side * 0.5, headY, headR, side, back, pose);
}

void DrawSlime(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const int side = pose.facing == Facing::Left ? -1 : pose.facing == Facing::Right ? 1 : 0;
    // Squash multiplies the height and divides the half-width by its square root, so the blob
    // seems to keep its volume: before step and lift, 22 and 15 become 17.6 and about 16.8 in the
    // wind-up, 27.5 and about 13.4 at the release.
    const double squash = pose.throwPhase == 1 ? 0.8 : pose.throwPhase == 2 ? 1.25 : 1.0;
    const double h = (22 + pose.lift * 1.5 - std::fabs(pose.step) * 2) * squash;
    const double w = 15 / std::sqrt(squash) + std::fabs(pose.step) * 1.5;
    cairo_move_to(cr, -w, 0);
    cairo_curve_to(cr, -w * 1.1, -h * 0.7, -w * 0.5, -h, 0, -h);
    cairo_curve_to(cr, w * 0.5, -h, w * 1.1, -h * 0.7, w, 0);
    cairo_close_path(cr);
    // The gradient fill has to keep the path, because the outline below strokes it again.
    FillVertical(cr, -h, look.accent, 0, look.body, true);
    SetColour(cr, OutlineOf(look.body));
    cairo_set_line_width(cr, Line);
    cairo_stroke(cr);
    Ellipse(cr, -w * 0.35 + side * 3, -h * 0.75, w * 0.22, h * 0.1);
    SetColour(cr, Hex(0xffffff), 0.7);
    cairo_fill(cr);
    if (pose.facing != Facing::Up) Face(cr, side * 4.0, -h * 0.45, 10, side, pose.hurt, pose.dead, Hex(0x103010));
}

void DrawBat(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const int side = pose.facing == Facing::Left ? -1 : pose.facing == Facing::Right ? 1 : 0;
    // Hovers with its centre 24 above the ground, and lift counts double. Dead cancels 16 of that,
    // leaving -8, so the body of radius 9 sits at its feet before DrawCharacter tips it over.
    const double cy = -24 - pose.lift * 2 - (pose.dead ? -16 : 0);
    const double flap = pose.dead ? -0.3 : std::sin(pose.step * M_PI) * 0.9;
    const double span = side == 0 ? 17 : 11;
    for (int s : {-1, 1}) {
        // In profile one of the two passes is skipped, and the other draws the far wing, pointing
        // backwards and partly hidden by the body. The near wing follows after the body.
        if (side != 0 && s == side) continue;
        const double dir = side == 0 ? s : -side;
        cairo_move_to(cr, dir * 5, cy - 2);
        cairo_line_to(cr, dir * span, cy - 8 - flap * 8);
        cairo_line_to(cr, dir * (span + 2), cy + 2 - flap * 4);
        cairo_line_to(cr, dir * span * 0.7, cy + 1);
        cairo_line_to(cr, dir * span * 0.45, cy + 5);
        cairo_line_to(cr, dir * 4, cy + 3);
        cairo_close_path(cr);
        FillStroke(cr, look.hair);
    }
    Ellipse(cr, 0, cy, 9, 9);
    FillStroke(cr, look.body);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 3 + side * 2, cy - 7);
        cairo_line_to(cr, s * 6 + side * 2, cy - 14);
        cairo_line_to(cr, s * 7.5 + side * 2, cy - 5);
        cairo_close_path(cr);
        FillStroke(cr, look.body, 1.0);
    }
    if (side != 0) { // the near wing in front
        cairo_move_to(cr, side * 2, cy - 2);
        cairo_line_to(cr, -side * span * 0.2 + side * 6, cy - 9 - flap * 8);
        cairo_line_to(cr, side * 10, cy + 2 - flap * 3);
        cairo_line_to(cr, side * 3, cy + 4);
        cairo_close_path(cr);
        FillStroke(cr, look.hair);
    }
    // Outside the human figure `skin` is not skin: here and for the ghost it colours the eyes, and
    // for the robot the visor.
    if (pose.facing != Facing::Up) Face(cr, side * 3.0, cy - 1, 8, side, pose.hurt, pose.dead, look.skin);
}

void DrawRobot(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const int side = pose.facing == Facing::Left ? -1 : pose.facing == Facing::Right ? 1 : 0;
    const double lift = pose.lift;
    // Treads.
    const double tw = side == 0 ? 15 : 11;
    RoundedRect(cr, -tw, -7, tw * 2, 7, 3);
    FillStroke(cr, Hex(0x3a3f46));
    for (int i = 0; i < 4; ++i) {
        // Four wheels spread evenly with the outer ones 4 in from the ends: from the front -11,
        // -3.7, 3.7 and 11. In profile step shifts them by up to 2, which hints at rolling while
        // the treads stay still.
        const double x = -tw + 4 + i * (tw * 2 - 8) / 3 + (side ? side * pose.step * 2 : 0);
        Ellipse(cr, x, -3.5, 1.6, 1.6);
        SetColour(cr, Hex(0x8a929c));
        cairo_fill(cr);
    }
    // Body box.
    const double bw = side == 0 ? 12 : 9;
    RoundedRect(cr, -bw, -27 - lift, bw * 2, 20, 3);
    FillVertical(cr, -27 - lift, Shade(look.body, 1.2), -7 - lift, Shade(look.body, 0.75), true);
    SetColour(cr, OutlineOf(look.body));
    cairo_set_line_width(cr, Line);
    cairo_stroke(cr);
    // Arm (throwing arm raises).
    const double ay = pose.throwPhase == 1 ? -38 : pose.throwPhase == 2 ? -26 : -14;
    const double ax = side == 0 ? bw + 4 : side * (pose.throwPhase == 2 ? 14 : 6);
    Limb(cr, side == 0 ? bw - 2 : 0, -22 - lift, ax, ay - lift, 3.2, look.accent);
    if (pose.throwPhase == 1) SmallBomb(cr, ax, ay - lift - 3);
    if (side == 0) Limb(cr, -bw + 2, -22 - lift, -bw - 4, -14 - lift, 3.2, look.accent);
    // Head with visor and antenna.
    RoundedRect(cr, -9, -40 - lift, 18, 13, 4);
    FillStroke(cr, look.body);
    cairo_move_to(cr, 0, -40 - lift);
    cairo_line_to(cr, 0, -45 - lift);
    SetColour(cr, OutlineOf(look.body));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Ellipse(cr, 0, -46 - lift, 2.2, 2.2);
    FillStroke(cr, look.accent, 1.0);
    if (pose.facing != Facing::Up) {
        const double vx = side * 3.5;
        // Offset and width change together, so the visor stays centred on vx: 4 of 8 in profile, 7
        // of 14 from the front.
        RoundedRect(cr, vx - (side ? 4 : 7), -37 - lift, side ? 8 : 14, 6, 2.5);
        SetColour(cr, pose.hurt || pose.dead ? Hex(0xff4040) : look.skin);
        cairo_fill(cr);
        Ellipse(cr, vx - 2, -35.5 - lift, 1.5, 1.0);
        SetColour(cr, Hex(0xffffff), 0.8);
        cairo_fill(cr);
    } else {
        cairo_rectangle(cr, -5, -36 - lift, 10, 4);
        SetColour(cr, look.hair);
        cairo_fill(cr);
    }
}

void DrawGhost(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const int side = pose.facing == Facing::Left ? -1 : pose.facing == Facing::Right ? 1 : 0;
    // Dead lowers the top by 14 but not the hem, so the ghost shrinks from 36 to 22 tall.
    const double top = -40 - pose.lift * 2 + (pose.dead ? 14 : 0);
    const double bottom = -4 - pose.lift * 2;
    const double w = 12;
    const double sway = pose.step * 2.0;
    cairo_move_to(cr, -w, bottom);
    cairo_curve_to(cr, -w * 1.1, top + 8, -w * 0.6, top, 0, top);
    cairo_curve_to(cr, w * 0.6, top, w * 1.1, top + 8, w, bottom);
    // The hem closes the outline from right to left in four scallops of width 6, ending at -12
    // where the path began. The sway is added to one control point and taken from the other, so a
    // step makes the scallops lean.
    for (int i = 0; i < 4; ++i) {
        const double x0 = w - i * (2 * w / 4);
        const double x1 = x0 - 2 * w / 4;
        cairo_curve_to(cr, x0 - 1, bottom + 5 + sway, x1 + 1, bottom + 5 - sway, x1, bottom);
    }
    cairo_close_path(cr);
    FillVertical(cr, top, look.body, bottom + 4, look.accent, true);
    SetColour(cr, OutlineOf(look.hair));
    cairo_set_line_width(cr, Line);
    cairo_stroke(cr);
    // Little arms; the throwing one raised.
    const double ay = pose.throwPhase == 1 ? top - 2 : pose.throwPhase == 2 ? top + 10 : top + 20;
    const double ax = side == 0 ? w + 3 : side * (pose.throwPhase == 2 ? 15 : 9);
    Limb(cr, side == 0 ? w - 3 : side * 4, top + 16, ax, ay, 3.0, look.body);
    if (pose.throwPhase == 1) SmallBomb(cr, ax, ay - 3);
    if (pose.facing != Facing::Up) Face(cr, side * 4.0, top + 12, 10, side, pose.hurt, pose.dead, look.skin);
}

} // namespace

void DrawCharacter(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Tested before `hurt`, since the dead pose sets both flags.
    if (pose.dead) {
        // Lying on the ground, head toward the side it fell.
        const double dir = pose.facing == Facing::Right ? -1 : 1;
        // The figure turns about its feet and is then moved, as cairo applies the later call
        // first. At scale 1, facing left, the feet go to -20 and a clockwise turn of 85.5 degrees
        // puts a head 40 up near x 20, which centres the body on the origin. The scale is set
        // afterwards, hence the explicit factor here.
        cairo_translate(cr, dir * -20 * look.scale, -6);
        cairo_rotate(cr, dir * M_PI / 2 * 0.95);
    } else if (pose.hurt) {
        const double dir = pose.facing == Facing::Left ? 1 : pose.facing == Facing::Right ? -1 : 0;
        cairo_rotate(cr, dir * 0.3);
        cairo_translate(cr, 0, -3);
    }
    cairo_scale(cr, look.scale, look.scale);
    switch (look.species) {
    case Species::Human:
        DrawHuman(cr, look, pose);
        break;
    case Species::Slime:
        DrawSlime(cr, look, pose);
        break;
    case Species::Bat:
        DrawBat(cr, look, pose);
        break;
    case Species::Robot:
        DrawRobot(cr, look, pose);
        break;
    case Species::Ghost:
        DrawGhost(cr, look, pose);
        break;
    }
    cairo_restore(cr);
}

void DrawPortrait(cairo_t* cr, const CharacterLook& look, double size) {
    cairo_save(cr);
    const double k = size / 22.0; // the head is about 22 px across at scale 1
    cairo_scale(cr, k, k);
    // Applied inside the scale, so 30 is in figure units and brings a human head's centre, at -30,
    // to the origin. The whole figure is still drawn, with its feet at 30 * k, so a caller wanting
    // just the head and shoulders has to clip.
    cairo_translate(cr, 0, 30);
    Pose pose;
    CharacterLook big = look;
    // Cancels the look's own scale; otherwise a kind at 0.9 would get a smaller head than `size`
    // asks for.
    big.scale = 1.0;
    DrawCharacter(cr, big, pose);
    cairo_restore(cr);
}

} // namespace torivela::content
