#include "core/customer.h"

THarvestParticleHook CreateHarvestedParticleHook;

int TCustomer::DecreaseContainer(int contentType, float x, float y) {
    for (const auto& line : ProductList) {
        if (line->ContentType != contentType || !line->IsOpen()) continue;
        if (CreateHarvestedParticleHook) {
            std::shared_ptr<TCustomer> self = weak_from_this().lock();
            CreateHarvestedParticleHook(x - 50, y + 60, line->X, line->Y, self, line);
        }
        line->DeleteCount += 1;
        return 1;
    }
    return 0;
}

bool TCustomer::HasOpenLine() const {
    for (const auto& line : ProductList) {
        if (line->IsOpen()) return true;
    }
    return false;
}
