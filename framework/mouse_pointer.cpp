#include "framework/mouse_pointer.h"

#include "platform/input.h"

void TMousePointer::UpdateCoords() {
    x = plat::MouseX();
    y = plat::MouseY();
    b1 = plat::MouseDown(1);
    b2 = plat::MouseDown(2);
    b3 = plat::MouseDown(3);
}

void TMousePointer::ClearMouseHit() {
    UpdateCoords();
    h1 = h2 = h3 = 0;
}

void TMousePointer::Manage() {
    UpdateCoords();
    h1 = plat::MouseHit(1);
    h2 = plat::MouseHit(2);
    h3 = plat::MouseHit(3);
    if (ParticleFunc) ParticleFunc(*this);
}

void TMousePointer::Draw() {
    if (ParticleDrawFunc) ParticleDrawFunc(*this);
    if (!visible) return;
    if (image) {
        plat::DrawImage(*image, float(x) + image->HandleX(), float(y) + image->HandleY());
    } else {
        // No picture: a plain arrow, so the pointer is never invisible.
        plat::DrawLine(float(x), float(y), float(x), float(y + 16));
        plat::DrawLine(float(x), float(y), float(x + 11), float(y + 11));
        plat::DrawLine(float(x), float(y + 16), float(x + 11), float(y + 11));
    }
}
