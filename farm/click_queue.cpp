#include "farm/click_queue.h"

#include "core/mouse_clicks.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"

void MVQueue::MouseClicked() {
    if (ignoreClicks) return;
    const int x = GameMouse->x, y = GameMouse->y;
    auto& farm = *GamePlay->farmplay;
    auto object =
        farm.map->GetObjectAtMapPosition(TFarmplay::ScreenToMapX(x + 1), TFarmplay::ScreenToMapY(y + 1), -1);
    AddNew(object, object ? int(object->harvestX) : x, object ? int(object->harvestY) : y);
}

void MVQueue::AddNew(const std::shared_ptr<TMapObject>& object, int x, int y) {
    if (!object && (x < 5 || y < 18 || x > 1020 || y > 720)) return;
    auto item = std::make_shared<MVQueueItem>();
    item->objectReference = object;
    item->sx = item->drawX = x;
    item->sy = item->drawY = y;
    items.push_back(item);
}
