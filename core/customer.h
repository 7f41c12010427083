#pragma once
// A waiting customer and the lines of its order. The customer's motion in the
// HUD (drop-in, slide, stamp) joins these fields with the farm's HUD code.
#include <functional>
#include <memory>
#include <vector>

class TCustomerProduct {
public:
    int ContentType = 0; // product code
    int Count = 0;       // units still owed
    int DeleteCount = 0; // units already flying to this line
    float X = 0, Y = 0;  // screen position of the line's icon, set by the HUD

    bool IsOpen() const { return Count - DeleteCount > 0; }
};

class TCustomer : public std::enable_shared_from_this<TCustomer> {
public:
    static constexpr int customerStateStart = 1;
    static constexpr int customerStateNormal = 2;
    static constexpr int customerStateFinished = 3;
    static constexpr int customerStateAppearFromStack = 4;

    float X = 0, Y = 0;
    float DrawX = 0, DrawY = 0;
    float GotoX = -1, GotoY = -1;
    float FaceX = -1, FaceY = -1;
    int State = customerStateStart;
    int Position = 0; // HUD slot 1-3; others are not drawn
    int CharacterImage = 0;
    std::vector<std::shared_ptr<TCustomerProduct>> ProductList;

    // The first open line of that product takes one unit on its way: 1 when
    // taken, 0 when no line wants it. (x, y) is where the product arrived.
    int DecreaseContainer(int contentType, float x, float y);

    bool HasOpenLine() const;
};

// The HUD's harvest particle from (x0, y0) to the line's icon at (x1, y1),
// which lowers the line when it lands (TGameGUI.CreateHarvestedParticle).
// Unset, nothing flies and the line keeps its unit on the way.
using THarvestParticleHook =
    std::function<void(float x0, float y0, float x1, float y1, const std::shared_ptr<TCustomer>& customer,
                       const std::shared_ptr<TCustomerProduct>& line)>;
extern THarvestParticleHook CreateHarvestedParticleHook;
