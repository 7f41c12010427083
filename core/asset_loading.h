#pragma once
// Loading the game's pictures and sounds at start-up.

// The pictures of the loading, intro and title screens; before the first screen.
void LoadStartupImages();
// Every sound, behind the loading bar (3 moves).
void LoadAllSounds();
// Every other picture, behind the loading bar (39 moves).
void LoadAllImages();
// Sky, hills and cloud of the loading background, where they are loaded.
void DrawLoadingScreenPictures();
// The title screen's sky, hills and picture, where they are loaded.
void DrawTitleBackdrop();
