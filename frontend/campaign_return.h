#pragma once
// How a screen outside the levels hands back to the campaign at its end: the
// game play is to start the next campaign screen (advance 1) and the game
// fades over to the game screen.
void ReturnToCampaign(int advance);
