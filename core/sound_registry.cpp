/*
 * Holds two constant tables, one of sound effects and one of music file names, and hands them out
 * as read-only spans. Nothing is loaded or checked here: a caller walks the sound table from front
 * to back and takes from each row the name to load, the bank key, the loop flag and whether the
 * loading bar moves. The order of the rows is therefore part of the data. The rows flagged for the
 * bar must stay equal in number to LOAD_SOUNDS_BAR_MOVES; at present they are "field.ogg",
 * "nomoreseed.ogg" and "objPeacockWater.ogg", which makes three.
 */
#include "core/sound_registry.h"

#include <array>

namespace {

// file, file on disk, bank key, loop, bar move after
constexpr std::array<TSoundFileEntry, 60> kSounds = {{
    {"buttonclick", "buttonclick.wav", "BUTTONCLICK", false, false},
    {"buttonmo", "buttonmo.wav", "BUTTONMO", false, false},
    {"splash.ogg", "splash.ogg", "SPLASH", false, false},
    {"statsscreen", "statsscreen.wav", "STATSSCREEN", true, false},
    {"revealtrophy.ogg", "revealtrophy.ogg", "REVEALTROPHY", false, false},
    {"screenshot.ogg", "screenshot.ogg", "SCREENSHOT", false, false},
    {"openwindow.ogg", "openwindow.ogg", "OPENWINDOW", false, false},
    {"opendialog.ogg", "opendialog.ogg", "OPENDIALOG", false, false},
    {"windowland", "windowland.wav", "WINDOWLAND", false, false},
    {"zoom.ogg", "zoom.ogg", "ZOOM", false, false},
    {"stamp.ogg", "stamp.ogg", "STAMP", false, false},
    {"bonus.ogg", "bonus.ogg", "BONUS", false, false},
    {"field.ogg", "field.ogg", "FIELD", false, true},
    {"applause.ogg", "applause.ogg", "APPLAUSE", false, false},
    {"rounddone.ogg", "rounddone.ogg", "ROUNDDONE", false, false},
    {"roundfailed.ogg", "roundfailed.ogg", "ROUNDFAILED", false, false},
    {"timer", "timer.wav", "TIMER", false, false},
    {"itemland.ogg", "itemland.ogg", "ITEMLAND", false, false},
    {"landinbarn.ogg", "landinbarn.ogg", "LANDINBARN", false, false},
    {"landonmaker.ogg", "landonmaker.ogg", "LANDONMAKER", false, false},
    {"cratesland.ogg", "cratesland.ogg", "CRATESLAND", false, false},
    {"buy.ogg", "buy.ogg", "BUY", false, false},
    {"move1.ogg", "move1.ogg", "MOVE1", false, false},
    {"move2.ogg", "move2.ogg", "MOVE2", false, false},
    {"dig.ogg", "dig.ogg", "DIG", false, false},
    {"cloud.ogg", "cloud.ogg", "CLOUD", false, false},
    {"bucket.ogg", "bucket.ogg", "BUCKET", false, false},
    {"sow.ogg", "sow.ogg", "SOW", false, false},
    {"geteggs.ogg", "geteggs.ogg", "GETEGGS", false, false},
    {"PeckedByChicken.ogg", "PeckedByChicken.ogg", "PECKEDBYCHICKEN", false, false},
    {"icewarning.ogg", "icewarning.ogg", "ICEWARNING", false, false},
    {"PemmyMagic.ogg", "PemmyMagic.ogg", "PEMMYMAGIC", false, false},
    {"spellmagic.ogg", "spellmagic.ogg", "SPELLMAGIC", false, false},
    {"broom", "broom.wav", "BROOM", false, false},
    {"pemmyreveal.ogg", "pemmyreveal.ogg", "PEMMYREVEAL", false, false},
    {"points1.ogg", "points1.ogg", "POINTS1", false, false},
    {"points2.ogg", "points2.ogg", "POINTS2", false, false},
    {"nomoreseed.ogg", "nomoreseed.ogg", "NOMORESEED", false, true},
    {"bonuscrowd.ogg", "bonuscrowd.ogg", "BONUSCROWD", true, false},
    {"bonusover.ogg", "bonusover.ogg", "BONUSOVER", false, false},
    {"bonussale.ogg", "bonussale.ogg", "BONUSSALE", false, false},
    {"comicdoor1.ogg", "comicdoor1.ogg", "COMICDOOR1", false, false},
    {"comicknock1.ogg", "comicknock1.ogg", "COMICKNOCK1", false, false},
    {"comicfight1.ogg", "comicfight1.ogg", "COMICFIGHT1", true, false},
    {"comicnature1.ogg", "comicnature1.ogg", "COMICNATURE1", true, false},
    {"comiccat1.ogg", "comiccat1.ogg", "COMICCAT1", false, false},
    {"objAnimalChew.ogg", "objAnimalChew.ogg", "OBJANIMALCHEW", false, false},
    {"objCatFood.ogg", "objCatFood.ogg", "OBJCATFOOD", false, false},
    {"objCauldronWorking.ogg", "objCauldronWorking.ogg", "OBJCAULDRONWORKING", false, false},
    {"objChickenFood.ogg", "objChickenFood.ogg", "OBJCHICKENFOOD", false, false},
    {"objCowFood.ogg", "objCowFood.ogg", "OBJCOWFOOD", false, false},
    {"objMachineWorking.ogg", "objMachineWorking.ogg", "OBJMACHINEWORKING", false, false},
    {"objMachineProduced.ogg", "objMachineProduced.ogg", "OBJMACHINEPRODUCED", false, false},
    {"objSheepFood.ogg", "objSheepFood.ogg", "OBJSHEEPFOOD", false, false},
    {"objSheepProduced.ogg", "objSheepProduced.ogg", "OBJSHEEPPRODUCED", false, false},
    {"objSheepShave.ogg", "objSheepShave.ogg", "OBJSHEEPSHAVE", false, false},
    {"objSweaterWorking.ogg", "objSweaterWorking.ogg", "OBJSWEATERWORKING", false, false},
    {"objMachineOutOfPowder.ogg", "objMachineOutOfPowder.ogg", "OBJMACHINEOUTOFPOWDER", false, false},
    {"objPeacockProduced.ogg", "objPeacockProduced.ogg", "OBJPEACOCKPRODUCED", false, false},
    {"objPeacockWater.ogg", "objPeacockWater.ogg", "OBJPEACOCKWATER", false, true},
}};

// The array size must follow the list: a name too many does not compile, while one too few leaves
// an empty name at the end. The order matters to a caller that picks by position, with the
// in-level songs at 0 to 4 and "title.ogg" at 5. "bonus.ogg" is also the name of a sound effect in
// the table above; the two are separate entries.
constexpr std::array<std::string_view, 9> kMusic = {
    "music1.ogg", "music2.ogg",  "music3.ogg", "music4.ogg", "music5.ogg",
    "title.ogg",  "screens.ogg", "comic.ogg",  "bonus.ogg",
};

} // namespace

// The span points straight into the constant table, so it stays valid for the whole run and costs
// no copy. The names inside are views of string literals and last just as long, so a caller may
// keep them.
std::span<const TSoundFileEntry> AllSounds() {
    return kSounds;
}

// Gives bare file names without a folder, so the caller puts the music folder in front. Like the
// sounds, the span refers to constant data and may be kept.
std::span<const std::string_view> AllMusicFiles() {
    return kMusic;
}
