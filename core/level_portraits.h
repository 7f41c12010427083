/*
 * Turns a portrait number into an image by way of tables of member pointers, so the number picks a
 * catalogue member without a switch. Three getters, one for each set of pictures, hold their own
 * table and hand it to one shared lookup that does the range check. The catalogue is a template
 * parameter, so any type with the listed members will do.
 */
#pragma once
// The customer portraits by a level file's portrait number 1-13, taken from
// the image catalogue (GameImages). Any other number has no picture.
#include <array>

namespace portraits_detail {

// N is deduced from the table, so the accepted range follows the table's length.
template <class Image, class Catalogue, size_t N>
Image Pick(const Catalogue& images, const std::array<Image Catalogue::*, N>& fields, int n) {
    // Numbers start at 1 and entries at 0: 1 reads entry 0 and 13 reads entry 12, while 0 and 14
    // give a default-constructed Image.
    if (n < 1 || n > int(N)) return Image{};
    return images.*fields[size_t(n - 1)];
}

} // namespace portraits_detail

template <class Catalogue>
auto GetCharacterImage(const Catalogue& g, int n) {
    using Image = decltype(Catalogue::customer01);
    // The order here is the mapping from number to picture. Every listed member must have the same
    // type as customer01, or the table does not compile.
    static constexpr std::array<Image Catalogue::*, 13> fields = {
        &Catalogue::customer01, &Catalogue::customer02, &Catalogue::customer03, &Catalogue::customer04,
        &Catalogue::customer05, &Catalogue::customer06, &Catalogue::customer07, &Catalogue::customer08,
        &Catalogue::customer09, &Catalogue::customer10, &Catalogue::customer11, &Catalogue::customer12,
        &Catalogue::customer13};
    return portraits_detail::Pick(g, fields, n);
}

template <class Catalogue>
auto GetCharacterImageWithBackground(const Catalogue& g, int n) {
    using Image = decltype(Catalogue::customer01b);
    static constexpr std::array<Image Catalogue::*, 13> fields = {
        &Catalogue::customer01b, &Catalogue::customer02b, &Catalogue::customer03b, &Catalogue::customer04b,
        &Catalogue::customer05b, &Catalogue::customer06b, &Catalogue::customer07b, &Catalogue::customer08b,
        &Catalogue::customer09b, &Catalogue::customer10b, &Catalogue::customer11b, &Catalogue::customer12b,
        &Catalogue::customer13b};
    return portraits_detail::Pick(g, fields, n);
}

template <class Catalogue>
auto GetCharacterHappyImage(const Catalogue& g, int n) {
    using Image = decltype(Catalogue::character1h);
    static constexpr std::array<Image Catalogue::*, 13> fields = {
        &Catalogue::character1h, &Catalogue::character2h,  &Catalogue::character3h,  &Catalogue::character4h,
        &Catalogue::character5h, &Catalogue::character6h,  &Catalogue::character7h,  &Catalogue::character8h,
        &Catalogue::character9h, &Catalogue::character10h, &Catalogue::character11h, &Catalogue::character12h,
        &Catalogue::character13h};
    return portraits_detail::Pick(g, fields, n);
}
