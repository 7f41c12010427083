/*
 * Hands control to GameMain, which ends the process itself and never returns.
 */
#include "game/game_main.h"

int main() {
    GameMain();
}
