#pragma once
// The framework's player manager: a dialog listing the player profiles, with
// the messages and sub-dialogs a game plugs in. The game derives the manager
// it shows and supplies the listing, choosing and creating.
#include "framework/dialog.h"

#include <functional>
#include <memory>
#include <string>

class TPlayerManager : public TDialog {
public:
    using ErrorDialogFactory = std::function<TDialogOKPtr(const std::string& text)>;
    using YesNoDialogFactory = std::function<TDialogYesNoPtr(const std::string& text)>;
    using NamePromptFactory = std::function<TDialogTextInputPtr(int withCancel)>;
    using CreateProfileHook = std::function<void(const std::string& name)>;

    // Opens the dialog and fills the list.
    void Start() override;
    // Nothing selected: nothing; the only profile: the "cannot delete"
    // message; otherwise the delete confirmation.
    void DeleteProfileCheck();
    // The picture, caption, list and buttons, then any open sub-dialog; 0
    // when the manager is not open.
    int Draw() override;
    virtual void FillList() {}
    // Plays the menu's click sound.
    void ClickSound() const;

    TListBoxPtr ListBox;
    int Limit = 0;
    float ButtonGap = 10;
    ErrorDialogFactory ErrorDialogFunc;
    YesNoDialogFactory DialogYesNoFunc;
    NamePromptFactory EnterNamePromptFunc;
    CreateProfileHook CreateProfileFunc;
    TDialogOKPtr DialogOK;
    TDialogYesNoPtr DialogYesNo;
    TDialogTextInputPtr EnterName;
    std::string MessageCannotCreate, MessageCannotDelete, MessageConfirmDelete;
    TGameImagePtr Header;
    float HeaderX = 0, HeaderY = 0;
    TGameImagePtr FrontFrame;
    int UpperFirstChar = 1;

protected:
    void DrawSubDialogs();
};
