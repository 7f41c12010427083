#pragma once
// Free mode's side quest. Until it is built it only counts the goods that
// land in the barn.
#include <vector>

class TSideQuest {
public:
    void HarvestedItem(int code) { harvested.push_back(code); }
    std::vector<int> harvested;
};
