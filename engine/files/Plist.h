// Plist: Apple XML property lists (sprite sheets, particle systems) read into a small value
// tree. Reading is strict: a file that is not a well-formed plist gives one log line and a
// None value, so callers only ever look things up in a tree, never in broken input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Boolean, Data };

    /// Reads a plist from memory; `name` is used in the log line when it is malformed.
    static PlistValue parse(const uint8_t* data, size_t size, const std::string& name);
    /// Reads the plist resource `name` (see FileUtils); None when missing or malformed.
    static PlistValue load(const std::string& name);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    /// The value under `key` in a dict (the last one, if repeated); None when absent.
    const PlistValue& operator[](std::string_view key) const;
    /// True when a dict holds `key`.
    bool has(std::string_view key) const { return !(*this)[key].isNone(); }
    /// Number of entries of a dict or an array; 0 for anything else.
    size_t size() const { return items_.size(); }
    /// Entry `i` of an array or dict (in file order); None when out of range.
    const PlistValue& at(size_t i) const;
    /// Key of dict entry `i`; empty when out of range.
    const std::string& keyAt(size_t i) const;

    /// The text of a string (a date reads as its text); empty for anything else.
    const std::string& asString() const;
    /// A real, integer, boolean or numeric string as a double; `fallback` for anything else.
    double asReal(double fallback = 0.0) const;
    /// asReal as a float.
    float asFloat(float fallback = 0.0f) const { return static_cast<float>(asReal(fallback)); }
    /// An integer, a real (truncated), a boolean or a numeric string; `fallback` otherwise.
    int64_t asInteger(int64_t fallback = 0) const;
    /// true/false, a number (non-zero is true) or the strings "true"/"false"; `fallback` otherwise.
    bool asBool(bool fallback = false) const;
    /// The decoded bytes of a <data> value; empty for anything else.
    const std::vector<uint8_t>& asData() const { return data_; }

private:
    friend class PlistReader;

    Type type_ = Type::None;
    bool boolean_ = false;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;
    std::vector<uint8_t> data_;
    std::vector<std::string> keys_;  // dict keys, parallel to items_
    std::vector<PlistValue> items_;  // array elements or dict values
};

/// Decodes base64 text (white space skipped); false on any other character or bad padding.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out);

}  // namespace engine
