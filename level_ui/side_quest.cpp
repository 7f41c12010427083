#include "level_ui/side_quest.h"

int TQuest::GetQuestItemID(int code) {
    // Goods 0-12 are the products 1-13, 13-25 the big products 101-113.
    if (code >= 1 && code <= 13) return code - 1;
    if (code >= 101 && code <= 113) return code - 101 + 13;
    return 255;
}
