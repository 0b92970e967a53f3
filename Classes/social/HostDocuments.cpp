#include "social/HostDocuments.h"

#include <json/json.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "social/HostText.h"

namespace HostDocuments {

namespace {

// The parser's message on one line: its "* " bullets dropped, each run of white space one space.
std::string oneLine(const std::string& message) {
    std::string line;
    for (char c : message) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '*';
        if (!space) {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// Far deeper than any of the three documents; jsoncpp would throw past its own limit of 1000.
constexpr int kMaxNesting = 64;

// True when no array or object in `text` opens more than `limit` levels deep (brackets inside
// strings do not count).
bool nestedWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The document's "data" array, parsed into `root`; null (after one log line) when there is none.
const Json::Value* dataArray(const char* document, const std::string& text, Json::Value& root) {
    if (!nestedWithin(text, kMaxNesting)) {
        engine::log("%s document is nested deeper than %d levels; read as empty", document,
                    kMaxNesting);
        return nullptr;
    }
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool parsed = false;
    try {  // jsoncpp reports most faults, but may still throw (out of memory)
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& e) {
        errors = e.what();
    }
    if (!parsed) {
        engine::log("%s document is not JSON (%s); read as empty", document,
                    escapeHostText(oneLine(errors), 120).c_str());
        return nullptr;
    }
    const Json::Value* data = root.isObject() ? root.find("data", "data" + 4) : nullptr;
    if (!data || !data->isArray()) {
        engine::log("%s document has no \"data\" array; read as empty", document);
        return nullptr;
    }
    return data;
}

// Reads the members of one element, logging each one of the wrong type with its default.
class EntryReader {
public:
    EntryReader(const char* document, Json::ArrayIndex index)
        : document_(document), index_(index) {}

    /// The element itself, when it is an object; otherwise one log line and null.
    const Json::Value* object(const Json::Value& element) const {
        if (element.isObject()) return &element;
        engine::log("%s entry %u is not an object; skipped", document_, index_);
        return nullptr;
    }
    /// The object member `name` of `object`; null when absent or (after a log line) not an object.
    const Json::Value* child(const Json::Value& object, const char* name) const {
        const Json::Value* value = member(object, name);
        if (value && !value->isObject()) {
            wrongType(name, "an object", "defaults");
            return nullptr;
        }
        return value;
    }
    std::string text(const Json::Value* object, const char* name, const char* fallback) const {
        const Json::Value* value = object ? member(*object, name) : nullptr;
        if (!value) return fallback;
        if (value->isString()) return value->asString();
        wrongType(name, "a string", fallback);
        return fallback;
    }
    /// The member "name", cut to kMaxNameBytes at a character boundary: a label of a hostile
    /// name of megabytes would take minutes and gigabytes to draw.
    std::string name(const Json::Value* object) const {
        std::string name = text(object, "name", kUnknownName);
        if (name.size() <= kMaxNameBytes) return name;
        std::size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
        engine::log("%s entry %u: \"name\" is longer than %zu bytes; cut", document_, index_,
                    kMaxNameBytes);
        return name;
    }
    int integer(const Json::Value& object, const char* name) const {
        const Json::Value* value = member(object, name);
        if (!value) return 0;
        if (value->isInt()) return value->asInt();
        wrongType(name, "a 32-bit integer", "0");
        return 0;
    }
    /// A 64-bit integer member as decimal text.
    std::string integerText(const Json::Value& object, const char* name,
                            const char* fallback) const {
        const Json::Value* value = member(object, name);
        if (!value) return fallback;
        if (!value->isInt64()) {
            wrongType(name, "a 64-bit integer", fallback);
            return fallback;
        }
        char digits[24];
        std::snprintf(digits, sizeof digits, "%" PRId64, static_cast<int64_t>(value->asInt64()));
        return digits;
    }
    void duplicate(const char* what, const std::string& id) const {
        engine::log("%s entry %u repeats %s \"%s\"; skipped", document_, index_, what,
                    escapeHostText(id).c_str());
    }

private:
    // The member `name`; null when absent or JSON null (both read as "left out").
    static const Json::Value* member(const Json::Value& object, const char* name) {
        const Json::Value* value = object.find(name, name + std::strlen(name));
        return value && !value->isNull() ? value : nullptr;
    }
    void wrongType(const char* name, const char* type, const char* fallback) const {
        engine::log("%s entry %u: \"%s\" is not %s; %s used", document_, index_, name, type,
                    fallback);
    }

    const char* document_;
    Json::ArrayIndex index_;
};

// True when one of `records` has `id` in `field`.
template <class Records, class Field>
bool listed(const Records& records, const std::string& id, Field field) {
    return std::any_of(records.begin(), records.end(),
                       [&](const auto& record) { return record.*field == id; });
}

}  // namespace

bool readScores(const std::string& text, std::vector<STRUCT_PLAYER_DETAIL>& rows) {
    Json::Value root;
    const Json::Value* data = dataArray("scores", text, root);
    rows.clear();
    if (!data || data->empty()) return false;
    for (Json::ArrayIndex i = 0; i < data->size(); ++i) {
        const EntryReader entry("scores", i);
        const Json::Value* element = entry.object((*data)[i]);
        if (!element) continue;
        const Json::Value* user = entry.child(*element, "user");
        STRUCT_PLAYER_DETAIL row;
        row.name = entry.name(user);
        row.uid = entry.text(user, "id", kUnknownId);
        row.score = entry.integer(*element, "score");
        if (listed(rows, row.uid, &STRUCT_PLAYER_DETAIL::uid)) {
            entry.duplicate("user id", row.uid);
            continue;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

int readFriendList(const std::string& text, std::span<STRUCT_PLAYER_DETAIL> friends) {
    Json::Value root;
    const Json::Value* data = dataArray("friend list", text, root);
    std::size_t count = 0;
    for (Json::ArrayIndex i = 0; data && i < data->size() && count < friends.size(); ++i) {
        const EntryReader entry("friend list", i);
        const Json::Value* element = entry.object((*data)[i]);
        if (!element) continue;
        STRUCT_PLAYER_DETAIL row;
        row.name = entry.name(element);
        row.uid = entry.integerText(*element, "uid", kUnknownId);
        if (listed(friends.first(count), row.uid, &STRUCT_PLAYER_DETAIL::uid)) {
            entry.duplicate("user id", row.uid);
            continue;
        }
        friends[count++] = std::move(row);
    }
    return static_cast<int>(count);
}

int readRequests(const std::string& text, std::span<STRUCT_REQUEST_DETAIL> requests) {
    Json::Value root;
    const Json::Value* data = dataArray("requests", text, root);
    std::size_t count = 0;
    for (Json::ArrayIndex i = 0; data && i < data->size() && count < requests.size(); ++i) {
        const EntryReader entry("requests", i);
        const Json::Value* element = entry.object((*data)[i]);
        if (!element) continue;
        const Json::Value* from = entry.child(*element, "from");
        STRUCT_REQUEST_DETAIL request;
        request.requestId = entry.text(element, "id", kUnknownId);
        request.fromId = entry.text(from, "id", kUnknownId);
        request.fromName = entry.name(from);
        if (listed(requests.first(count), request.requestId, &STRUCT_REQUEST_DETAIL::requestId)) {
            entry.duplicate("request id", request.requestId);
            continue;
        }
        requests[count++] = std::move(request);
    }
    return static_cast<int>(count);
}

}  // namespace HostDocuments
