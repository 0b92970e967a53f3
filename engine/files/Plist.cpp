// Plist reading over pugixml: the XML is parsed first, then walked into PlistValue with a
// nesting limit, so neither a deep nor a broken file can take more than one log line.
#include "engine/files/Plist.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace {

// The root value has depth 0, so depth 64 is still read and 65 is refused. The limit bounds the
// recursion between read() and readDict(), and with it the stack.
constexpr int kMaxDepth = 64;

// One shared empty value lets lookups return a reference even when nothing is found, so chained
// lookups on missing keys need no checks in between. It must stay unchanged.
const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

// The result is a view into the caller's characters and is valid only as long as they are; text of
// nothing but white space gives an empty view.
std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool parseInteger(std::string_view text, int64_t& out) {
    text = trimmed(text);
    // from_chars() accepts a leading minus but not a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "12px" fails, and so does a number too large for 64 bits.
    return error == std::errc() && end == text.data() + text.size();
}

bool parseReal(std::string_view text, double& out) {
    std::string copy(trimmed(text));  // strtod needs a terminated string
    if (copy.empty()) return false;
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    // isfinite() refuses "inf", "nan" and overflowing numbers such as "1e999", which strtod()
    // itself accepts. `out` has been written by then even on failure, so callers use it only after
    // true.
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    // On a false return `out` may hold the bytes decoded before the fault.
    out.clear();
    uint32_t bits = 0;
    int held = 0;     // bits waiting in `bits`
    int padding = 0;  // '=' seen; only more '=' and white space may follow
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            if (++padding > 2) return false;
            continue;
        }
        int digit = base64Digit(c);
        if (digit < 0 || padding > 0) return false;
        // Six new bits enter at the bottom. Digits 19 and 22 give 19 * 64 + 22 = 1238 with 12 bits
        // held; the top 8 are 1238 >> 4 = 77, and 4 bits wait for the next digit. Older bits above
        // the held ones are cut off by the cast to a byte.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<uint8_t>(bits >> held));
        }
    }
    // A complete group leaves 0 bits; 2 or 4 leftover bits are the zero fill of a short group.
    return held == 0 || held == 2 || held == 4;
}

// Walks a parsed XML tree into PlistValue; the first fault stops the walk with its reason.
class PlistReader {
public:
    /// Fills `out` from the element `node`; false with `fault` set when it is not a plist value.
    bool read(const pugi::xml_node& node, int depth, PlistValue& out) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        std::string_view tag = node.name();
        // pugixml returns an empty string, not null, for an element without text: <string/> is a
        // valid empty string while <integer/> fails. The characters belong to the document, which
        // parse() keeps alive during the walk.
        const char* text = node.text().get();
        if (tag == "dict") return readDict(node, depth, out);
        if (tag == "array") {
            out.type_ = PlistValue::Type::Array;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                // Comments and loose text between elements are skipped here, as in readDict().
                if (child.type() != pugi::node_element) continue;
                out.items_.emplace_back();
                // The child is filled in place. The reference stays valid because the recursion
                // adds only to the child's own lists, not to this one.
                if (!read(child, depth + 1, out.items_.back())) return false;
            }
            return true;
        }
        if (tag == "string" || tag == "date") {
            out.type_ = PlistValue::Type::String;
            out.text_ = text;
            return true;
        }
        if (tag == "integer") {
            out.type_ = PlistValue::Type::Integer;
            // The type is already set when the number turns out bad; parse() throws the
            // half-filled tree away.
            return parseInteger(text, out.integer_) || fail("bad <integer>");
        }
        if (tag == "real") {
            out.type_ = PlistValue::Type::Real;
            return parseReal(text, out.real_) || fail("bad <real>");
        }
        if (tag == "true" || tag == "false") {
            out.type_ = PlistValue::Type::Boolean;
            out.boolean_ = tag == "true";
            return true;
        }
        if (tag == "data") {
            out.type_ = PlistValue::Type::Data;
            return decodeBase64(text, out.data_) || fail("bad <data>");
        }
        return fail("unknown element");
    }

    // Points to a string literal. Callers return as soon as read() fails, so the first reason is
    // not overwritten.
    const char* fault = "";

private:
    bool readDict(const pugi::xml_node& node, int depth, PlistValue& out) {
        out.type_ = PlistValue::Type::Dict;
        const char* key = nullptr;  // a <key> waiting for its value
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (!key) {
                if (std::strcmp(child.name(), "key") != 0) return fail("dict value without a key");
                // An empty <key/> gives "" rather than null, so it still counts as a key. A second
                // <key> in the value's place goes to read() and fails there as an unknown element.
                key = child.text().get();
                continue;
            }
            // Both lists grow together, so keys_[i] names items_[i]; operator[] depends on this.
            out.keys_.emplace_back(key);
            out.items_.emplace_back();
            key = nullptr;
            if (!read(child, depth + 1, out.items_.back())) return false;
        }
        // Catches a key left over at the end; a dict with no children is valid.
        return !key || fail("dict key without a value");
    }

    bool fail(const char* why) {
        fault = why;
        return false;
    }
};

PlistValue PlistValue::parse(const uint8_t* data, size_t size, const std::string& name) {
    pugi::xml_document document;
    // load_buffer() parses a copy of its own, so `data` is needed only during this call.
    pugi::xml_parse_result parsed = document.load_buffer(data, size);
    PlistValue value;
    if (!parsed) {
        log("malformed plist: %s (%s)", name.c_str(), parsed.description());
        return value;
    }
    pugi::xml_node root = document.document_element();
    // The <plist> wrapper is optional: a bare <dict> as the root is read as well. Inside the
    // wrapper the first element is the value and later ones are ignored.
    if (std::strcmp(root.name(), "plist") == 0)
        root = root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    PlistReader reader;
    if (!root) {
        reader.fault = "no value";
    } else if (reader.read(root, 0, value)) {
        return value;
    }
    log("malformed plist: %s (%s)", name.c_str(), reader.fault);
    // A fresh value is returned instead of `value`, which may hold part of the tree up to the
    // fault.
    return PlistValue();
}

PlistValue PlistValue::load(const std::string& name) {
    const FileUtils& files = FileUtils::shared();
    std::vector<uint8_t> bytes = files.readFile(name);  // a missing file is logged here
    // A file that exists but is empty goes on to parse(), which logs it as malformed; a missing
    // one stops here without a second line.
    if (bytes.empty() && !files.exists(name)) return PlistValue();
    return parse(bytes.data(), bytes.size(), name);
}

const PlistValue& PlistValue::operator[](std::string_view key) const {
    // Searching from the end makes the last of several equal keys win. Testing before the
    // decrement ends the loop at 0 without wrapping the unsigned index; a value without keys falls
    // straight through.
    for (size_t i = keys_.size(); i-- > 0;) {
        if (keys_[i] == key) return items_[i];
    }
    return noneValue();
}

const PlistValue& PlistValue::at(size_t i) const {
    // Works for dicts as well as arrays, with entries in file order; keyAt() gives the matching
    // key.
    return i < items_.size() ? items_[i] : noneValue();
}

const std::string& PlistValue::keyAt(size_t i) const {
    return i < keys_.size() ? keys_[i] : emptyString();
}

const std::string& PlistValue::asString() const {
    return type_ == Type::String ? text_ : emptyString();
}

double PlistValue::asReal(double fallback) const {
    switch (type_) {
        case Type::Real:
            return real_;
        case Type::Integer:
            return static_cast<double>(integer_);
        case Type::Boolean:
            return boolean_ ? 1.0 : 0.0;
        case Type::String: {
            double value;
            // Text such as " 2.5 " counts as a number; text that is not wholly one gives the
            // fallback.
            return parseReal(text_, value) ? value : fallback;
        }
        default:
            return fallback;
    }
}

int64_t PlistValue::asInteger(int64_t fallback) const {
    switch (type_) {
        case Type::Integer:
            return integer_;
        case Type::Boolean:
            return boolean_ ? 1 : 0;
        case Type::Real:
            // Out-of-range reals would be undefined to convert.
            return std::fabs(real_) < 9.2e18 ? static_cast<int64_t>(real_) : fallback;
        case Type::String: {
            int64_t value;
            // Tried as an integer first to keep all digits: "9007199254740993" would lose its last
            // unit as a double. Text like "2.7" then goes through the real branch and gives 2.
            if (parseInteger(text_, value)) return value;
            double real;
            return parseReal(text_, real) && std::fabs(real) < 9.2e18 ? static_cast<int64_t>(real)
                                                                      : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Boolean:
            return boolean_;
        case Type::Integer:
            return integer_ != 0;
        case Type::Real:
            return real_ != 0.0;
        case Type::String:
            // The two words must match exactly, including case. Other text is read as a number, so
            // "0" is false and "2" is true.
            if (text_ == "true") return true;
            if (text_ == "false") return false;
            // The fallback travels as 1.0 or 0.0, so text that is no number, such as "yes", comes
            // back as the caller's fallback.
            return asReal(fallback ? 1.0 : 0.0) != 0.0;
        default:
            return fallback;
    }
}

}  // namespace engine
