#pragma once
// Hands a saved game's level sections to their owners: the farmer, the map,
// the farm play, the tutorial and the level hints, between their markers.
void InstallGameplaySections();
