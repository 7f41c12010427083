#pragma once
// The common base of the machines that turn goods into products: the
// recipe's supplies, the production timer, the magic powder that runs it and
// the plank the product waits on.
#include "farm/map_object.h"

#include <array>
#include <vector>

class TItem;

class TMaker : public TMapObject {
public:
    static constexpr int makerStateIdle = 0;
    static constexpr int makerStateProducing = 1;
    static constexpr int makerStateWaitingForMagicPowder = 3;
    static constexpr float makerTimeVariance = 0.2f;
    static constexpr float powderTimeVariance = 0.2f;
    static constexpr float powderAmountVariance = 0.25f;
    static constexpr int pieMakerTime = 29000;
    static constexpr int iceCreamMakerTime = 25000;
    static constexpr int sweaterMakerTime = 19000;
    static constexpr int caldronTime = 5000;
    static constexpr int PowderAmountSweater = 6;
    static constexpr int PowderAmountIceCream = 6;
    static constexpr int PowderAmountPie = 4;
    static constexpr int PowderAmountCaldron = 5;
    static constexpr int pieReq = 1;
    static constexpr int iceCreamMilkReq = 1;
    static constexpr int iceCreamStrawberryReq = 1;
    static constexpr int sweaterWoolReq = 1;
    static constexpr int sweaterFlowerReq = 1;

    // One ingredient of the recipe: its product code, the container query
    // that finds it and the machine's supply of it.
    struct Ingredient {
        int product;
        int query;
        int* supply;
    };

    void Draw() override;
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    int StartAction(int kind) override;
    void ReceivedObject(int content) override;
    int IsMouseAboveFinishedSupply() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;

    // The stock spell: every missing ingredient becomes present.
    virtual void FillUpStock(int flag);
    virtual void SaveMaker(plat::ByteWriter& stream);
    // Throws TCorruptSaveGame for a record that ends early, a state other
    // than 0, 1 or 3, a product count outside 0-1, a flag other than 0 or 1
    // or a float not finite within +-10000.
    virtual void LoadMaker(plat::ByteReader& stream);
    // Runs the powder while producing; true while it has run out.
    virtual bool ProcessPowder();
    virtual int GetProduceTime();
    virtual int GetPowderAmount();
    virtual int GetPowderTime();
    virtual int PowderEmpty() const;
    virtual int CheckForMagicPowder() const;
    virtual int CheckIfReceivingPowder();
    // One tick of the state the machine is in.
    void LogicOfState();
    virtual void LogicWaitingForMagicPowder();
    virtual void LogicIdle();
    virtual void LogicProducing();
    virtual void FillOneSupply(int product);

    // The recipe, none for the base.
    virtual std::vector<Ingredient> Recipe() { return {}; }
    // The product, its flying picture and where it starts.
    virtual int Product() const { return 0; }
    virtual MVImagePtr ProductPicture() const { return nullptr; }
    virtual TVector ProductFlightStart() const { return {sx, sy}; }
    // The working animation, advanced and drawn while producing.
    virtual MVAnimationPtr WorkingAnimation() const { return nullptr; }
    // "objSweaterWorking" or "objMachineWorking".
    virtual const char* WorkingSound() const { return "objMachineWorking"; }
    // Whether the working animation shows now.
    bool ShowsWorking() const { return makerState == makerStateProducing && !PowderEmpty(); }
    // The supply sign at (sx, sy): nothing while working or with nothing missing.
    bool SignShows();

    int makerState = makerStateIdle;
    std::shared_ptr<TAnimation> productionCounter;
    float finishedSupplyX = 0, finishedSupplyY = 0;
    std::shared_ptr<TAnimation> powderCounter = std::make_shared<TAnimation>();
    std::shared_ptr<TItem> associatedPowderItem;
    int playedShutdownSound = 0;
    int FSX = 0, FSY = 0, FSW = 0, FSH = 0;

private:
    // The bag and the flight of the powder on its way: the item itself is
    // cleared when it lands.
    std::weak_ptr<TMapObject> powderSource_;
    std::shared_ptr<TEffect> powderFlight_;
};
