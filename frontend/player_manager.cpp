/*
 * Lets the player choose, create and delete profiles from a list. Manage serves one thing at a
 * time: an open error, yes/no or name dialog takes the whole tick, and the list and buttons get
 * their turn only without one. Choosing a name goes through SwitchCurrentPlayerTo, which renames
 * the current profile object and reloads it. CreatePlayerManager sets up the fonts, positions and
 * callbacks that Manage relies on.
 */
#include "frontend/player_manager.h"

#include "core/dialog_factories.h"
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/profile.h"
#include "core/profile_files.h"
#include "framework/game.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>

namespace {

std::string Text(const char* key) {
    // Without the text table the key itself is returned, so a label still shows something.
    return GameText ? GameText->FindString(key) : std::string(key);
}

// The current profile under a new name, with fresh save data so nothing of
// the previous player's carries over when the new one's file cannot be read.
void SwitchCurrentPlayerTo(const std::string& name) {
    if (Game) Game->ProfileName = name;
    if (!CurrentPlayer) return;
    CurrentPlayer->Name = name;
    SetCurrentSaveData(TSaveData::Create());
    // The file functions must match the new name before Load below. A name that fails the check
    // gets none, so neither of these functions can build a path from it.
    if (IsValidProfileName(name)) {
        CurrentPlayer->SaveFunction = SaveGameFiles;
        CurrentPlayer->LoadFunction = LoadGameFiles;
    } else {
        CurrentPlayer->SaveFunction = nullptr;
        CurrentPlayer->LoadFunction = nullptr;
    }
    CurrentPlayer->Load();
    if (Game) Game->IniUpdate(1);
}

} // namespace

// The three unnamed numbers are ignored. The limit goes both to the manager, which refuses
// "Create", and to the list box.
ZWPlayerManagerPtr ZWPlayerManager::Create(const std::string& caption, TGameImagePtr picture, int, int, int,
                                           int limit, const std::string& text) {
    auto m = std::make_shared<ZWPlayerManager>();
    m->Init(caption, std::move(picture));
    m->ListBox = TListBox::Create(10, 5, 0, 1, 500);
    m->MenuCreate(m->ButtonGap, text);
    m->Limit = limit;
    m->ListBox->Limit = limit;
    m->FillList();
    m->X = m->Y = 0;
    return m;
}

// Builds a new menu on each call, so it can be called again after the offsets change. Offsets of
// 0, 0 leave the row where MakeRow put it.
void ZWPlayerManager::MenuCreate(float gap, const std::string&) {
    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    for (const char* name : {"OK", "Create", "Delete", "Cancel"})
        Menu->AddQuick(name, name);
    Menu->MakeRow(gap);
    Menu->FindButton("OK")->OKButton = 1;
    if (MenuOffsetX != 0 || MenuOffsetY != 0) {
        Menu->SetX(MenuOffsetX);
        Menu->SetY(MenuOffsetY);
    }
}

void ZWPlayerManager::FillList() {
    ListBox->Clear();
    if (auto names = ListProfiles())
        for (const auto& n : *names)
            ListBox->Add(n);
    ListBox->ClearIndex();
    if (CurrentPlayer) {
        const auto& s = ListBox->Strings;
        const auto it = std::find(s.begin(), s.end(), CurrentPlayer->Name);
        // With "Ann" and "Bob" listed and Bob current, the index is 1. A current player missing
        // from the list gives -1, which OKClick refuses.
        ListBox->SetIndex(it == s.end() ? -1 : int(it - s.begin()));
    }
}

int ZWPlayerManager::OKClick() {
    if (ListBox->Index < 0) return 0;
    SwitchCurrentPlayerTo(ListBox->Value());
    Close(1);
    return 1;
}

// Keeps the current player if still listed. Otherwise the first name takes over, or an empty name
// when the list is empty, so a deleted profile does not stay current.
int ZWPlayerManager::CancelClick() {
    if (CurrentPlayer) {
        const auto& s = ListBox->Strings;
        if (std::find(s.begin(), s.end(), CurrentPlayer->Name) == s.end())
            SwitchCurrentPlayerTo(s.empty() ? std::string() : s.front());
    }
    Close(1);
    return 1;
}

int ZWPlayerManager::Manage() {
    if (DialogOK) {
        // A dialog lives on while it answers 0 and is active; an answer or a closed dialog drops
        // it. The buttons are then managed once without sound before normal input resumes.
        if (DialogOK->Manage() == 0 && DialogOK->Active()) return 0;
        DialogOK->Kill();
        DialogOK.reset();
        Menu->ManageNoSound(X, Y);
        return 0;
    }
    if (DialogYesNo) {
        const int answer = DialogYesNo->Manage();
        if (answer == 0 && DialogYesNo->Active()) return 0;
        DialogYesNo->Kill();
        DialogYesNo.reset();
        Menu->ManageNoSound(X, Y);
        if (answer == 1 && Game) {
            const std::string name = ListBox->Value();
            if (auto path = ProfileFilePath(Game->ProfilePath, name, TProfileFile::Profile))
                plat::DeleteFile(*path);
            // The callback set in CreatePlayerManager reads the selected name from the list, so it
            // must run before ClearIndex and FillList change the selection.
            if (CustomDeleteFunction) CustomDeleteFunction(*this);
            ListBox->ClearIndex();
            FillList();
        }
        return 0;
    }
    if (EnterName) {
        const int answer = EnterName->Manage();
        if (answer == 0 && EnterName->Active()) return 0;
        if (answer == 1) {
            std::string name = EnterName->TextInput.Text;
            // Only plain a to z are raised, by the ASCII distance of 32: 'a' is 97 and 'A' is 65.
            // Other first characters stay as typed.
            if (UpperFirstChar && !name.empty() && name[0] >= 'a' && name[0] <= 'z')
                name[0] = char(name[0] - 32);
            if (CreateProfileFunc) CreateProfileFunc(name);
            FillList();
        }
        EnterName->Kill();
        EnterName.reset();
        Menu->ManageNoSound(X, Y);
        return 0;
    }
    if (!ManageCore()) return 0;
    ListBox->Manage(X, Y);
    if (ListBox->DoubleClicked) {
        // A double click presses no button, so the click sound is played by hand.
        ClickSound();
        return OKClick();
    }
    Menu->Manage(X, Y);
    if (Menu->Clicked("OK")) return OKClick();
    if (plat::KeyHit(plat::vk::Escape) > 0) {
        ClickSound();
        CancelClick();
        return -1;
    }
    if (Menu->Clicked("Cancel")) {
        CancelClick();
        return -1;
    }
    if (Menu->Clicked("Create")) {
        // A Limit of 0 means no limit. With 7, the request is refused once seven names are listed.
        if (Limit > 0 && int(ListBox->Strings.size()) >= Limit) {
            if (ErrorDialogFunc) DialogOK = ErrorDialogFunc(MessageCannotCreate);
            return 0;
        }
        if (EnterNamePromptFunc) {
            EnterName = EnterNamePromptFunc(1);
            EnterName->TextInput.BannedChars = kBannedNameChars;
            EnterName->TextInput.AllowExtendedChars = 1;
            EnterName->Start();
        }
        return 0;
    }
    // The profile is removed in a later tick, by the DialogYesNo branch above.
    if (Menu->Clicked("Delete")) DeleteProfileCheck();
    return 0;
}

int ZWPlayerManager::Draw() {
    if (!TPlayerManager::Draw()) return 0;
    // The list is drawn before the front frame, which then covers its edges.
    ListBox->Draw(X, Y);
    if (FrontFrame && FrontFrame->image)
        plat::DrawImage(*FrontFrame->image, float(ScreenWidth) / 2 + X, float(ScreenHeight) / 2 + Y);
    if (Header && Header->image) plat::DrawImage(*Header->image, HeaderX + X, HeaderY + Y);
    float y = CaptionY + Y;
    for (const auto& line : CaptionLines()) {
        CaptionFont.DrawCentred(line, float(ScreenWidth) / 2 + X, y);
        y += float(CaptionFont.Height());
    }
    Menu->Draw(X, Y);
    DrawSubDialogs();
    return 1;
}

ZWPlayerManagerPtr CreatePlayerManager() {
    auto background = TGameImage::Load(Game->ImagePath + "backgroundpopup.png", -1, 1);
    auto m = ZWPlayerManager::Create(Text("Choose Player"), background, 0, 0, 0, 7, "");
    m->MenuOffsetX = 297;
    m->MenuOffsetY = 510;
    // Create built the menu while the offsets were still 0, so it is built again here.
    m->MenuCreate(m->ButtonGap, "");
    if (GameImages && GameImages->banner) {
        // Header uses the banner's image directly, so the image has to be loaded before it is
        // copied.
        if (!GameImages->banner->Loaded() && ImageDB) ImageDB->Load(*GameImages->banner);
        m->Header = GameImages->banner->image;
    }
    m->HeaderX = 512;
    m->HeaderY = 200;
    m->MessageCannotCreate = Text("Player No More");
    m->MessageCannotDelete = Text("Player One Player");
    m->MessageConfirmDelete = Text("Player Delete Player");
    m->CustomDeleteFunction = [](ZWPlayerManager& manager) {
        DeleteGameSaves(manager.ListBox->Value());
        return 1;
    };
    m->DialogShadow = TShadow::Create(2, 2, 0.5f);
    m->CaptionFont.bitmapFont = Font25b;
    m->CaptionFont.color = TColor::Create(255, 255, 255);
    m->CaptionFont.shadow = TShadow::Create(2, 2, 0.8f);
    TDialogFont listFont;
    listFont.imageFont = ImageFont20;
    listFont.shadow = TShadow::Create(1, 1, 0.5f);
    m->ListBox->SetupFont(listFont);
    m->ListBox->SetupBox(TColor::Create(141, 104, 67, 0.6f), TColor::Create(0, 135, 255, 1));
    m->ErrorDialogFunc = ErrorDialogCreate;
    m->DialogYesNoFunc = YesNoDialogCreate;
    m->EnterNamePromptFunc = EnterNameDialogCreate;
    m->CreateProfileFunc = PlayerSelect;
    m->Start();
    m->CaptionY = 174;
    m->ListBox->Y = 250;
    m->ListBox->LineYOffset = 3;
    if (Game) Game->FixedRateLogic.Init();
    return m;
}
