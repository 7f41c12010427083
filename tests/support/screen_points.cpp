/*
 * Maps farm grid cells, 29 by 27 pixels from a corner at (5, 18), and buttons to the pixel to
 * click.
 */
#include "support/screen_points.h"

#include "farm/map_object.h"
#include "framework/menu.h"

ScreenPoint ObjectPoint(const TMapObject& o) {
    return {int(5 + 29 * (o.mx + float(o.tileWidth) / 2)), int(18 + 27 * (o.my + float(o.tileHeight) / 2))};
}

// Tile (0, 0) gives (33, 51) here but (19, 31) from TileCentre.
ScreenPoint TilePoint(int column, int row) {
    return {33 + 29 * column, 51 + 27 * row};
}

ScreenPoint TileCentre(int column, int row) {
    return {5 + 29 * column + 14, 18 + 27 * row + 13};
}

ScreenPoint ButtonPoint(const TButton& b) {
    return {int(b.x + float(b.w) / 2), int(b.y + float(b.h) / 2)};
}
