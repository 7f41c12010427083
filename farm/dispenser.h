#pragma once
// What the crates, the well, the broom stand and the powder bag share: the
// item they give flies from them into the slot the container picks.
#include "core/image_db.h"

#include <memory>

class TItem;
class TMapObject;

// Gives a new item of that kind into the container's free slot, its picture
// flying from (x0, y0); the item, or none when no slot is free.
std::shared_ptr<TItem> DispenseItem(TMapObject& from, int kind, const MVImagePtr& picture, float x0,
                                    float y0);
// Whether the container has a slot a dispenser could fill.
bool ContainerHasFreeItem();
// Restarts an animation that runs once.
void RestartOnce(const MVAnimationPtr& anim);
// The mask picture at twice its size, for the diagnostic view.
void DrawMaskImage(const TMapObject& object);

// A finished product leaves its object's plank for the first slot that can
// take it, its picture flying from (x0, y0); false when no slot can.
bool HandOverProduct(float supplyX, float supplyY, int product, const MVImagePtr& picture, float x0,
                     float y0);
// Sends one item of the product from the last slot holding it (in the
// container, not yet on its way) to the object; false when there is none.
bool SendProductTo(TMapObject& to, int product);
// "landonmaker" on a landing, unless the map's shared timer says one has
// just played.
void PlayLandingSound();
