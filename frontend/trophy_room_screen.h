#pragma once
// The trophy room: the current player's sixteen trophies on a shelf. Those
// won since the last visit are revealed one after another with a fade, a
// swell and a flash, then the room applauds and throws sparks. Hovering a
// trophy or the diploma shows its text. The room opens the high-score window
// and the comic-strip chooser, takes screenshots, and goes back to whoever
// opened it (ReturnScreen).
#include "core/image_db.h"
#include "farm/map_object.h" // TVector
#include "framework/animation.h"
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/particle_list.h"
#include "framework/screen.h"

#include <memory>
#include <vector>

class TTrophyRoomScreen;

// One place on the shelf.
class TTrophyRoomScreenObject {
public:
    // State comes from the player's trophy flags; a trophy won and not yet
    // revealed marks the room as having reveals to run.
    static std::shared_ptr<TTrophyRoomScreenObject> Create(TTrophyRoomScreen& room, double x, double y,
                                                           int number, MVImagePtr normal, MVImagePtr disabled,
                                                           int offset);
    void Logic(TTrophyRoomScreen& room);
    void Draw() const;
    // Half the size of the won picture, loading it when needed; false without one.
    bool HalfSize(int& hw, int& hh) const;

    TVector Location; // centre of the picture
    MVImagePtr ImageNormal, ImageDisabled;
    int TrophyNumber = 0;
    int State = 0; // 0 not won, 1 won and not yet revealed, 2 revealed
    std::shared_ptr<TAnimation> FadeInAnimation;
    int MessageOffsetX = 0;
};
using TTrophyRoomScreenObjectPtr = std::shared_ptr<TTrophyRoomScreenObject>;

class TTrophyRoomScreen : public TScreen {
public:
    static constexpr int TROPHY_PARTICLE_LENGTH = 3000;
    static constexpr int TROPHY_TOOLTIP_WAIT = 300;
    static constexpr int TrophyRoomReturnTitle = 1;
    static constexpr int TrophyRoomReturnGame = 2;
    static constexpr int TrophyRoomReturnNextScreen = 3;
    static constexpr int DiplomaTrophy = 100;

    void Load() override;
    void Start() override;
    void Logic() override;
    void Draw() override;
    int SetEscDestination() override;

    void FillTrophyLocations();
    void DrawToolTip();
    void DrawParticles();
    void DrawBackground();
    void DrawMenu();
    void DrawTrophies();
    void LogicToolTip();
    void LogicParticles();
    void LogicMenu();
    void LogicTrophies();
    // Leaves once per visit: a second click during the fade would skip a
    // campaign screen or start another song.
    void GoBack();
    void TrophyParticlesMake(int x, int y, const TGameImagePtr& image, int count);
    TParticlePtr TrophyParticleMake(int x, int y, const TGameImagePtr& image);
    // The shelf object of a trophy, nullptr for none.
    TTrophyRoomScreenObject* FindTrophy(int number) const;

    // Set by whoever opens the room; 0 acts as TrophyRoomReturnTitle.
    int ReturnScreen = 0;
    TMenuPtr Menu;
    std::vector<TTrophyRoomScreenObjectPtr> TrophyLocations;
    int ShowNextTrophy = 0;
    int PlayRevealSound = 0;
    int WereAnyInRevealState = 0;
    int AreAnyInRevealState = 0;
    std::shared_ptr<TDialog> OKInput;
    int takeTheScreenshot = 0;
    std::shared_ptr<TAnimation> ScreenshotAnimation;
    int MouseOverTrophy = -1;
    int LastMouseOverTrophy = -1;
    std::shared_ptr<TAnimation> ToolTipAnimation;
    int ShowTrophyParticles = 0;
    std::shared_ptr<TAnimation> TrophyParticlesAnimation;
    TParticleListPtr TrophyParticles;
    int64_t LastTrophyParticle = 0;
    int HasLeft = 0;

private:
    // Escape belongs to an open window or dialog, not to the room.
    void UpdateEscapeOwner();
};

extern TTrophyRoomScreen* TrophyRoomScreen;
