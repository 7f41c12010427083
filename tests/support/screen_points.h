#pragma once
// Where a player clicks on the farm screen to reach a thing.
class TButton;
class TMapObject;

struct ScreenPoint {
    int x = 0, y = 0;
};

// The middle of an object's footprint, where a click finds it.
ScreenPoint ObjectPoint(const TMapObject& o);
// The point whose map tile, as the shovel reads it, is (column, row).
ScreenPoint TilePoint(int column, int row);
// The middle of the map tile (column, row).
ScreenPoint TileCentre(int column, int row);
// The middle of a button.
ScreenPoint ButtonPoint(const TButton& b);
