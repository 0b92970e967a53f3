// ThemeFactory: makes the theme of a number, 1 to 5 (the game screen picks (level mod 5) + 1).
#pragma once

namespace engine {
class Node;
}

class ThemeFactory {
public:
    /// The theme numbered n (autoreleased), or null when n is not 1 to 5.
    static engine::Node* createThemeNumber(int n);
};
