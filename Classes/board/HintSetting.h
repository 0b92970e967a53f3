// HintSetting: whether the player wants the hint sign shown on the boards. The one place the
// boards read the setting: the player profile's "isHintOn" field.
#pragma once

class HintSetting {
public:
    /// True when hint signs are to be shown.
    static bool isHintOn();
};
