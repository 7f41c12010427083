/*
 * Runs the spell book page: Init builds one menu button per row of kButtons, and Show opens the
 * page with the buttons unlocked for the current magic level. While it is open, Logic handles the
 * clicks and keys, arms the chosen spell through the player and picks the tooltip; Draw then
 * paints the page from what Logic left behind. The two share showTooltip and the pair
 * showSpellPointsMessage and glower2, which are set and cleared together. Init must come first,
 * since without a menu there is nothing to click or unlock.
 */
#include "level_ui/spellbook.h"

#include "core/draw_layer.h"
#include "core/game_globals.h"
#include "core/game_progress.h"
#include "core/game_text.h"
#include "core/glow.h"
#include "core/image_catalogue.h"
#include "core/level_effects.h"
#include "core/save_data.h"
#include "core/ui_helpers.h"
#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/game_play.h"
#include "farm/magic.h"
#include "farm/player.h"
#include "farm/player_links.h"
#include "framework/game.h"
#include "framework/game_image.h"
#include "level_ui/level_messages.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cctype>
#include <string>

// Row order matters: showTooltip is the row index plus one, so Draw's test for tooltip 4 means the
// plants row. The close button must stay last, because loops over kSpellButtons stop before it and
// so never use its null tooltip and label.
const TSpellbook::TSpellButton TSpellbook::kButtons[7] = {
    {"spellBtnShoes", 140, 320, 1, 0, 0, false, "SpellTooltipShoes", "SpellShoes", 212, 460},
    {"spellBtnWand", 300, 320, 2, 0, 0, false, "SpellTooltipWand", "SpellWand", 375, 460},
    {"spellBtnCloud", 570, 160, 3, TMagicAdmin::spellCloud, 30, true, "SpellTooltipCloud", "SpellCloud", 645,
     298},
    {"spellBtnPlant", 730, 160, 4, TMagicAdmin::spellPlants, 0, false, "SpellTooltipPlants", "SpellPlants",
     805, 298},
    {"spellBtnFood", 570, 320, 5, TMagicAdmin::spellFood, 31, true, "SpellTooltipFood", "SpellFood", 645,
     460},
    {"spellBtnStock", 730, 320, 6, TMagicAdmin::spellStock, 32, true, "SpellTooltipStock", "SpellStock", 805,
     460},
    {"spellclose", 140, 510, -1, 0, 0, false, nullptr, nullptr, 0, 0},
};

namespace {

// Without a progress record the level is 0, which leaves every spell locked, as the lowest
// unlockAt of a spell is 1.
int AvailableMagic() {
    const TGameProgress* progress = CurrentGameProgress();
    return progress ? progress->availableMagic : 0;
}

// With no text table loaded the key itself is shown, so callers always get something to draw.
std::string Text(const char* key) {
    return GameText ? GameText->FindString(key) : std::string(key);
}

// The characters pass as unsigned char because toupper is undefined for negative values, which
// accented letters can have as plain char.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

TFarmplay* Farm() {
    return GamePlay ? GamePlay->farmplay.get() : nullptr;
}

void RaiseEvent(int check) {
    if (LevelMessages) LevelMessages->StartEvent(check);
}

// Spell points are a fraction, and the percentage is cut, not rounded: 0.456 shows as 45.
int SpellPercent(float points) {
    return int(points * 100.0f);
}

} // namespace

// Can be called again: an existing menu is emptied and replaced. Only rows that can be locked get
// a disabled picture; the close button, with unlockAt -1, instead grows to 1.15 under the mouse.
int TSpellbook::Init() {
    if (Menu) Menu->Clear();
    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    for (const TSpellButton& b : kButtons) {
        TButtonPtr button = Menu->AddQuick(b.name, b.name);
        if (!button) continue;
        if (b.unlockAt >= 0) button->LoadDisabled(std::string(b.name) + "Disabled");
        button->SetPosition(float(b.x), float(b.y));
        if (b.unlockAt < 0) button->ScaleOnMOMax = 1.15f;
    }
    return ReloadShopButtons();
}

int TSpellbook::DisableButton(TButton& button, int disable) {
    button.Disabled = disable;
    // Our framework's ClickDisabled blocks the click of a button it shows as
    // usual; a disabled button is not managed at all.
    button.ClickDisabled = 0;
    return 0;
}

// Locks all but the close button, then unlocks each row whose unlockAt the magic level reaches, so
// a level that dropped also takes spells away. At level 3 the shoes, wand and cloud are enabled;
// plants, food and stock stay locked.
int TSpellbook::ReloadShopButtons() {
    if (!Menu) return 0;
    for (const TButtonPtr& button : Menu->buttons)
        if (button && Upper(button->name) != "SPELLCLOSE") DisableButton(*button, 1);
    const int magic = AvailableMagic();
    for (const TSpellButton& b : kButtons)
        if (b.unlockAt >= 0 && magic >= b.unlockAt)
            if (TButtonPtr button = Menu->FindButton(b.name)) DisableButton(*button, 0);
    return 0;
}

// The locks are refreshed here because the magic level may have changed since Init. A warning left
// from the last visit is dropped too.
int TSpellbook::Show() {
    ReloadShopButtons();
    Active = 1;
    SharedState->disableButtons = 1;
    if (TFarmplay* farm = Farm()) farm->hasBoughtAnObject = 0;
    PlayFarmSound("openwindow");
    showSpellPointsMessage = 0;
    glower2.reset();
    // Level 3 is the first that unlocks a spell to cast, the cloud; below it the book holds
    // permanent spells only and this hint is not raised.
    if (AvailableMagic() > 2) RaiseEvent(kEventOpened);
    return 0;
}

int TSpellbook::Hide() {
    Active = 0;
    SharedState->disableButtons = 0;
    SharedState->hasJustMadeSelection = 1;
    showSpellPointsMessage = 0;
    glower2.reset();
    return 0;
}

// An open message window stops the book before it reads any click or key, so Escape is left for
// the window. Past that check the other buttons are disabled again on each call, in case something
// turned them back on.
int TSpellbook::Logic() {
    if (LevelMessages && LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active) return 0;
    SharedState->disableButtons = 1;
    if (!Menu) return 0;
    Menu->Manage(0, 0);
    TFarmplay* farm = Farm();
    if (!farm) return 0;
    // A food or stock spell still landing holds the whole book. Its Escape is
    // dropped as its clicks are, or it would close the book once the spell is down.
    if (!farm->magic->readyForNewSpell) {
        KeyHitChecked(27);
        return 0;
    }
    if (Menu->Clicked("spellclose") || KeyHitChecked(27)) farm->SpellbookTurnOff();
    bool refused = false;
    // Rows with spell 0 (shoes, wand and close) arm nothing and are passed over. A refusal is only
    // noted here, and the warning starts after the loop; the book stays open for it, whereas a
    // spell that was armed closes the book at once.
    for (const TSpellButton& b : kButtons) {
        if (!b.spell || !Menu->Clicked(b.name)) continue;
        if (!farm->player || !farm->player->SpellModeTurnOn(b.spell)) {
            refused = true;
            continue;
        }
        farm->SpellbookTurnOff();
        if (b.magicPointer) {
            if (Game) Game->Mouse.ParticleFunc = SpawnPointerSparkle;
            SparkleImage = ImageBank ? ImageBank->Find("particle1") : nullptr;
            LoadPointer("pointerMagic");
        }
        if (b.event) RaiseEvent(b.event);
    }
    CheckMouseOverButton();
    // Each refused click makes a new glow, so clicking again during a warning restarts its pulse.
    if (refused) {
        showSpellPointsMessage = 1;
        glower2 = MVGlow::Create(0.9f, 0.3f, 0, 360, 1);
    }
    // The warning ends by itself once the glow has wrapped twice; message and glow go together,
    // which brings the normal tooltip back.
    if (showSpellPointsMessage && glower2) {
        glower2->Logic();
        glower2->CheckCounter();
        if (glower2->numWraps >= 2) {
            glower2.reset();
            showSpellPointsMessage = 0;
        }
    }
    return 0;
}

// Works out the tooltip afresh on each call: 1 to 6 for a spell button, tooltipMeter for the
// meter, 0 for neither. The meter is tested last and wins; its bounds are exclusive, so x runs
// from 582 to 868 and y from 507 to 534.
int TSpellbook::CheckMouseOverButton() {
    showTooltip = 0;
    for (int i = 0; i < kSpellButtons && Menu; ++i)
        if (Menu->MouseOver(kButtons[i].name)) showTooltip = i + 1;
    if (Game) {
        const int x = Game->Mouse.x, y = Game->Mouse.y;
        if (x > 581 && x < 869 && y > 506 && y < 535) showTooltip = tooltipMeter;
    }
    return 0;
}

// Scale and colour are global drawing state, so each change is undone before the next picture;
// otherwise the dark text colour would tint the images.
int TSpellbook::Draw() {
    TFarmplay* farm = Farm();
    const float points = farm ? farm->magic->spellPoints : 0;
    const auto draw = [](const MVImagePtr& picture, float x, float y) {
        if (picture) picture->Draw(x, y);
    };
    if (!GameImages) return 0;
    draw(GameImages->spellbook, float(ScreenCentreX), float(ScreenCentreY + 10));
    plat::SetScale(0.8f, 1);
    draw(GameImages->bonusline2, 727, 498);
    plat::SetScale(1, 1);
    if (Menu) Menu->Draw(0, 0);
    draw(GameImages->spellBookTooltip, 296, 227);
    // The plain panel is already down; the red copy and the glowing copy go over it at the same
    // spot, so the panel seems to pulse.
    if (showSpellPointsMessage && glower2) {
        PlatformDrawLayer layer;
        plat::SetColor(255, 0, 0);
        draw(GameImages->spellBookTooltip, 296, 227);
        glower2->Process1_StartGlow(layer);
        draw(GameImages->spellBookTooltip, 296, 227);
        glower2->Process2_EndGlow(layer);
        plat::SetColor(255, 255, 255);
    }
    plat::SetScale(1, 1);
    plat::SetColor(55, 0, 0);
    const auto block = [](const std::string& text, float y, TBitmapFont* font) {
        if (font) DrawBitmapTextBlock(text, 296, y, *font, 0, 0, 1);
    };
    // The warning takes precedence over any tooltip until its glow has run out.
    if (showSpellPointsMessage) {
        block(Text("SpellPointsWarning"), 189, Font20.get());
    } else if (showTooltip >= 1 && showTooltip <= kSpellButtons) {
        const char* key = kButtons[showTooltip - 1].tooltip;
        if (showTooltip == 4 && CurrentSaveData && CurrentSaveData->gameType == GameModeFree)
            key = "SpellTooltipPlantsFreeMode";
        block(Text(key), 189, Font20.get());
    } else if (showTooltip == tooltipMeter) {
        block(Text("SpellTooltipMeter") + std::to_string(SpellPercent(points)) + "%", 189, Font20.get());
    } else {
        // Reached when no button claimed the tooltip in Logic. A disabled button is not managed,
        // so the mouse is tested against each button directly, and a hit is taken for a locked
        // spell.
        bool onLocked = false;
        for (int i = 0; i < kSpellButtons && Menu; ++i)
            if (TButtonPtr b = Menu->FindButton(kButtons[i].name); b && MouseOverObject(b.get()))
                onLocked = true;
        const std::string text = Text(onLocked ? "SpellTooltipLocked" : "SpellTooltipNone");
        const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
        block(text, float(212 - (lines - 1) / 2), onLocked ? Font20.get() : Font25b.get());
    }
    if (Font25b) {
        DrawBitmapTextLine(Text("SpellBookPermanent"), 300, 300, *Font25b, 1);
        DrawBitmapTextLine(Text("CastSpells"), 725, 140, *Font25b, 1);
    }
    for (int i = 0; i < kSpellButtons && Font20; ++i)
        DrawBitmapTextLine(Text(kButtons[i].label), float(kButtons[i].labelX), float(kButtons[i].labelY),
                           *Font20, 1);
    plat::SetColor(255, 255, 255);
    draw(GameImages->spellPointsContainer, float(kMeterX), float(kMeterY));
    if (const MVImagePtr& meter = GameImages->spellPointsMeter; meter && meter->image) {
        // The filled part is cut from the left of the meter picture in proportion to the points:
        // 0.5 gives 87 of 174 pixels. Below one pixel nothing is drawn.
        const int width = int(float(kMeterWidth) * points);
        if (width > 0)
            DrawImageRectSimple(*meter->image, float(kMeterX), float(kMeterY), 0, 0, float(width),
                                float(kMeterHeight));
    }
    plat::SetColor(55, 0, 0);
    if (Font20) {
        DrawBitmapTextLine(std::to_string(SpellPercent(points)) + "%", 780, 512, *Font20, 1);
        DrawBitmapTextLine(Text("SpellPower"), 680, 510, *Font20, 0, 1);
    }
    plat::SetColor(255, 255, 255);
    return 0;
}
