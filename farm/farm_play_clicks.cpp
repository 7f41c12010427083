// The farm play's clicks, tool modes, the move and delete questions, and its
// section of the saved game.
#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "core/ui_state.h"
#include "farm/cat.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/magic.h"
#include "farm/magic_cloud.h"
#include "farm/peacock.h"
#include "farm/player.h"
#include "farm/player_links.h"
#include "farm/rodent.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "framework/image_load.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/side_quest.h"
#include "level_ui/tutorial.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace {

// The edges do not count: x = 5 or y = 720 is outside. A left click out there queues no work for
// the farmer.
bool InFieldForClick(int x, int y) {
    return 5 < x && x < 1020 && 18 < y && y < 720;
}

// The framework pointer: the move pointer of the image database, or the
// framework's own "pointer" picture, loaded as start-up loads it.
void SetFarmPointer(bool move) {
    if (!Game) return;
    if (!move) {
        Game->Mouse.image = LoadImageOrFail(Game->ImagePath + "pointer.png");
        return;
    }
    MVImagePtr picture = FindImage("pointerMove");
    // Drawing far outside the screen makes the picture load without showing it. If it still has no
    // image, the pointer simply stays as it was.
    if (picture && !picture->Loaded()) picture->Draw(-10000, -10000); // loads it
    if (picture && picture->image && picture->image->image) Game->Mouse.image = picture->image->image;
}

void RefreshFarmMoveButton(int on) {
    // Harmless without a GUI, a main menu or a "move" button, so the mode switches below can call
    // it unconditionally.
    if (!GameGUI || !GameGUI->MainMenu) return;
    if (TButtonPtr move = GameGUI->MainMenu->FindButton("move"))
        SetOnOffButtonImages(*GameGUI->MainMenu, *move, on);
}

int Mode() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

void PlaySound(const char* name) {
    if (SoundBank && Game) Game->Channels.PlayGameSound(SoundBank->Find(name));
}

// Logic calls the question's logic first and CheckMouseClick afterwards in the same tick. This
// flag makes the latter return at once, so the click that answered a question is not used a second
// time on the farm.
void JustMadeSelection() {
    if (SharedState) SharedState->hasJustMadeSelection = 1;
}

// The button is created at 0, 0 and placed afterwards because centring needs its own w2. dx shifts
// it from the middle: -75 for yes, 75 for no, 0 for cancel.
TButtonPtr QuestionButton(const char* picture, const char* mouseOver, int dx) {
    TButtonPtr button = CreateSoundButton(picture, mouseOver, 0, 0, 1);
    button->x = float(ScreenCentreX - button->w2 + dx);
    button->y = float(ScreenCentreY + 70);
    return button;
}

std::string Text(const char* key) {
    // Without a text table the key itself is shown.
    return GameText ? GameText->FindString(key) : std::string(key);
}

void DrawQuestionFrame(const char* header) {
    plat::SetColor(255, 255, 255);
    if (GameImages->backgroundPopup) {
        plat::SetScale(0.65f, 0.5f);
        GameImages->backgroundPopup->Draw(float(ScreenCentreX), float(ScreenCentreY + 25));
    }
    if (GameImages->banner) {
        plat::SetScale(0.75f, 0.75f);
        GameImages->banner->Draw(float(ScreenCentreX), 315);
    }
    // Scale is shared drawing state; left at 0.75 it would shrink the header and whatever is drawn
    // next.
    plat::SetScale(1, 1);
    if (Font25) DrawBitmapTextLine(Text(header), float(ScreenCentreX), 291, *Font25, 1);
}

} // namespace

// --- Tool modes ----------------------------------------------------------------------

void TFarmplay::ToggleMoveMode() {
    if (farmState == farmStatePlaying) {
        GamePlay->FarmShop.Hide();
        if (player && player->isShowingDigPointer) player->ToggleDigMode();
        farmState = farmStateMovingObjects;
        SetFarmPointer(true);
    } else if (farmState == farmStateMovingObjects) {
        farmState = farmStatePlaying;
        SetFarmPointer(false);
    }
    RefreshFarmMoveButton(IsMovingObjects());
}

// The state changes just when it was move mode, but button and pointer are reset regardless.
// AbortMovedObject depends on that, since Logic may call it after another state has already taken
// over.
void TFarmplay::TurnOffMoveMode() {
    if (farmState == farmStateMovingObjects) farmState = farmStatePlaying;
    RefreshFarmMoveButton(IsMovingObjects());
    SetFarmPointer(false);
}

void TFarmplay::TurnOffShop() {
    if (farmState == farmStateShop) farmState = farmStatePlaying;
    // The shop can be closed while an object is being moved; the button then has to show move mode
    // as on.
    if (farmState == farmStateMovingObjects) RefreshFarmMoveButton(IsMovingObjects());
    GamePlay->FarmShop.Hide();
}

// Ends digging and moving before the shop shows, so that two tools are not active together. An
// object in hand is put back by Logic's check for objects held outside move mode.
void TFarmplay::ToggleShop() {
    if (player && player->isShowingDigPointer) player->ToggleDigMode();
    if (farmState == farmStateMovingObjects) {
        farmState = farmStatePlaying;
        RefreshFarmMoveButton(0);
        SetFarmPointer(false);
    }
    GamePlay->FarmShop.Show();
}

void TFarmplay::SpellbookTurnOn() {
    if (player && player->isShowingDigPointer) player->ToggleDigMode();
    if (farmState == farmStateMovingObjects) {
        // Puts the held object back before the book opens. This call also restores the ordinary
        // pointer, which is why SetFarmPointer is not called here.
        AbortMovedObject();
        farmState = farmStatePlaying;
        RefreshFarmMoveButton(0);
    }
    GamePlay->spellbook.Show();
    farmState = farmStateSpellbook;
}

void TFarmplay::SpellbookTurnOff() {
    GamePlay->spellbook.Hide();
    // Just the spellbook state is turned into playing; if another state is already in force, it is
    // kept.
    if (farmState == farmStateSpellbook) farmState = farmStatePlaying;
}

// Works with empty hands too and then merely leaves move mode. An object of the farm returns to
// the position stored by PickUp, while one just bought is removed from the map. The local copy
// keeps the object alive while the references to it are dropped.
int TFarmplay::AbortMovedObject() {
    TMapObjectPtr object = movedObject->objectReference;
    if (object) object->RestorePreviousPosition();
    TurnOffMoveMode();
    if (hasBoughtAnObject) {
        hasBoughtAnObject = 0;
        if (object) map->RemoveObject(object); // nothing was paid
    }
    highlightedObject = nullptr;
    movedObject->objectReference = nullptr;
    movedObject->doNotDraw = 0;
    // Comes after the object has been put back or removed, so the layout is built from where
    // things finally stand.
    map->UpdateMapLayout(1);
    crashesWithObject = 0;
    return 1;
}

// --- Move mode ---------------------------------------------------------------------

void TFarmplay::LogicMovingObjects() {
    TMapObjectPtr object = movedObject->objectReference;
    if (object) {
        if (object->objType == objTypePeacock) {
            ProcessMovingPeacock();
        } else {
            const int x = GameMouse->x, y = GameMouse->y;
            // Centres the object on the pointer: at x = 300 the pointer is over column 10, so an
            // object 4 tiles wide starts at column 8.
            int column = (x + 1 - 5) / 29 - object->tileWidth / 2;
            int row = (y + 1 - 18) / 27 - object->tileHeight / 2;
            column = std::clamp(column, 0, std::max(0, 35 - object->tileWidth));
            // Row 0 is kept free, so an object 4 tiles high may start at rows 1 to 22. The inner
            // max keeps the upper limit from falling below the lower one, which std::clamp does
            // not allow.
            row = std::clamp(row, 1, std::max(1, 26 - object->tileHeight));
            float sx = map->GetScreenPositionX(column, *object);
            float sy = map->GetScreenPositionY(row, *object);
            if (object->objType == objTypeMagicCloud) {
                // Over a plot, a cloud takes the plot's own coordinates and so lies exactly on it.
                // Elsewhere it follows the pointer, with its tile one further right and down.
                if (TMapObjectPtr soil = map->GetObjectAtMapPosition(mouseMapX, mouseMapY, objTypeSoil)) {
                    sx = soil->sx;
                    sy = soil->sy;
                    column = int(soil->mx);
                    row = int(soil->my);
                } else {
                    ++column;
                    ++row;
                }
                // The step above can leave the grid: row 25 becomes 26. Tile and screen position
                // are brought back together, so what is drawn matches what is stored.
                if (row >= 26) {
                    row = 25;
                    sy = map->GetScreenPositionY(25, *object);
                }
                if (column >= 35) {
                    column = 34;
                    sx = map->GetScreenPositionX(34, *object);
                }
                // At the rim of the screen the cloud is hidden, and PlaceMovedObject refuses to
                // set it down while this is set.
                movedObject->doNotDraw = (x < 2 || x > 1017 || y < 2 || y > 717) ? 1 : 0;
            }
            object->mx = float(column);
            object->my = float(row);
            object->sx = sx;
            object->sy = sy;
            // A cloud has a draw position of its own, which must follow when its coordinates are
            // changed from outside.
            if (auto cloud = std::dynamic_pointer_cast<TMagicCloud>(object))
                cloud->UpdateDrawPosition(cloud->sx, cloud->sy);
            if (object->objType == objTypeMagicCloud) {
                // A cloud may float over other objects, so it is checked against a second cloud on
                // the same tile instead of the map's usual crash test.
                crashesWithObject = map->TileHasTwoClouds(object->mx, object->my);
                if (crashesWithObject) object->markAsCrashObject = 1;
            } else {
                crashesWithObject = map->CheckAndMarkObjectCrash(*object);
            }
        }
    }
    // Cleared before the map's move logic runs, because CheckMouseClick picks up whatever is
    // highlighted at the end of this tick.
    highlightedObject = nullptr;
    map->LogicMove();
    container->LogicMove();
}

// Like the general case, but the stored tile lies one column and one row further and the picture
// is placed one tile back. With x = 300 and a width of 2, the tile is column 10 and the screen
// position comes from column 9.
void TFarmplay::ProcessMovingPeacock() {
    TMapObjectPtr object = movedObject->objectReference;
    const int x = GameMouse->x, y = GameMouse->y;
    int column = (x + 1 - 5) / 29 - object->tileWidth / 2 + 1;
    int row = (y + 1 - 18) / 27 - object->tileHeight / 2 + 1;
    column = std::clamp(column, 0, std::max(0, 35 - object->tileWidth));
    row = std::clamp(row, 1, std::max(1, 26 - object->tileHeight));
    object->sx = map->GetScreenPositionX(column - 1, *object);
    object->sy = map->GetScreenPositionY(row - 1, *object);
    object->mx = float(column);
    object->my = float(row);
    crashesWithObject = map->CheckAndMarkObjectCrash(*object);
}

// The farm must be in move mode by the end of the tick's logic, or Logic will put the object
// straight back.
void TFarmplay::PickUp(const TMapObjectPtr& object) {
    highlightedObject = object;
    movedObject->objectReference = object;
    movedObject->doNotDraw = 0;
    // Must happen before LogicMovingObjects starts to overwrite the coordinates; AbortMovedObject
    // goes back to what is stored here.
    object->SetPreviousPositions();
    PlaySound("move1");
}

// The text starts 40 pixels above the given point and rises 50 more in half a second: for y = 300
// it goes from 260 to 210. A text still floating is replaced.
void TFarmplay::StartPriceText(float x, float y, const std::string& text) {
    buyAnimationText = text;
    buyAnimation = std::make_shared<TLinePosition>();
    buyAnimation->Start(x, y - 40, x, y - 40 - ANIMATION_BUY_FLOAT_OFFSETY, 0, ANIMATION_BUY_FLOAT_LENGTH, 0,
                        0, 0, 1);
}

// Sets down the held object. The caller has checked crashesWithObject; the one refusal left is for
// a cloud that is hidden or not over a plot, and it comes before any change, so the object simply
// remains in hand.
void TFarmplay::PlaceMovedObject(const TMapObjectPtr& object) {
    const float px = MapToScreenX(int(object->mx));
    const float py = MapToScreenY(int(object->my));
    if (object->objType == objTypeMagicCloud &&
        (movedObject->doNotDraw ||
         !map->GetObjectAtMapPosition(int(object->mx), int(object->my), objTypeSoil)))
        return; // stays held
    if (auto peacock = std::dynamic_pointer_cast<TPeacock>(object)) peacock->HasBeenMoved();
    object->UpdateMovement();
    // Released before move mode can end below; otherwise Logic would take it for an abandoned
    // object on the next tick and undo the placement.
    movedObject->objectReference = nullptr;
    movedObject->doNotDraw = 0;
    // The crash tests at the end ask the map, so the object has to be entered at its new place
    // first.
    map->UpdateMapLayout(1);
    // A purchase is paid for here, when it is set down, which is why cancelling needs no refund.
    // It also ends move mode after one object, whereas moving the farm's own objects leaves the
    // mode on for the next.
    if (hasBoughtAnObject) {
        ToggleMoveMode();
        RefreshFarmMoveButton(IsMovingObjects());
        PlaySound("buy");
        if (TGameProgress* progress = CurrentGameProgress()) progress->Score -= buyAnimationSum;
        StartPriceText(float(GameMouse->x), float(GameMouse->y), "-" + FormatMoney(buyAnimationSum));
        if (object->objType == objTypeCaldron && LevelMessages) LevelMessages->StartEvent(28);
    } else {
        PlaySound("move2");
    }
    hasBoughtAnObject = 0;
    // If the object was set on top of the farmer, she is moved to its first tile so that she is
    // not stuck inside. The test looks 50 pixels below her position. Tile and pixels are changed
    // together: column 10, row 5 gives 295, 153, which converts back to 10 and 5.
    if (player && map->IsCrash(player->sx, player->sy + 50)) {
        player->sx = px;
        player->sy = py;
        player->mx = ScreenToMapX(int(px));
        player->my = ScreenToMapY(int(py));
    }
    // Just a running cat is moved out of the way; in its other states it keeps its place.
    if (cat && cat->catState == TCat::catStateRunning &&
        map->IsCrash(cat->sx, cat->sy + cat->collisionModifyY)) {
        cat->sx = px;
        cat->sy = py;
    }
    CheckRodentsCrashWithObject(px, py);
}

void TFarmplay::LogicAskWhatToMove() {
    if (!btnCancel) {
        // The first tick makes the button; it can be pressed from the next tick on.
        btnCancel = QuestionButton("cancel", "cancelmo", 0);
    } else if (btnCancel->Manage() || plat::KeyHit(plat::vk::Escape) > 0) {
        farmState = farmStateMovingObjects;
        JustMadeSelection();
        return;
    }
    if (!GameMouse->LeftClick()) return;
    const int x = GameMouse->x, y = GameMouse->y;
    TMapObjectPtr chosen;
    // These two boxes are the ones DrawAskWhatToMove highlights, so both places have to change
    // together. A click elsewhere leaves the question open.
    if (400 < x && x < 490 && 360 < y && y < 430)
        chosen = askObject1;
    else if (540 < x && x < 610 && 360 < y && y < 430)
        chosen = askObject2;
    if (!chosen) return;
    farmState = farmStateMovingObjects;
    // Needed here because the state is already move mode and an object is about to be held:
    // without the flag, CheckMouseClick would use this same click to set it down again.
    JustMadeSelection();
    PickUp(chosen);
}

// While something is being chosen for deletion, the farm stands still and just the map's move
// logic runs. The choice itself is made in CheckMouseClick.
void TFarmplay::LogicDeleteItem() {
    highlightedObject = nullptr;
    map->LogicMove();
}

// Asks until yes or no is given by button or key; yes wins if both arrive in one tick. Either
// answer drops the reference to the object, so the question does not keep it alive.
void TFarmplay::LogicAskDeleteItem() {
    bool yes = false, no = false;
    if (!btnYes)
        btnYes = QuestionButton("yes", "yesmo", -75);
    else
        yes = btnYes->Manage() || plat::KeyDown(plat::vk::KeyA + ('Y' - 'A'));
    if (!btnNo)
        btnNo = QuestionButton("no", "nomo", 75);
    else
        no =
            btnNo->Manage() || plat::KeyDown(plat::vk::Escape) || plat::KeyDown(plat::vk::KeyA + ('N' - 'A'));
    if (yes) {
        // Zeroed first because the sum is read again after the deletion: a value other than 0 then
        // is the price to refund, and 0 means the object brings no money back.
        buyAnimationSum = 0;
        if (map->DeleteObjectAtScreenPosition(float(deletePosX), float(deletePosY)) && buyAnimationSum != 0) {
            PlaySound("buy");
            // Three quarters are paid back, cut to whole money: a price of 150 gives 112.5 and
            // shows +112, and a score of 1000 becomes 1112.
            const int refund = int(float(buyAnimationSum) * 0.75f);
            if (TGameProgress* progress = CurrentGameProgress())
                progress->Score = int(float(progress->Score) + float(buyAnimationSum) * 0.75f);
            StartPriceText(float(deletePosX), float(deletePosY), "+" + FormatMoney(refund));
        }
        DeleteObject = nullptr;
        farmState = farmStatePlaying;
        JustMadeSelection();
    } else if (no) {
        DeleteObject = nullptr;
        farmState = farmStatePlaying;
        JustMadeSelection();
    }
}

// --- Clicks ------------------------------------------------------------------------------

void TFarmplay::CheckMouseClick() {
    if (SharedState && SharedState->hasJustMadeSelection) return;
    if (Mode() == GameModeFree) {
        if (sideQuest && !sideQuest->IsInPlayableState()) return;
    } else if (Tutorial && Tutorial->Active() && !Tutorial->CheckMouseClick()) {
        return;
    }
    if (!GameMouse) return;
    const bool left = GameMouse->LeftClick() == 1;
    const bool right = !left && GameMouse->RightClick() == 1;
    const int x = GameMouse->x, y = GameMouse->y;

    if (left && farmState == farmStatePlaying && player) {
        const int crop = player->isShowingPlantPointer;
        // Sowing is tried first and ends the click on success. If it fails, the click goes on to
        // the tools and the work queue below with sow mode still on.
        const bool sowed = crop && map->SowPlant(x, y, crop);
        if (sowed) return;
        if (player->isShowingDigPointer) {
            map->AddShovel(x, y);
        } else if (player->isShowingSpellPointer) {
            magic->StartNewSpell();
        } else if (InFieldForClick(x, y)) {
            auto& items = player->queue->items;
            // A click may queue nothing. Comparing sizes keeps an older item at the end of the
            // queue from being mistaken for this click's work.
            const size_t before = items.size();
            player->queue->MouseClicked();
            // Only the item this click queued is looked at.
            if (crop && items.size() > before) {
                auto soil = std::dynamic_pointer_cast<TSoil>(items.back()->objectReference);
                if (soil && soil->growth) {
                    // A ratio below 1 takes the new work back out, and sow mode stays on. From 1
                    // upwards the work stays queued and sowing ends.
                    if (soil->growth->GetRatio() < 1.0f)
                        player->queue->DeleteLast(); // unregistered from the plot too
                    else
                        player->ToggleSowing(0);
                } else if (!soil) {
                    // The click was on something other than a plot: its work stays queued and
                    // sowing ends.
                    player->ToggleSowing(0);
                }
                // A plot that was never sown has no growth timer: queue and
                // sow mode stay as they are.
            }
        }
        return;
    }
    if (left && farmState == farmStateMovingObjects) {
        TMapObjectPtr held = movedObject->objectReference;
        if (held) {
            // While the object overlaps something, the click is ignored and the object stays in
            // hand.
            if (!crashesWithObject) PlaceMovedObject(held);
        } else if (highlightedObject && !crashesWithObject) {
            TMapObjectPtr object = highlightedObject;
            // A cloud covers what lies beneath it, so the click alone cannot tell which one was
            // meant, and the player is asked.
            if (TMapObjectPtr cloud = map->TileContainsMagicCloud(object->mx, object->my)) {
                TMapObjectPtr soil =
                    map->GetObjectAtMapPosition(int(object->mx), int(object->my), objTypeSoil);
                farmState = farmStateAskWhatToMove;
                // Without a plot on that tile, the highlighted object itself is offered as the
                // first choice.
                askObject1 = soil ? soil : object;
                askObject2 = cloud;
                return;
            }
            PickUp(object);
        }
        return;
    }
    if (left && farmState == farmStateDeleteItem && player && player->isShowingDeletePointer) {
        // If nothing deletable is there, delete mode stays on for another try.
        DeleteObject = map->GetObjectToDelete(float(x), float(y));
        if (DeleteObject) {
            player->TurnOffDeleteMode();
            // Set after delete mode has been turned off, so that the question is the state that
            // remains. The position is kept because the deletion on yes looks the object up by it
            // again.
            farmState = farmStateAskDeleteItem;
            deletePosX = x;
            deletePosY = y;
        }
        return;
    }
    if (!right) return;
    // The order decides what a right click cancels when several things are on: windows first, then
    // digging, sowing, moving, casting and deleting, and last the newest item in the farmer's
    // queue. One click undoes one of them.
    if (farmState == farmStateSpellbook) {
        SpellbookTurnOff();
    } else if (farmState == farmStateShop) {
        GamePlay->FarmShop.Hide();
    } else if (player && player->isShowingDigPointer) {
        player->ToggleDigMode();
    } else if (player && player->isShowingPlantPointer) {
        player->ToggleSowing(0);
    } else if (farmState == farmStateMovingObjects) {
        AbortMovedObject();
    } else if (player && player->isShowingSpellPointer) {
        player->SpellModeTurnOff();
    } else if (player && player->isShowingDeletePointer) {
        player->TurnOffDeleteMode();
    } else if (player && player->queue->items.size() > 1) {
        player->queue->DeleteLast();
    }
}

// --- Drawing of the questions and the price text ----------------------------------------

void TFarmplay::DrawAskWhatToMove() {
    DrawQuestionFrame("Move Header");
    if (GameImages->bonusline2) {
        plat::SetRotation(90);
        plat::SetScale(0.25f, 1);
        GameImages->bonusline2->Draw(float(ScreenCentreX), 390);
        // Rotation and scale are shared drawing state and would otherwise tilt and squeeze the
        // pictures that follow.
        plat::SetRotation(0);
        plat::SetScale(1, 1);
    }
    if (askObject1 && askObject2) {
        TMapObjectPtr soil = askObject1->objType == objTypeSoil ? askObject1 : askObject2;
        TMapObjectPtr other = soil == askObject1 ? askObject2 : askObject1;
        auto plot = std::dynamic_pointer_cast<TSoil>(soil);
        // A plot without a plant is shown by the general soil picture, 5 pixels lower than the
        // object pictures.
        if (!plot || !plot->plant) {
            if (MVImagePtr empty = FindImage("objSoil"))
                empty->Draw(float(ScreenCentreX - 65), float(ScreenCentreY + 10));
        } else if (soil->image) {
            soil->image->Draw(float(ScreenCentreX - 65), float(ScreenCentreY + 5));
        }
        if (other->image) other->image->Draw(float(ScreenCentreX + 65), float(ScreenCentreY + 5));
    }
    if (GameImages->msgbox1Selection) {
        if (MouseInBox(400, 360, 490, 430))
            GameImages->msgbox1Selection->Draw(float(ScreenCentreX - 65), float(ScreenCentreY + 10));
        if (MouseInBox(540, 360, 610, 430))
            GameImages->msgbox1Selection->Draw(float(ScreenCentreX + 65), float(ScreenCentreY + 10));
    }
    if (btnCancel) btnCancel->Draw();
}

void TFarmplay::DrawAskDeleteItem() {
    DrawQuestionFrame("Delete Header");
    if (DeleteObject && Font16) {
        DialogTextColor.ApplyNoAlpha();
        const std::string text = Text("Delete Message") + "\r\n'" + DeleteObject->GetObjectName() + "'?";
        DrawBitmapTextBlock(text, float(ScreenCentreX), 370, *Font16, 0, 0, 1, 0, 0);
        // The dialog colour would otherwise tint the buttons drawn next.
        plat::SetColor(255, 255, 255);
    }
    if (btnYes) btnYes->Draw();
    if (btnNo) btnNo->Draw();
}

void TFarmplay::DrawAnimations() {
    if (!buyAnimation || !buyAnimation->Animation || !FontPrice) return;
    const float before = plat::GetAlpha();
    const float p =
        buyAnimation->Animation->CurrentPhase == 1 ? buyAnimation->Animation->GetRatioInv() : 0.0f;
    // The text stays solid for the first half of its rise and then fades: at p = 0.75 the alpha is
    // 0.5. Before the movement phase p counts as 0, so it starts fully visible.
    if (p > 0.5f) plat::SetAlpha(1.0f - (p - 0.5f) * 2.0f);
    DrawBitmapTextLine(buyAnimationText, buyAnimation->GetCurrentX(0), buyAnimation->GetCurrentY(0),
                       *FontPrice, 1);
    plat::SetAlpha(before);
}

// --- The saved section --------------------------------------------------------------------

void TFarmplay::Save(plat::ByteWriter* stream) {
    if (!stream) return;
    stream->WriteInt(farmState);
    stream->WriteInt(ClockTickSoundPlayed);
    stream->WriteFloat(magic->spellPoints);
    stream->WriteInt(shownClockWarning);
    stream->WriteInt(alreadyCheckedIfFinished);
    WriteAnimationState(stream, magic->spellPointsGeneratorCounter.get());
    container->Save(*stream);
    stream->WriteInt(int32_t(rodents.size()));
    for (const auto& rodent : rodents)
        rodent->Save(stream);
    stream->WriteInt(cat ? 1 : 0);
    // Comes after the rodents and receives their list, because the cat's target is restored as an
    // index into it.
    if (cat) cat->Save(stream, rodents);
    stream->WriteInt(sideQuest ? 1 : 0);
    if (sideQuest) sideQuest->Save(stream);
    stream->WriteInt(rodentsFreeModeCounter ? 1 : 0);
    if (rodentsFreeModeCounter) WriteAnimationState(stream, rodentsFreeModeCounter.get());
}

namespace {
// A value other than 0 or 1 means the data is damaged or out of step, so it is refused before the
// bytes after it are taken for a cat or a quest.
int ReadFlag(plat::ByteReader& s, const char* what) {
    const int flag = s.ReadInt();
    if (flag != 0 && flag != 1) throw TCorruptSaveGame(std::string(what) + " has a bad presence flag");
    return flag;
}
} // namespace

// Reads the whole section into local objects and assigns the members after the last read, so a
// section that fails halfway leaves the running farm as it was.
void TFarmplay::Load(plat::ByteReader* stream) {
    if (!stream) return;
    plat::ByteReader& s = *stream;
    try {
        int state = s.ReadInt();
        if (state < 0 || state >= farmStateCount) throw TCorruptSaveGame("bad farm state");
        const int tick = s.ReadInt();
        const float points = s.ReadFloat();
        // The finite test is needed beside the range test: a comparison with NaN is false, so the
        // limit alone would let it through.
        if (!std::isfinite(points) || std::fabs(points) > 10000.0f) throw TCorruptSaveGame("bad spell points");
        const int warning = s.ReadInt();
        const int checked = s.ReadInt();
        auto generator = ReadAnimationState(s);
        auto loadedContainer = std::make_shared<TContainer>();
        loadedContainer->Init();
        // This container does not belong to the farm yet, so LinkFarmer has not reached it; its
        // map is set by hand before its contents are read.
        loadedContainer->map = map.get();
        loadedContainer->Load(s);
        const int count = s.ReadInt();
        // Checked before the loop, so a damaged count cannot make it create a huge number of
        // rodents.
        if (count < 0 || count > MaxSavedRodents) throw TCorruptSaveGame("bad rodent count");
        std::list<std::shared_ptr<TRodent>> loadedRodents;
        for (int i = 0; i < count; ++i) {
            auto rodent = std::make_shared<TRodent>();
            rodent->Load(&s, map.get());
            // The saved order is kept, since the cat's index counts along this list.
            loadedRodents.push_back(rodent);
        }
        std::shared_ptr<TCat> loadedCat;
        if (ReadFlag(s, "cat")) {
            loadedCat = std::make_shared<TCat>();
            loadedCat->Load(&s);
        }
        std::shared_ptr<TSideQuest> loadedQuest;
        if (ReadFlag(s, "side quest")) {
            loadedQuest = std::make_shared<TSideQuest>();
            loadedQuest->Load(&s);
        }
        std::shared_ptr<TAnimation> waves;
        // Without a saved timer this stays null, and ProcessFreeModeRodents starts a new one when
        // it next needs it.
        if (ReadFlag(s, "rodent wave timer")) waves = ReadAnimationState(s);

        // A window or tool mode that cannot be restored comes back as playing.
        switch (state) {
        case farmStateMovingObjects:
        case farmStateShop:
        case farmStateSpellbook:
        case farmStateAskWhatToMove:
        case farmStateDeleteItem:
        case farmStateAskDeleteItem:
            state = farmStatePlaying;
            break;
        default:
            break;
        }
        // From here on the live state changes; the reads that can reject the section are done.
        farmState = state;
        ClockTickSoundPlayed = tick;
        magic->spellPoints = points;
        shownClockWarning = warning;
        alreadyCheckedIfFinished = checked;
        magic->spellPointsGeneratorCounter = generator;
        container = loadedContainer;
        // The container has just been replaced, so links to the old one have to be renewed before
        // anything uses them.
        LinkFarmer(*this);
        rodents = std::move(loadedRodents);
        if (loadedCat) cat = loadedCat;
        // Links into the loaded list: a cat's index outside it chases nothing.
        if (cat && loadedCat) {
            const int index = cat->loadedRodentIndex;
            // With three rodents, 0 to 2 are valid. The live list must already be in place,
            // because the target has to be one of the farm's own rodents.
            if (index >= 0 && index < int(rodents.size()))
                cat->rodentTarget = *std::next(rodents.begin(), index);
        }
        // Attaching waits until container, rodents and cat are in place. The loop walks a copy, so
        // a change to the list on the way does not break it.
        for (const auto& rodent : std::list(rodents))
            rodent->AttachAfterLoad();
        sideQuest = loadedQuest;
        rodentsFreeModeCounter = waves;
    } catch (const plat::StreamError&) {
        // A section that runs out of bytes is reported as the same kind of error as one with bad
        // values, so callers have one case to handle.
        throw TCorruptSaveGame("farm play section ends early");
    }
}
