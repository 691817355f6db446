#pragma once
// The game's physics layers: numbers, names and which pairs pass through each other.
// Numbers 0-5 are the engine's built-in layers; the rest are the game's own.

#include <cstdint>

namespace hideseek {

namespace layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Wall = 6;          // walls and obstacles: what blocks movement and sight
inline constexpr int Ground = 7;        // floors
inline constexpr int Victim = 8;        // a hider (or seeker) that can be caught and sighted
inline constexpr int Busted = 9;        // a caught hider, out of the seekers' target layers
inline constexpr int PassingWall = 10;  // walks through walls for the power-up's 15 s
// An invisible character. The computer seeker's choice of hider skips the player's hider while
// it is on layer number 11, so invisibility is what hides the player from that choice.
inline constexpr int Invisible = 11;
inline constexpr int HiddenPlayer = Invisible;
inline constexpr int InvisiblePassingwall = 12;  // invisible and passing through walls
// The role-choosing arrow's sweep and the characters' arrow radars ("RadarContainer"); meets
// nothing but itself, so the sweep never touches bodies, pickups or cages.
inline constexpr int ArrowSelect = 13;
// The arena's floors, walls and obstacles as layer bits. The sensors that react to characters only
// (pickups, cages, portals, radars, thrown objects, the player's own sphere) leave them out
// (Collider::excludeLayers), so no contacts are worked out between those and the scenery.
inline constexpr uint32_t Scenery = (1u << Wall) | (1u << Ground);
}  // namespace layers

// Names the layers and sets the collision matrix: "PassingWall" and "InvisiblePassingwall"
// ignore "Wall"; "ArrowSelect" meets only itself; every other pair collides. Safe to call any number of times.
void RegisterGameLayers();

}  // namespace hideseek
