/*
 * Forwards each typed call to the engine's shared UserDefaults, swapping the game's value-then-key
 * order for the engine's key-then-value order. The object holds no state of its own, so a value
 * written here is read back from the store itself. Setters do not flush; callers finish a group of
 * writes with save(). Dates go through the integer calls after conversion to their 32-bit form.
 */
#include "persistence/KoStorage.h"

#include <cstdint>

#include "engine/storage/UserDefaults.h"

namespace {
engine::UserDefaults& store() {
    return engine::UserDefaults::shared();
}
}  // namespace

KoStorage* KoStorage::sharedManager() {
    // The lambda runs once, as the initialiser of a function-local static, so init() has finished
    // before a caller receives the pointer.
    static KoStorage* instance = [] {
        static KoStorage created;
        created.init();
        return &created;
    }();
    return instance;
}

bool KoStorage::init() {
    return true;
}

void KoStorage::save() {
    store().flush();
}

void KoStorage::setBoolForKey(bool value, const std::string& key) {
    store().setBool(key, value);
}
bool KoStorage::getBoolForKey(const std::string& key) {
    return store().getBool(key, false);
}
bool KoStorage::getBoolForKey(const std::string& key, bool defaultValue) {
    return store().getBool(key, defaultValue);
}

void KoStorage::setIntForKey(int value, const std::string& key) {
    store().setInt(key, value);
}
int KoStorage::getIntForKey(const std::string& key) {
    return store().getInt(key, 0);
}
int KoStorage::getIntForKey(const std::string& key, int defaultValue) {
    return store().getInt(key, defaultValue);
}
void KoStorage::setIntForKey(int value, const std::string& key, const std::string& prefix) {
    // Prefix and key are joined with no separator, so "a" + "bc" and "ab" + "c" name the same
    // entry.
    store().setInt(prefix + key, value);
}
int KoStorage::getIntForKey(const std::string& key, const std::string& prefix) {
    return store().getInt(prefix + key, 0);
}

void KoStorage::setFloatForKey(float value, const std::string& key) {
    store().setFloat(key, value);
}
float KoStorage::getFloatForKey(const std::string& key) {
    return store().getFloat(key, 0.0f);
}
float KoStorage::getFloatForKey(const std::string& key, float defaultValue) {
    return store().getFloat(key, defaultValue);
}

void KoStorage::setStringForKey(const std::string& value, const std::string& key) {
    store().setString(key, value);
}
std::string KoStorage::getStringForKey(const std::string& key) {
    return store().getString(key, std::string());
}
std::string KoStorage::getStringForKeyWithDefaultString(const std::string& key,
                                                        const std::string& defaultValue) {
    return store().getString(key, defaultValue);
}
void KoStorage::setStringForKeyWithPrefix(const std::string& value, const std::string& key,
                                          const std::string& prefix) {
    store().setString(prefix + key, value);
}
std::string KoStorage::getStringForKeyWithPrefix(const std::string& key,
                                                 const std::string& prefix) {
    return store().getString(prefix + key, std::string());
}

// Unsigned arithmetic: the subtraction and the addition wrap modulo 2^32 without overflow.
int KoStorage::dateToStored(long date) {
    // Date 1325376060 is stored as 60, and date 0 as -1325376000.
    return static_cast<int>(static_cast<uint32_t>(date) - static_cast<uint32_t>(kDateEpoch));
}

long KoStorage::storedToDate(int stored) {
    // The sum is narrowed to a signed 32-bit value before it is widened, so dates within that
    // range come back exactly: -1325376000 returns as 0. The date 2147483648 wraps to -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(stored) + static_cast<uint32_t>(kDateEpoch));
}

void KoStorage::setDateForKey(long date, const std::string& key) {
    setIntForKey(dateToStored(date), key);
}

long KoStorage::getDateForKey(const std::string& key) {
    // An absent key reads as 0, so it cannot be told apart from a stored date equal to kDateEpoch.
    return storedToDate(getIntForKey(key));
}
