#pragma once
// The game's sound list: every sound the loading screen puts into the sound
// bank, in loading order, and the music files streamed from the music folder.
// Pure data, shared by the loader and by the placeholder data builder.
#include <span>
#include <string_view>

// One sound of LoadAllSounds.
struct TSoundFileEntry {
    // As handed to TSoundBank.Load: a name without extension means ".wav".
    std::string_view file;
    // The file inside the sound folder ("buttonclick.wav", "splash.ogg").
    std::string_view diskFile;
    // The bank key: the file name without extension, upper-cased.
    std::string_view bankName;
    bool loop;
    // The loading bar moves once right after this sound.
    bool moveBarAfter;
};

// The loading bar moves this many times while the sounds load.
inline constexpr int LOAD_SOUNDS_BAR_MOVES = 3;

// The 60 sounds in loading order.
std::span<const TSoundFileEntry> AllSounds();

// The music files in the music folder: the five in-level songs, then the
// title, menu-screen, comic-strip and bonus-round music.
std::span<const std::string_view> AllMusicFiles();
