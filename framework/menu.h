#pragma once
// Buttons and menus of named buttons. A button shows its picture, a
// mouse-over picture while the pointer is over it and, when disabled, its
// disabled picture; it plays a sound when the pointer comes over it and when
// it is clicked. The OK button of a window also answers the Enter key.
#include "framework/banks.h"
#include "framework/sound_channels.h"
#include "framework/sprite.h"

#include <memory>
#include <string>
#include <vector>

// The framework's menu folder ("data/menus/" below the data folder), where
// menu buttons find their pictures.
std::string MenuPath();

class TButton : public TSprite {
public:
    // Loads the picture and the mouse-over picture (".png" added when a name
    // has no extension) from the menu folder when UseMenuPath is set, else
    // from the image folder; fatal when one is missing. frameWidth 0 loads a
    // single picture, else a strip of frames of that size. The button's name
    // becomes the picture's name unless it has one.
    void Load(const std::string& picture, const std::string& mouseOverPicture, TGameSoundPtr mouseOverSound,
              TGameSoundPtr clickSound, int frameWidth = 0, int frameHeight = 0, int frames = 1);
    void LoadDisabled(const std::string& picture);
    // The pointer and the Enter key for one tick; 1 when clicked. With sounds
    // off the pointer-over state follows silently.
    int Manage(float offsetX = 0, float offsetY = 0, int sounds = 1);
    void Draw() override { Draw(0, 0); }
    void Draw(float offsetX, float offsetY);
    // Centres the button horizontally on the screen.
    void CentreX();
    void ClearClick() { Clicked = 0; }
    void ClearMouseOver();
    // The pointer over the button at its position plus the offset.
    bool PointerInside(float offsetX = 0, float offsetY = 0) const;
    // The folder the button's pictures come from.
    std::string Folder() const;

    TGameImagePtr imageMO, imageDisabled;
    TGameSoundPtr SoundMouseOver, SoundClick;
    TGameChannel* ChannelClick = nullptr;
    int UseMenuPath = 0;
    int MouseOver = 0;
    int Clicked = 0;
    int Disabled = 0;      // shown disabled, neither pointer-over nor click
    int ClickDisabled = 0; // the shop sets it opposite to Disabled; nothing reads it
    int OKButton = 0;
    float ScaleOnMOMax = 1; // grows to this scale while the pointer is over it
    float ScaleOnMO = 1;    // the scale reached now
    float ScaleX = 1, ScaleY = 1;
    float alpha = 1;
    int w2 = 0, h2 = 0; // half the size
    // The names the pictures were loaded under, as given.
    std::string pictureName, mouseOverName, disabledName;
};
using TButtonPtr = std::shared_ptr<TButton>;

// Told of each button drawn, at its top-left on screen: for tools that aim at
// what the player sees. Unset in the game.
using TButtonDrawObserver = void (*)(const TButton& button, float x, float y);
inline TButtonDrawObserver ButtonDrawObserver = nullptr;

class TMenu {
public:
    // Sounds are found by name in the sound bank; buttons stack from (x, y)
    // downwards gap pixels apart.
    static std::shared_ptr<TMenu> Create(const std::string& mouseOverSound, const std::string& clickSound,
                                         float x = 0, float y = 0, float gap = 10);

    // A button with the picture, the picture + "MO" as mouse-over picture and
    // the name (the picture's name when empty).
    TButtonPtr AddQuick(const std::string& picture, const std::string& buttonName);
    TButtonPtr AddNew(const std::string& picture, const std::string& mouseOverPicture,
                      const std::string& buttonName = "", int frameWidth = 0, int frameHeight = 0,
                      int frames = 1);
    // Names are compared without regard to letter case.
    TButtonPtr FindButton(const std::string& buttonName) const;
    // 1 when the named button was clicked on the last Manage.
    int Clicked(const std::string& buttonName) const;
    int MouseOver(const std::string& buttonName) const;
    // 1 when any button was clicked this tick.
    int Manage(float offsetX = 0, float offsetY = 0);
    int ManageNoSound(float offsetX = 0, float offsetY = 0);
    void Draw(float offsetX = 0, float offsetY = 0);
    void ClearMouseOver();
    void Clear() { buttons.clear(); }
    void Kill() { Clear(); }

    // Moves all buttons so that their left edge (top edge) is at the value.
    void SetX(float value);
    void SetY(float value);
    // Centres the buttons as a block on the screen, horizontally only or both
    // ways.
    void CentreHoriz();
    void Centre();
    // Puts the buttons in one row, gap pixels apart, tops at the first
    // button's top, the row centred on the screen.
    void MakeRow(float rowGap);
    void SetAlpha(float a);

    std::vector<TButtonPtr> buttons;
    TGameSoundPtr SoundMouseOver, SoundClick;
    float x = 0, y = 0, gap = 10;

private:
    int ManageAll(float offsetX, float offsetY, int sounds);
    void Bounds(float& left, float& top, float& right, float& bottom) const;
    void MoveBy(float dx, float dy);
};
using TMenuPtr = std::shared_ptr<TMenu>;
