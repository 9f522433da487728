#pragma once
// JSON with comments, as the scene files and scripts are written: `//` and `/* */`
// comments and trailing commas are allowed. Every value remembers the line it
// starts on so content errors can name it. Object keys keep their file order.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ph {

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    // How a number came to be: a float field reads back as Float so that a
    // comparison happens in the field's own precision.
    enum class Precision { Int, Float, Double };

    JsonValue() = default;
    static JsonValue null() { return {}; }
    static JsonValue boolean(bool b);
    static JsonValue number(double d, Precision p = Precision::Double);
    static JsonValue integer(int64_t i) { return number(double(i), Precision::Int); }
    static JsonValue string(std::string s);
    static JsonValue array(std::vector<JsonValue> items = {});
    static JsonValue object();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }
    // A number with no fractional part, within the int32 range.
    bool isInt() const;

    bool asBool() const { return bool_; }
    double asNumber() const { return num_; }
    Precision precision() const { return precision_; }
    const std::string& asString() const { return str_; }

    // Arrays.
    const std::vector<JsonValue>& items() const { return items_; }
    std::vector<JsonValue>& items() { return items_; }
    void push(JsonValue v) { items_.push_back(std::move(v)); }
    size_t size() const { return type_ == Type::Object ? members_.size() : items_.size(); }

    // Objects, in file order.
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }
    const JsonValue* find(std::string_view key) const;
    JsonValue* find(std::string_view key);
    void set(std::string key, JsonValue v);  // replaces an existing key in place
    void append(std::string key, JsonValue v) { members_.emplace_back(std::move(key), std::move(v)); }  // unchecked

    int line = 0;  // 1-based line in its file; 0 for values built in code

    // Compact one-line JSON; floats in the shortest form that reads back the same.
    std::string dump() const;

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    friend class JsonParser;  // reads straight into a value's storage, without temporaries

    Type type_ = Type::Null;
    Precision precision_ = Precision::Double;
    bool bool_ = false;
    double num_ = 0;
    std::string str_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

struct JsonError {
    int line = 0;
    std::string message;
};

// Parses `text`. On failure returns false and fills `error`; duplicate keys in one
// object are an error too, since the second would silently win.
bool parseJson(std::string_view text, JsonValue& out, JsonError& error);

// Appends `s` to `out` as a quoted JSON string.
void appendJsonString(std::string& out, std::string_view s);
// Shortest round-trip text of a number in its precision.
std::string formatNumber(double d, JsonValue::Precision p);

}  // namespace ph
