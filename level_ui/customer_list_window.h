#pragma once
// The list of every waiting customer. A small form until it is built.
class TCustomerListWindow {
public:
    void Init() {}
    void Show();
    void Hide();
    void Logic() {}
    void Draw() {}
    int Active = 0;
};
