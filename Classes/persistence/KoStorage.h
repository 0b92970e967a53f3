// KoStorage: the game's one door to the persistent store. Typed calls in the game's argument
// order (setters: value, key[, prefix]; getters: key[, prefix or default]), keys composed as
// prefix + key, and dates kept as 32-bit seconds since 2012-01-01 00:00:00 UTC.
#pragma once

#include <string>

class KoStorage {
public:
    /// The shared instance, created on first call.
    static KoStorage* sharedManager();

    /// Nothing to prepare; true.
    bool init();
    /// Makes every value written so far durable.
    void save();

    void setBoolForKey(bool value, const std::string& key);
    bool getBoolForKey(const std::string& key);
    bool getBoolForKey(const std::string& key, bool defaultValue);

    /// Stores a 32-bit integer; wider values passed in are cut to their low 32 bits.
    void setIntForKey(int value, const std::string& key);
    int getIntForKey(const std::string& key);
    int getIntForKey(const std::string& key, int defaultValue);
    /// Stores under the key prefix + key.
    void setIntForKey(int value, const std::string& key, const std::string& prefix);
    int getIntForKey(const std::string& key, const std::string& prefix);

    void setFloatForKey(float value, const std::string& key);
    float getFloatForKey(const std::string& key);
    float getFloatForKey(const std::string& key, float defaultValue);

    void setStringForKey(const std::string& value, const std::string& key);
    std::string getStringForKey(const std::string& key);
    std::string getStringForKeyWithDefaultString(const std::string& key,
                                                 const std::string& defaultValue);
    void setStringForKeyWithPrefix(const std::string& value, const std::string& key,
                                   const std::string& prefix);
    std::string getStringForKeyWithPrefix(const std::string& key, const std::string& prefix);

    /// Stores seconds since the Unix epoch as a 32-bit count from 2012-01-01 (wrapping).
    void setDateForKey(long date, const std::string& key);
    /// The date rebuilt from its 32-bit form; an absent key reads as 2012-01-01 (1325376000).
    long getDateForKey(const std::string& key);

    /// The 32-bit stored form of a date and back, both modulo 2^32.
    static int dateToStored(long date);
    static long storedToDate(int stored);

    static constexpr long kDateEpoch = 1325376000;  // 2012-01-01 00:00:00 UTC
};
