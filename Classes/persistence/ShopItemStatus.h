// ShopItemStatus: the stored on/off state of the 13 shop items, one bool per item under
// "SHItem%02dStatus". Items 1 to 8 last one Race game, 9 to 13 are permanent; the shop turns
// them on, the Race game applies them and turns the one-game items off at its end.
#pragma once

class ShopItemStatus {
public:
    /// True when item `item` (1 to 13) is held; false for any other number.
    static bool isOn(int item);
    /// Stores whether item `item` (1 to 13) is held; other numbers are logged and ignored.
    static void set(int item, bool on);
    /// How many of the items 1 to 13 are held.
    static int countOn();

    static constexpr int kCount = 13;
    static constexpr int kLastOneGameItem = 8;
};
