#pragma once
// The effects library the game ships, the two operations that run any
// particle manager of the game, and the sparkles that trail the mouse
// pointer on the title screens.
#include "framework/game_image.h"
#include "framework/mouse_pointer.h"
#include "particles/effects_library.h"
#include "particles/particle_manager.h"

#include <memory>
#include <string>

// Set by LoadEffects. An effect the library lacks stays none; copying none
// gives an effect that never shows, so its users need no checks.
extern std::shared_ptr<tlEffectsLibrary> EffectsLibrary;
extern std::shared_ptr<tlEffect> EffectFly;     // sparkle trail of a flying product
extern std::shared_ptr<tlEffect> EffectEnd;     // behind the round-end window
extern std::shared_ptr<tlEffect> EffectStar;    // a finished line of a count-up
extern std::shared_ptr<tlEffect> EffectTrophy;  // follows a new trophy's badge
extern std::shared_ptr<tlEffect> EffectCombo;   // the HUD's combo particle
extern std::shared_ptr<tlEffect> EffectHarvest; // the HUD's harvest particle

// The game's resources folder (defined with the start-up code).
extern std::string ResourcesPath;

// Loads "effects.eff" from the resources folder and takes its six effects;
// sets the kit's rate to 240 updates a second. A missing or damaged library
// raises tlEffectsError ("Error loading effects file!"), which ends the
// program through the top-level handler, and leaves the globals as they were.
void LoadEffects(const std::string& resourcesFolder = ResourcesPath);
// Drops the library, the six effects and the sparkle picture.
void UnloadEffects();

// One logic tick (LogicDelta of 5 ms) of game time for the manager; nothing
// for none.
void UpdateParticleManager(const std::shared_ptr<tlParticleManager>& manager);
// Draws the manager's particles and leaves blend, scale, alpha and rotation as
// they were, with the colour white.
void DrawParticleManager(const std::shared_ptr<tlParticleManager>& manager);

// --- Pointer sparkles ---------------------------------------------------------
// The picture of a sparkle ("particle1" of the image bank).
extern TGameImagePtr SparkleImage;

// The pointer's particle function: one sparkle every SparkleLength ticks, near
// the tip of the pointer picture.
void SpawnPointerSparkle(TMousePointer& mouse);
// A sparkle at (x, y), appended to the pointer's particle list.
TPointerParticle& CreateSparkleParticle(TMousePointer& mouse, float x, float y, const TGameImagePtr& picture);
// What a screen does to make the pointer sparkle: the particle function of
// Game->Mouse and SparkleImage from the image bank.
void InstallPointerSparkles();
