#pragma once
// Hands the saved game's chain of level sections to their owners: the
// farmer, the map, the farm play, the tutorial and the level hints.
void InstallGameplaySections();
