/*
 * Turns a run-time number into a template instance, whose number must be fixed at compile time,
 * hence one case per theme.
 */
#include "presentation/ThemeFactory.h"

#include "presentation/Theme.h"

engine::Node* ThemeFactory::createThemeNumber(int n) {
    switch (n) {
        case 1:
            return Theme01::node();
        case 2:
            return Theme02::node();
        case 3:
            return Theme03::node();
        case 4:
            return Theme04::node();
        case 5:
            return Theme05::node();
        default:
            return nullptr;
    }
}
