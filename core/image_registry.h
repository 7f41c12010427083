#pragma once
// Every picture the game loads by name: the start-up pictures, the loading
// screen's registrations with the image database in their fixed order, and
// the other pictures (loading bar, pointers, image bank, sliders, buttons).
// Pure data: the loaders walk these tables, and so does the tool that paints
// the placeholder art, so code and data files cannot drift apart.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class ImageRegistrationKind : uint8_t {
    Registered, // a single picture, loaded on its first draw
    Loaded,     // a single picture, loaded at once
    Strip,      // equal frames cut from one file, loaded at once
};

struct ImageRegistration {
    ImageRegistrationKind kind;
    std::string_view name;  // as registered; strip files carry their ".png"
    int frameWidth;         // strips only, 0 for single pictures
    int frameHeight;        // strips only, 0 for single pictures
    int frameCount;         // 1 for single pictures
    std::string_view field; // the TImages field it fills, "" for none
    bool movesLoadingBar;   // the loading bar moves right after this entry
};

// The loading screen's 661 registrations, in order.
std::span<const ImageRegistration> ImageRegistrations();

// Folders below the data folder that pictures are read from.
enum class ImageFolder : uint8_t {
    Graphics,  // "graphics": the image folder
    Menus,     // "menus": the framework's menu folder (menu buttons)
    Resources, // "resources": pictures taken from the resource archive
};
std::string_view ImageFolderName(ImageFolder folder);

// A picture registered before the first screen.
struct StartupImage {
    ImageFolder folder;     // Resources for the logos read from the archive
    std::string_view name;  // as registered
    bool centred;           // the handle is the picture's centre, else its top-left
    std::string_view field; // the TImages field it fills, "" for none
};
std::span<const StartupImage> StartupImages();

// The look a button picture gives its button.
enum class ButtonLook : uint8_t { Plain, Normal, MouseOver, Disabled, On, OnMouseOver };

// A picture loaded by name outside the image database.
struct NamedPicture {
    ImageFolder folder;
    std::string_view name;    // as loaded; ".png" is added when it has no extension
    std::string_view bankKey; // its image bank key, "" when not kept in the bank
    bool optional;            // the game goes on without it
    ButtonLook look;          // Plain for pictures that are not buttons
    std::string_view button;  // the button the picture belongs to, "" for none
};
std::span<const NamedPicture> NamedPictures();

// The file a name loads: the name itself when it has an extension, else the
// name + ".png".
std::string ImageFileName(std::string_view name);
