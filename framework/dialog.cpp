/*
 * Runs the modal dialogs, the text prompt and the list box, and draws their text in either kind of
 * font. A Create function builds a dialog with its menu; Start then opens it and clears old input.
 * On each tick Manage passes input to the menu, and a button or Esc calls Close, after which
 * Manage keeps returning the stored result until the next Start. Draw goes through DrawFrame,
 * which paints picture, caption and menu in that order. Drawing multiplies its own alpha into the
 * current one and puts the platform's colour and alpha back, so an owner can fade a whole dialog.
 */
#include "framework/dialog.h"

#include "framework/game.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace {

// Two clicks on one list entry this close together are a double click.
constexpr int64_t kDoubleClickMs = 400;
// The text cursor blinks at this half-period.
constexpr int64_t kCursorBlinkMs = 400;

const char* const kMouseOverSound = "buttonMO";
const char* const kClickSound = "buttonclick";

// The byte length of the UTF-8 character starting with lead.
size_t Utf8Length(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xE2 masked with 0xF0 is 0xE0, so 3 bytes. A
    // stray continuation byte counts as 1, so a caller stepping through bad text still moves on.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

std::vector<std::string> SplitUtf8(const std::string& text) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        // A sequence cut off at the end of the text is clamped to the bytes left. The step is at
        // least 1, so the loop ends.
        const size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

// This replaces the current alpha rather than scaling it, so callers that honour a fade set the
// product with the old alpha right after.
void SetDrawColor(const TColor& c) {
    plat::SetColor(int(c.r), int(c.g), int(c.b));
    plat::SetAlpha(c.a);
}

// Splits text at spaces (and its own line breaks) into lines no wider than
// maxWidth; a word wider than that stands alone.
std::vector<std::string> WrapText(const TDialogFont& font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    std::string paragraph;
    auto flush = [&](const std::string& para) {
        std::string line, word;
        auto place = [&] {
            if (word.empty()) return;
            // The candidate is measured whole, so the space and any kerning count. If "one two"
            // fits and "one two six" does not, "one two" is stored and "six" starts the next line.
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && font.Width(candidate) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            word.clear();
        };
        for (char ch : para) {
            if (ch == ' ')
                place();
            else
                word += ch;
        }
        // The last word has no space after it, so it is placed here.
        place();
        // A blank paragraph stores an empty line, which keeps the gap between paragraphs in the
        // text.
        lines.push_back(line);
    };
    for (char ch : text) {
        if (ch == '\r') continue;
        if (ch == '\n') {
            flush(paragraph);
            paragraph.clear();
        } else {
            paragraph += ch;
        }
    }
    // The text after the last line break has no '\n' to flush it.
    flush(paragraph);
    // Blank lines at the end are dropped, so empty text gives no lines at all.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

TMenuPtr MakeMenu(float gap) {
    return TMenu::Create(kMouseOverSound, kClickSound, 0, 0, gap);
}

// For closing by Esc, where no button is pressed to make the sound. It stays silent without a
// game, a sound bank or the sound itself.
void PlayClick() {
    if (Game && SoundBank)
        if (auto s = SoundBank->Find(kClickSound)) Game->Channels.PlayGameSound(s);
}

} // namespace

// --- TDialogFont ---------------------------------------------------------------

int TDialogFont::Width(const std::string& text) const {
    // The bitmap font wins when both are set, here as in Height and DrawCentred, so measuring and
    // drawing agree.
    if (bitmapFont) return bitmapFont->StringWidth(text);
    if (imageFont) {
        // The platform measures with its current image font, so ours is swapped in and the
        // previous one put back.
        auto previous = plat::GetImageFont();
        plat::SetImageFont(imageFont);
        const int w = plat::TextWidth(text);
        plat::SetImageFont(previous);
        return w;
    }
    return 0;
}

int TDialogFont::Height() const {
    if (bitmapFont) return bitmapFont->Height();
    if (imageFont) {
        auto previous = plat::GetImageFont();
        plat::SetImageFont(imageFont);
        // A fixed sample gives each line the same height, whatever letters it holds.
        const int h = plat::TextHeight("Ag");
        plat::SetImageFont(previous);
        return h;
    }
    return 0;
}

void TDialogFont::DrawCentred(const std::string& text, float x, float y) const {
    const float oldAlpha = plat::GetAlpha();
    int r, g, b;
    plat::GetColor(r, g, b);
    if (bitmapFont) {
        // The bitmap font draws its own shadow from the shared settings.
        const float sx = TextShadowX, sy = TextShadowY, sa = TextShadowAlpha;
        if (shadow.alpha > 0) SetTextShadow(shadow.x, shadow.y, shadow.alpha);
        SetDrawColor(color);
        // Overrides the alpha SetDrawColor has just set: a fade of 0.5 and a colour alpha of 0.8
        // draw at 0.4.
        plat::SetAlpha(oldAlpha * color.a);
        bitmapFont->Draw(text, x, y, 1, 0, 1, 1, shadow.alpha > 0 ? 1 : 0);
        // The shadow settings are shared by other bitmap text, so they go back to what they were.
        SetTextShadow(sx, sy, sa);
    } else if (imageFont) {
        auto previous = plat::GetImageFont();
        plat::SetImageFont(imageFont);
        // Rounded so that an odd width does not start the text on half a pixel: x 512 and width
        // 101 give 461.5, drawn at 462.
        const float left = std::round(x - float(plat::TextWidth(text)) / 2);
        if (shadow.alpha > 0) {
            plat::SetColor(0, 0, 0);
            // The text's own alpha counts here too, so the shadow fades along with its text.
            plat::SetAlpha(oldAlpha * shadow.alpha * color.a);
            plat::DrawText(text, left + shadow.x, y + shadow.y);
        }
        SetDrawColor(color);
        plat::SetAlpha(oldAlpha * color.a);
        plat::DrawText(text, left, y);
        plat::SetImageFont(previous);
    }
    plat::SetColor(r, g, b);
    plat::SetAlpha(oldAlpha);
}

// --- TDialog -------------------------------------------------------------------

void TDialog::Init(const std::string& caption, TGameImagePtr picture) {
    Caption = caption;
    Image = std::move(picture);
    // A menu made beforehand is kept, with its own gap; the OK and Yes/No dialogs rely on this.
    if (!Menu) Menu = MakeMenu(10);
}

void TDialog::Start() {
    active_ = 1;
    // Clears the last answer, so a dialog can be opened again.
    result_ = 0;
    plat::FlushInput();
    if (Game) Game->Mouse.UpdateCoords();
    if (Menu) Menu->ClearMouseOver();
}

void TDialog::Close(int result) {
    active_ = 0;
    result_ = result;
}

int TDialog::ManageCore() {
    return active_;
}

int TDialog::Manage() {
    if (!ManageCore()) return result_;
    if (Menu) Menu->Manage(X, Y);
    return 0;
}

std::vector<std::string> TDialog::CaptionLines() const {
    if (!CaptionFont || Caption.empty()) return {};
    // Without a picture the caption wraps to the screen. A picture 480 wide with a border of 40
    // leaves 400 pixels for text.
    const int pictureWidth = Image ? Image->w : ScreenWidth;
    return WrapText(CaptionFont, Caption, std::max(1, pictureWidth - 2 * BoxBorder));
}

void TDialog::DrawFrame() {
    // X and Y shift the dialog from the screen's centre, while CaptionY and the menu's position
    // count from the top of the screen; the same offset is added to all of them.
    const float cx = float(ScreenWidth) / 2 + X, cy = float(ScreenHeight) / 2 + Y;
    const float oldAlpha = plat::GetAlpha();
    if (Image && Image->image) {
        if (DialogShadow.alpha > 0) {
            int r, g, b;
            plat::GetColor(r, g, b);
            plat::SetColor(0, 0, 0);
            plat::SetAlpha(oldAlpha * DialogShadow.alpha);
            plat::DrawImage(*Image->image, cx + DialogShadow.x, cy + DialogShadow.y);
            plat::SetColor(r, g, b);
            plat::SetAlpha(oldAlpha);
        }
        plat::DrawImage(*Image->image, cx, cy);
    }
    float y = CaptionY + Y;
    for (const auto& line : CaptionLines()) {
        CaptionFont.DrawCentred(line, cx, y);
        y += float(CaptionFont.Height());
    }
    // Manage must be given the same X and Y, or the buttons would react away from where they are
    // drawn.
    if (Menu) Menu->Draw(X, Y);
}

int TDialog::Draw() {
    if (!active_) return 0;
    DrawFrame();
    return 1;
}

void TDialog::Kill() {
    active_ = 0;
    if (Menu) Menu->Kill();
}

// --- TDialogOK / TDialogYesNo ---------------------------------------------------------

std::shared_ptr<TDialogOK> TDialogOK::Create(const std::string& caption, TGameImagePtr picture,
                                             const std::string& okPicture) {
    auto d = std::make_shared<TDialogOK>();
    d->Menu = MakeMenu(10);
    d->Init(caption, std::move(picture));
    d->Menu->AddQuick(okPicture, "OK")->OKButton = 1;
    d->Menu->CentreHoriz();
    // MenuY is read only here; a later change to it does not move the buttons.
    d->Menu->SetY(d->MenuY);
    return d;
}

int TDialogOK::Manage() {
    if (!ManageCore()) return result_;
    Menu->Manage(X, Y);
    if (Menu->Clicked("OK")) {
        Close(1);
        return 1;
    }
    // Esc gives the same result as the button, since this dialog has only one answer.
    if (plat::KeyHit(plat::vk::Escape) > 0) {
        PlayClick();
        Close(1);
        return 1;
    }
    return 0;
}

std::shared_ptr<TDialogYesNo> TDialogYesNo::Create(const std::string& caption, TGameImagePtr picture,
                                                   float gap) {
    auto d = std::make_shared<TDialogYesNo>();
    d->Menu = MakeMenu(gap);
    d->Init(caption, std::move(picture));
    d->Menu->AddQuick("Yes", "Yes")->OKButton = 1;
    d->Menu->AddQuick("No", "No");
    // The row is laid out after both buttons are added, as it has to place them together.
    d->Menu->MakeRow(gap);
    d->Menu->SetY(d->MenuY);
    return d;
}

int TDialogYesNo::Manage() {
    if (!ManageCore()) return result_;
    Menu->Manage(X, Y);
    if (Menu->Clicked("Yes")) {
        Close(1);
        return 1;
    }
    if (Menu->Clicked("No")) {
        Close(-1);
        return -1;
    }
    if (plat::KeyHit(plat::vk::Escape) > 0) {
        PlayClick();
        Close(-1);
        return -1;
    }
    return 0;
}

// --- TTextInput ----------------------------------------------------------------

int TTextInput::Length() const {
    // Counts characters, not bytes: "é" is two bytes but uses up one of MaxLength.
    return int(SplitUtf8(Text).size());
}

void TTextInput::Type(const std::string& character) {
    if (character.empty()) return;
    const auto lead = static_cast<unsigned char>(character[0]);
    // Control characters and DEL are not text; Backspace is handled as a key in Manage.
    if (lead < 32 || lead == 127) return;
    if (lead >= 0x80 && !AllowExtendedChars) return;
    // BannedChars is searched byte by byte, so only single-byte characters are looked up in it.
    if (character.size() == 1 && BannedChars.find(character[0]) != std::string::npos) return;
    if (Length() >= MaxLength) return;
    Text += character;
}

void TTextInput::Backspace() {
    auto chars = SplitUtf8(Text);
    if (chars.empty()) return;
    // Drops a whole character, so no half of a UTF-8 sequence stays behind.
    chars.pop_back();
    Text.clear();
    for (const auto& c : chars)
        Text += c;
}

void TTextInput::Manage() {
    // A tick's Backspaces come before its typed text, so they delete from what was already held.
    for (int n = plat::KeyHit(plat::vk::Back); n > 0; --n)
        Backspace();
    for (const auto& c : SplitUtf8(plat::TakeTypedText()))
        Type(c);
}

// --- TDialogTextInput ---------------------------------------------------------------

std::shared_ptr<TDialogTextInput> TDialogTextInput::Create(const std::string& caption, TGameImagePtr picture,
                                                           int maxLength, const std::string& text) {
    auto d = std::make_shared<TDialogTextInput>();
    d->Init(caption, std::move(picture));
    d->TextInput.MaxLength = maxLength;
    // The starting text does not go through Type, so its length and character rules are up to the
    // caller.
    d->TextInput.Text = text;
    return d;
}

void TDialogTextInput::SetupText(const TDialogFont& font, int boxBorder) {
    TextFont = font;
    TextBoxBorder = boxBorder;
}

void TDialogTextInput::MenuCreate(int withCancel, float gap, float y) {
    WithCancel = withCancel;
    MenuY = y;
    // Replaces the empty menu Init made. Until this is called the prompt has no buttons.
    Menu = MakeMenu(gap);
    Menu->AddQuick("OK", "OK")->OKButton = 1;
    if (withCancel) Menu->AddQuick("Cancel", "Cancel");
    Menu->MakeRow(gap);
    Menu->SetY(y);
}

int TDialogTextInput::Accept() {
    std::string message;
    // Only a negative result refuses the text. The 0 returned then keeps the prompt open, with or
    // without an error dialog.
    if (ErrorCheckFunc && ErrorCheckFunc(TextInput.Text, message) < 0) {
        // The factory has to return a dialog already started: an inactive one is dropped on the
        // next tick without being waited for.
        if (ErrorDialogFunc) ErrorDialog = ErrorDialogFunc(message);
        return 0;
    }
    Close(1);
    return 1;
}

int TDialogTextInput::Manage() {
    if (!ManageCore()) return result_;
    // While the error dialog is up it takes the whole tick, so neither typing nor the prompt's
    // buttons react beneath it.
    if (ErrorDialog) {
        if (ErrorDialog->Manage() == 0 && ErrorDialog->Active()) return 0;
        ErrorDialog->Kill();
        ErrorDialog.reset();
        // The key or click that closed the error must not reach the prompt as well; the prompt
        // resumes on the next tick.
        plat::FlushInput();
        if (Game) Game->Mouse.UpdateCoords();
        return 0;
    }
    // Typing is read before the buttons, so letters arriving in the same tick as OK are part of
    // the accepted text.
    TextInput.Manage();
    if (Menu) {
        Menu->Manage(X, Y);
        if (Menu->Clicked("OK")) return Accept();
        if (WithCancel && Menu->Clicked("Cancel")) {
            Close(-1);
            return -1;
        }
    }
    // Without a Cancel button there is no way out but a name.
    if (plat::KeyHit(plat::vk::Escape) > 0 && WithCancel) {
        PlayClick();
        Close(-1);
        return -1;
    }
    return 0;
}

int TDialogTextInput::Draw() {
    if (!active_) return 0;
    DrawFrame();
    const TDialogFont& font = TextFont ? TextFont : CaptionFont;
    if (font) {
        const float cx = float(ScreenWidth) / 2 + X;
        float y = TextY;
        if (y == 0) {
            // Two caption lines of 29 pixels under CaptionY 350 put the text at 350 + 58 + 10 =
            // 418.
            y = CaptionY + float(CaptionLines().size() * size_t(std::max(1, CaptionFont.Height()))) + 10;
        }
        y += Y;
        // The box the text is typed into.
        const int pictureWidth = Image ? Image->w : ScreenWidth;
        const float boxW = float(std::max(40, pictureWidth - 2 * TextBoxBorder));
        // Eight pixels more than the font, with the box starting 4 above the text, leave 4 above
        // and 4 below.
        const float boxH = float(font.Height() + 8);
        const float oldAlpha = plat::GetAlpha();
        int r, g, b;
        plat::GetColor(r, g, b);
        plat::SetColor(255, 255, 255);
        plat::SetAlpha(oldAlpha * 0.6f);
        plat::DrawRect(cx - boxW / 2, y - 4, boxW, boxH);
        plat::SetColor(r, g, b);
        plat::SetAlpha(oldAlpha);
        std::string shown = TextInput.Text;
        if ((plat::MilliSecs() / kCursorBlinkMs) % 2 == 0) shown += "|";
        font.DrawCentred(shown, cx, y);
    }
    // Drawn last, so that it lies over the prompt.
    if (ErrorDialog) ErrorDialog->Draw();
    return 1;
}

void TDialogTextInput::Kill() {
    if (ErrorDialog) ErrorDialog->Kill();
    ErrorDialog.reset();
    TDialog::Kill();
}

// --- TListBox ------------------------------------------------------------------

std::shared_ptr<TListBox> TListBox::Create(int rows, int lineGap, int /*flags*/, int centred, int width) {
    auto box = std::make_shared<TListBox>();
    box->Rows = std::max(1, rows);
    box->LineGap = lineGap;
    box->Centred = centred;
    box->Width = width;
    // Centres the box across the screen: a width of 500 on a 1024 screen starts at 262.
    box->X = float(ScreenWidth - width) / 2;
    return box;
}

std::string TListBox::Value() const {
    return (Index >= 0 && Index < int(Strings.size())) ? Strings[size_t(Index)] : std::string();
}

int TListBox::LineHeight() const {
    // The font height counts as at least 1, so with a LineGap of 0 or more Manage can divide by
    // this even when no font is set.
    return std::max(1, Font.Height()) + LineGap;
}

void TListBox::Manage(float offsetX, float offsetY) {
    // Cleared on each call, so a double click is seen for one tick only.
    DoubleClicked = 0;
    if (!Game || !Game->Mouse.h1) return;
    const float px = float(Game->Mouse.x) - X - offsetX, py = float(Game->Mouse.y) - Y - offsetY;
    // A negative py must be refused before the division, which rounds towards zero: -5 / 29 would
    // be row 0.
    if (px < 0 || px >= float(Width) || py < 0) return;
    const int row = int(py) / LineHeight();
    // A click on an empty row leaves the selection as it was.
    if (row >= Rows || row >= int(Strings.size())) return;
    const int64_t now = plat::MilliSecs();
    // Needing row == Index as well means that clearing or moving the selection between two clicks
    // breaks the pair.
    if (row == Index && row == lastClickIndex_ && now - int64_t(lastClickMs_) <= kDoubleClickMs) {
        DoubleClicked = 1;
        // Forgets the click, so a third quick one starts a new pair: clicks at 0, 200 and 300 ms
        // report one double click, at 200.
        lastClickIndex_ = -1;
        return;
    }
    Index = row;
    lastClickIndex_ = row;
    lastClickMs_ = uint64_t(now);
}

void TListBox::Draw(float offsetX, float offsetY) const {
    const float left = X + offsetX, top = Y + offsetY;
    const float oldAlpha = plat::GetAlpha();
    int r, g, b;
    plat::GetColor(r, g, b);
    SetDrawColor(BoxColor);
    plat::SetAlpha(oldAlpha * BoxColor.a);
    // The box holds as many rows as the list may ever have.
    const int rows = Limit > 0 ? std::min(Rows, Limit) : Rows;
    plat::DrawRect(left, top, float(Width), float(rows * LineHeight()));
    // Entries past Rows are not drawn, and Manage does not select them either.
    const int shown = std::min(Rows, int(Strings.size()));
    for (int i = 0; i < shown; ++i) {
        const float y = top + float(i * LineHeight());
        if (i == Index) {
            SetDrawColor(HighlightColor);
            plat::SetAlpha(oldAlpha * HighlightColor.a);
            plat::DrawRect(left, y, float(Width), float(LineHeight()));
        }
        // DrawCentred multiplies the current alpha into the text's, so the highlight's alpha must
        // be undone first.
        plat::SetColor(r, g, b);
        plat::SetAlpha(oldAlpha);
        // DrawCentred wants the middle of the text, so half its width is added to start it 10
        // pixels from the left edge.
        const float x =
            Centred ? left + float(Width) / 2 : left + 10 + float(Font.Width(Strings[size_t(i)])) / 2;
        Font.DrawCentred(Strings[size_t(i)], x, y + float(LineGap) / 2 + LineYOffset);
    }
    plat::SetColor(r, g, b);
    plat::SetAlpha(oldAlpha);
}
