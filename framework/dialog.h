#pragma once
// Modal dialogs: a picture with a caption and a row of buttons, drawn over
// whatever screen opened it. The owner calls Manage once per tick and Draw once
// per frame; Manage gives 0 while the dialog is open, then its result: 1 for
// OK or Yes, -1 for Cancel or No.
#include "framework/bitmap_font.h"
#include "framework/color.h"
#include "framework/game_image.h"
#include "framework/menu.h"
#include "platform/image_font.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TShadow {
    float x = 0, y = 0, alpha = 0; // alpha 0: no shadow
    static TShadow Create(float x, float y, float alpha) { return TShadow{x, y, alpha}; }
};

// A font of either kind, as the game's windows mix them.
struct TDialogFont {
    plat::ImageFontPtr imageFont;
    TBitmapFontPtr bitmapFont;
    TColor color;
    TShadow shadow;

    explicit operator bool() const { return imageFont || bitmapFont; }
    int Width(const std::string& text) const;
    int Height() const;
    // Text centred on x, top at y, in its colour with its shadow.
    void DrawCentred(const std::string& text, float x, float y) const;
};

class TDialog {
public:
    virtual ~TDialog() = default;

    // The caption (word-wrapped inside the picture) and the picture drawn at
    // the dialog's centre.
    void Init(const std::string& caption, TGameImagePtr picture);
    // Opens the dialog: active, input flushed so the opening click or key is
    // not read again.
    virtual void Start();
    // Closes with the result Manage then reports.
    virtual void Close(int result);
    // The shared per-tick part: 1 while the dialog is open.
    int ManageCore();
    virtual int Manage();
    // 0 when not open.
    virtual int Draw();
    virtual void Kill();
    int Active() const { return active_; }
    int Result() const { return result_; }

    // The caption's lines as drawn.
    std::vector<std::string> CaptionLines() const;

    std::string Caption;
    TGameImagePtr Image;
    TDialogFont CaptionFont;
    TShadow DialogShadow; // under the picture
    float X = 0, Y = 0;   // offset of the whole dialog
    float CaptionY = 350; // top of the caption's first line
    int BoxBorder = 40;   // caption margin inside the picture
    TMenuPtr Menu;
    float MenuY = 400; // top of the buttons

protected:
    // Draws the picture, the caption and the buttons.
    void DrawFrame();
    int active_ = 0;
    int result_ = 0;
};
using TDialogPtr = std::shared_ptr<TDialog>;

// One "OK" button (Enter presses it; Esc closes too).
class TDialogOK : public TDialog {
public:
    static std::shared_ptr<TDialogOK> Create(const std::string& caption, TGameImagePtr picture,
                                             const std::string& okPicture = "OK");
    int Manage() override;
};
using TDialogOKPtr = std::shared_ptr<TDialogOK>;

// "Yes" and "No" in a row; Enter is Yes, Esc is No.
class TDialogYesNo : public TDialog {
public:
    static std::shared_ptr<TDialogYesNo> Create(const std::string& caption, TGameImagePtr picture,
                                                float gap = 10);
    int Manage() override;
};
using TDialogYesNoPtr = std::shared_ptr<TDialogYesNo>;

// The text being typed: UTF-8, at most MaxLength characters.
class TTextInput {
public:
    // Takes what was typed since the last tick and Backspace.
    void Manage();
    // Adds one character's UTF-8 bytes when allowed and there is room.
    void Type(const std::string& character);
    void Backspace();
    int Length() const;

    std::string Text;
    std::string BannedChars;
    int AllowExtendedChars = 0; // characters beyond ASCII
    int MaxLength = 10;
};

// A prompt: the caption, the typed text in a box under it, OK (and Cancel).
// The error check may refuse the text: its message then opens an error dialog
// and the prompt stays, its text kept.
class TDialogTextInput : public TDialog {
public:
    using ErrorCheck = std::function<int(const std::string& text, std::string& message)>;
    using ErrorDialogFactory = std::function<std::shared_ptr<TDialogOK>(const std::string& text)>;

    static std::shared_ptr<TDialogTextInput> Create(const std::string& caption, TGameImagePtr picture,
                                                    int maxLength, const std::string& text = "");
    // The typed text's font and the box's margin inside the picture.
    void SetupText(const TDialogFont& font, int boxBorder);
    // OK alone, or OK and Cancel gap pixels apart, with their tops at y.
    void MenuCreate(int withCancel, float gap, float y);
    int Manage() override;
    int Draw() override;
    void Kill() override;

    TTextInput TextInput;
    TDialogFont TextFont;
    int TextBoxBorder = 60;
    float TextY = 0; // 0: just below the caption
    int WithCancel = 0;
    ErrorCheck ErrorCheckFunc;
    ErrorDialogFactory ErrorDialogFunc;
    std::shared_ptr<TDialogOK> ErrorDialog;

private:
    int Accept();
};
using TDialogTextInputPtr = std::shared_ptr<TDialogTextInput>;

// A list of texts, one selectable (Index -1 for none), a double click
// reported once.
class TListBox {
public:
    static std::shared_ptr<TListBox> Create(int rows, int lineGap, int flags, int centred, int width);

    void SetupFont(const TDialogFont& font) { Font = font; }
    void SetupBox(const TColor& box, const TColor& highlight) {
        BoxColor = box;
        HighlightColor = highlight;
    }
    void Add(const std::string& text) { Strings.push_back(text); }
    void Clear() {
        Strings.clear();
        Index = -1;
    }
    void ClearIndex() { Index = -1; }
    void SetIndex(int i) { Index = (i >= 0 && i < int(Strings.size())) ? i : -1; }
    std::string Value() const;
    int LineHeight() const;
    // Clicks select; two on one entry within the double-click time set
    // DoubleClicked for one tick. offsetX/Y move the box with its dialog.
    void Manage(float offsetX = 0, float offsetY = 0);
    void Draw(float offsetX = 0, float offsetY = 0) const;

    std::vector<std::string> Strings;
    int Index = -1;
    int DoubleClicked = 0;
    int Limit = 0; // most entries; 0 no limit
    int Rows = 10, LineGap = 5, Centred = 1, Width = 500;
    float X = 262, Y = 250; // top-left
    float LineYOffset = 0;
    TDialogFont Font;
    TColor BoxColor = TColor::Create(0, 0, 0, 0.5f);
    TColor HighlightColor = TColor::Create(0, 135, 255, 1);

private:
    int lastClickIndex_ = -1;
    uint64_t lastClickMs_ = 0;
};
using TListBoxPtr = std::shared_ptr<TListBox>;

// A named player as the framework keeps it; the game derives its profile.
class TProfile {
public:
    virtual ~TProfile() = default;
    void Init(const std::string& name) { Name = name; }
    std::string Name;
};
