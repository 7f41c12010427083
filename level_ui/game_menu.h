#pragma once
// The pause menu of a level. A small form until it is built.
class TGameMenu {
public:
    int Active = 0;
};
