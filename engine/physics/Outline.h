#pragma once
// Outlines of touching solid level pieces: the parts of each piece's boundary that are
// not shared with (or buried in) a neighbour, and the neighbouring outline segments
// that let a one-sided edge collide smoothly across a seam.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::PhysicsOutline {

// Points closer than this are one point of an outline.
constexpr float kJoin = 1e-3f;

struct Segment {
    Vec2 a, b;  // solid on the left of a -> b (counter-clockwise pieces)
};

struct Piece {
    const std::vector<Vec2>* poly = nullptr;  // counter-clockwise, simple
    uint64_t id = 0;                          // older pieces win ties between duplicates
};

// The boundary of `self` that remains visible next to `neighbours`.
std::vector<Segment> VisibleBoundary(const Piece& self, const std::vector<Piece>& neighbours);

// How a straight continuation of the outline is handed to Box2D.
enum class Seam {
    // Bent slightly inwards, so that polygons deep in a seam get the face normal.
    Bent,
    // Kept straight: circles need a neighbour that owns the shared vertex, and two bent
    // neighbours would each leave a circle centred on the seam to the other.
    Straight,
};

// The vertices before and after `s` on the outline, chosen among `candidates` (all
// visible segments around it); a free end gets a right-angled corner.
void Ghosts(const Segment& s, const std::vector<const Segment*>& candidates, Vec2& before,
            Vec2& after, Seam seam = Seam::Bent);

}  // namespace Engine::PhysicsOutline
