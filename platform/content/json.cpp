/*
 * Parses JSON text into a tree of JsonValue and writes such a tree back as text. parseJson() runs
 * a recursive-descent JsonParser: value() looks at the next character and hands over to object(),
 * array(), string() or number(), and the first two call value() again for what they contain. These
 * methods share the position pos_ and the line line_. An error goes through fail() and unwinds as
 * false, so the output may be partly filled by then. dump() goes the other way, through dumpTo(),
 * formatNumber() and appendJsonString().
 */
#include "platform/content/json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace ph {

// Like the factories below, starts from a default Null value and sets the type and the payload
// that goes with it; the other payload fields keep their defaults and mean nothing for this type.
JsonValue JsonValue::boolean(bool b) {
    JsonValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}
JsonValue JsonValue::number(double d, Precision p) {
    JsonValue v;
    v.type_ = Type::Number;
    v.num_ = d;
    v.precision_ = p;
    return v;
}
JsonValue JsonValue::string(std::string s) {
    JsonValue v;
    v.type_ = Type::String;
    v.str_ = std::move(s);
    return v;
}
JsonValue JsonValue::array(std::vector<JsonValue> items) {
    JsonValue v;
    v.type_ = Type::Array;
    v.items_ = std::move(items);
    return v;
}
JsonValue JsonValue::object() {
    JsonValue v;
    v.type_ = Type::Object;
    return v;
}

bool JsonValue::isInt() const {
    // The floor test refuses 1.5 and NaN, and the range test refuses the infinities, which equal
    // their own floor. Code that has checked isInt() can therefore cast asNumber() to a 32-bit int
    // without loss.
    return type_ == Type::Number && std::floor(num_) == num_ && num_ >= -2147483648.0 &&
           num_ <= 2147483647.0;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    // A linear search that returns the first match, which matters when append() has added the same
    // key twice. A value that is not an object normally has no members and gives null.
    for (auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}
JsonValue* JsonValue::find(std::string_view key) {
    for (auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}
// The type is not touched, so the value must already be an object. A replaced key keeps its place
// in the order; a new one goes last and may move the storage, which invalidates pointers that
// find() returned earlier.
void JsonValue::set(std::string key, JsonValue v) {
    if (JsonValue* old = find(key)) {
        *old = std::move(v);
        return;
    }
    members_.emplace_back(std::move(key), std::move(v));
}

// Precision and line take no part, so 1 and 1.0 are equal. Members are compared in order:
// {"a":1,"b":2} differs from {"b":2,"a":1}.
bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
        case JsonValue::Type::Null: return true;
        case JsonValue::Type::Bool: return a.bool_ == b.bool_;
        case JsonValue::Type::Number: return a.num_ == b.num_;
        case JsonValue::Type::String: return a.str_ == b.str_;
        case JsonValue::Type::Array: return a.items_ == b.items_;
        // Both containers compare their elements with this same operator, so the comparison
        // recurses through the whole tree.
        case JsonValue::Type::Object: return a.members_ == b.members_;
    }
    return false;
}

std::string formatNumber(double d, JsonValue::Precision p) {
    if (!std::isfinite(d)) return "null";  // JSON has no inf or nan
    char buf[64];
    std::to_chars_result r;
    // Narrowing to float first gives the short form: the float nearest 0.1 prints as 0.1, where
    // its value as a double would print as 0.10000000149011612.
    if (p == JsonValue::Precision::Float)
        r = std::to_chars(buf, buf + sizeof buf, float(d));
    else if (p == JsonValue::Precision::Int && std::fabs(d) < 9e15 && !(d == 0 && std::signbit(d)))
        r = std::to_chars(buf, buf + sizeof buf, int64_t(d));  // -0 goes below: an integer has no sign of zero
    else
        r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

void appendJsonString(std::string& out, std::string_view s) {
    out += '"';
    // The loop variable is unsigned because a plain char may be signed: a UTF-8 byte of 0x80 or
    // more would then be negative and pass the c < 0x20 test. As it is, such bytes are copied
    // unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

namespace {
// Recurses once per nesting level. Values from the parser are limited in depth by JsonValue's
// parser, but a tree built in code is as deep as its builder made it.
void dumpTo(const JsonValue& v, std::string& out) {
    switch (v.type()) {
        case JsonValue::Type::Null: out += "null"; break;
        case JsonValue::Type::Bool: out += v.asBool() ? "true" : "false"; break;
        case JsonValue::Type::Number: out += formatNumber(v.asNumber(), v.precision()); break;
        case JsonValue::Type::String: appendJsonString(out, v.asString()); break;
        case JsonValue::Type::Array: {
            out += '[';
            bool first = true;
            for (auto& i : v.items()) {
                if (!first) out += ',';
                first = false;
                dumpTo(i, out);
            }
            out += ']';
            break;
        }
        case JsonValue::Type::Object: {
            out += '{';
            bool first = true;
            for (auto& [k, m] : v.members()) {
                if (!first) out += ',';
                first = false;
                appendJsonString(out, k);
                out += ':';
                dumpTo(m, out);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

// Reads each value in place: into the member or item slot it ends up in, so a value
// is never built aside and moved (a load reads thousands of them).
class JsonParser {
public:
    // Keeps a view of the text and a reference to the error, so both must outlive the parser.
    JsonParser(std::string_view t, JsonError& e) : text_(t), err_(e) {}

    bool document(JsonValue& out) {
        if (!value(out, 0)) return false;
        skip();
        if (pos_ < text_.size()) return fail("unexpected text after the end of the document");
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    // Counted up only in skip(), which is enough because string() refuses a raw line break.
    int line_ = 1;
    JsonError& err_;

    bool fail(std::string msg) {
        // The first message wins, so a caller further up that also fails cannot replace the
        // precise cause with a vaguer one.
        if (err_.message.empty()) {
            err_.line = line_;
            err_.message = std::move(msg);
        }
        return false;
    }

    // Skips white space and comments, counting lines.
    bool skip() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                // A carriage return is passed over without counting, so a CRLF line end counts as
                // one line.
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                int start = line_;
                pos_ += 2;
                while (pos_ + 1 < text_.size() && !(text_[pos_] == '*' && text_[pos_ + 1] == '/')) {
                    if (text_[pos_] == '\n') ++line_;
                    ++pos_;
                }
                if (pos_ + 1 >= text_.size()) {
                    // Names the line where the comment opened; line_ has by now run on to the end
                    // of the text.
                    line_ = start;
                    return fail("unterminated /* comment");
                }
                pos_ += 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool value(JsonValue& out, int depth) {
        // Bounds the recursion through array() and object(), so deeply nested input gives an error
        // instead of exhausting the stack. The outermost value has depth 0.
        if (depth > 200) return fail("nesting deeper than 200 levels");
        if (!skip()) return false;
        if (pos_ >= text_.size()) return fail("unexpected end of file, expected a value");
        // Saved before dispatching, since an object or array spanning several lines moves line_ on
        // to its closing bracket.
        int line = line_;
        char c = text_[pos_];
        bool ok;
        // `out` is a fresh value: only its kind and payload are set here.
        if (c == '{') ok = object(out, depth);
        else if (c == '[') ok = array(out, depth);
        else if (c == '"') {
            out.type_ = JsonValue::Type::String;
            ok = string(out.str_);
        } else if (c == '-' || (c >= '0' && c <= '9')) ok = number(out);
        else if (word("true")) { out.type_ = JsonValue::Type::Bool; out.bool_ = true; ok = true; }
        else if (word("false")) { out.type_ = JsonValue::Type::Bool; out.bool_ = false; ok = true; }
        else if (word("null")) { out.type_ = JsonValue::Type::Null; ok = true; }
        else return fail(std::string("unexpected character '") + c + "', expected a value");
        out.line = line;
        return ok;
    }

    // Consumes `w` only when it stands as a whole word: "true," matches, while "trueish" and
    // "true_1" leave pos_ where it was.
    bool word(std::string_view w) {
        if (text_.substr(pos_, w.size()) != w) return false;
        size_t end = pos_ + w.size();
        if (end < text_.size() && (std::isalnum((unsigned char)text_[end]) || text_[end] == '_'))
            return false;
        pos_ = end;
        return true;
    }

    // JSON's number grammar exactly: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, so
    // "01", "1." and ".5" are refused as any other JSON reader refuses them.
    bool number(JsonValue& out) {
        size_t start = pos_;
        auto digits = [&] {
            size_t from = pos_;
            while (pos_ < text_.size() && std::isdigit((unsigned char)text_[pos_])) ++pos_;
            return pos_ - from;
        };
        // Gives '\0' past the end, which matches none of the characters tested below, so the
        // grammar checks need no bounds tests of their own.
        auto at = [&](size_t i) { return i < text_.size() ? text_[i] : '\0'; };
        // The whole run of number-like characters, for the message.
        auto written = [&] {
            size_t end = start;
            while (end < text_.size() && (std::isalnum((unsigned char)text_[end]) || text_[end] == '.' ||
                                          text_[end] == '+' || text_[end] == '-'))
                ++end;
            return std::string(text_.substr(start, end - start));
        };
        if (at(pos_) == '-') ++pos_;
        bool frac = false;
        // After a leading 0 only '.', an exponent or the end of the number may follow, so "0.5"
        // passes and "01" fails.
        if (at(pos_) == '0') {
            ++pos_;
            if (std::isdigit((unsigned char)at(pos_)))
                return fail("malformed number '" + written() + "': a number does not start with 0");
        } else if (digits() == 0) {
            return fail("malformed number '" + written() + "'");
        }
        if (at(pos_) == '.') {
            ++pos_;
            frac = true;
            if (digits() == 0) return fail("malformed number '" + written() + "': a digit must follow the '.'");
        }
        if (at(pos_) == 'e' || at(pos_) == 'E') {
            ++pos_;
            frac = true;
            if (at(pos_) == '+' || at(pos_) == '-') ++pos_;
            if (digits() == 0) return fail("malformed number '" + written() + "': the exponent has no digits");
        }
        // Catches what is glued to a valid number, such as "1.2.3" or "12px", so that it is
        // reported as one malformed number and not as a missing comma.
        char next = at(pos_);
        if (std::isalnum((unsigned char)next) || next == '.' || next == '+' || next == '-')
            return fail("malformed number '" + written() + "'");
        double d = 0;
        if (exactSmall(text_.substr(start, pos_ - start), d)) {
            out.type_ = JsonValue::Type::Number;
            out.num_ = d;
            // Precision follows the spelling, not the value: 1000 is Int, while 1000.0 and 1e3 are
            // Double.
            out.precision_ = frac ? JsonValue::Precision::Double : JsonValue::Precision::Int;
            return true;
        }
        auto r = std::from_chars(text_.data() + start, text_.data() + pos_, d);
        // The grammar has been checked already, so what mostly remains is range: 1e999 is well
        // formed but no double can hold it.
        if (r.ec != std::errc() || r.ptr != text_.data() + pos_) {
            std::string text(text_.substr(start, pos_ - start));
            if (r.ec == std::errc::result_out_of_range && r.ptr == text_.data() + pos_)
                return fail("number '" + text + "' is out of range (a double)");
            return fail("malformed number '" + text + "'");
        }
        out.type_ = JsonValue::Type::Number;
        out.num_ = d;
        out.precision_ = frac ? JsonValue::Precision::Double : JsonValue::Precision::Int;
        return true;
    }

    // A number of at most 15 digits and no exponent, as scene files write coordinates:
    // its digits as an integer are exact in a double, and so is the power of ten under
    // them, so one division rounds it correctly, as from_chars would. False for any
    // other form (checked already), which from_chars reads.
    static bool exactSmall(std::string_view t, double& out) {
        static constexpr double kTens[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        size_t i = 0;
        const bool negative = !t.empty() && t[0] == '-';
        if (negative) ++i;
        uint64_t digits = 0;
        int count = 0, after = -1;  // digits read; digits after the '.', -1 before it
        for (; i < t.size(); ++i) {
            const char c = t[i];
            if (c == '.') {
                after = 0;
                continue;
            }
            // The '.' was handled above and does not count as a digit, but leading zeros do:
            // 0.00012 uses six of the fifteen.
            if (c < '0' || c > '9' || ++count > 15) return false;  // an exponent, or too long
            digits = digits * 10 + uint64_t(c - '0');
            if (after >= 0) ++after;
        }
        const double whole = double(digits);
        // For "-12.50", digits is 1250 and after is 2, so this gives 1250 / 100 = 12.5, and the
        // next step makes it -12.5.
        out = after > 0 ? whole / kTens[after] : whole;
        // Negating the double, not the integer, keeps the sign of "-0".
        if (negative) out = -out;
        return true;
    }

    // Puts the top bits in the lead byte and six bits in each byte after it: U+00E9 becomes c3 a9.
    // Surrogates must be replaced before the call, as string() does.
    static void appendUtf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) s += char(cp);
        else if (cp < 0x800) { s += char(0xC0 | (cp >> 6)); s += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) {
            s += char(0xE0 | (cp >> 12)); s += char(0x80 | ((cp >> 6) & 0x3F)); s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xF0 | (cp >> 18)); s += char(0x80 | ((cp >> 12) & 0x3F));
            s += char(0x80 | ((cp >> 6) & 0x3F)); s += char(0x80 | (cp & 0x3F));
        }
    }

    bool hex4(uint32_t& cp) {
        // Checked once for all four digits, so the loop can read without testing the end again.
        if (pos_ + 4 > text_.size()) return fail("truncated \\u escape");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            // Each digit adds four low bits: "00e9" goes 0, 0, 0xe, 0xe9.
            cp <<= 4;
            if (c >= '0' && c <= '9') cp |= c - '0';
            else if (c >= 'a' && c <= 'f') cp |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') cp |= c - 'A' + 10;
            else return fail("bad \\u escape");
        }
        return true;
    }

    // Expects pos_ on the opening quote, appends the decoded text to `s` and leaves pos_ just
    // after the closing quote.
    bool string(std::string& s) {
        ++pos_;  // opening quote
        while (true) {
            // The plain run up to the next quote, escape or line break, in one piece.
            size_t run = pos_;
            while (run < text_.size() && text_[run] != '"' && text_[run] != '\\' && text_[run] != '\n') ++run;
            s.append(text_.data() + pos_, run - pos_);
            pos_ = run;
            if (pos_ >= text_.size()) return fail("unterminated string");
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c == '\n') return fail("line break inside a string");
            if (c != '\\') {
                s += c;
                continue;
            }
            if (pos_ >= text_.size()) return fail("unterminated string");
            char e = text_[pos_++];
            switch (e) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u': {
                    uint32_t cp;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
                        size_t back = pos_;
                        pos_ += 2;
                        uint32_t lo;
                        if (!hex4(lo)) return false;
                        if (lo >= 0xDC00 && lo < 0xE000) cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        else pos_ = back;  // not a pair: the second escape stands on its own
                    }
                    // A lone surrogate has no UTF-8 form: it reads as the replacement character.
                    if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;
                    appendUtf8(s, cp);
                    break;
                }
                default: return fail(std::string("unknown escape \\") + e);
            }
        }
    }

    bool array(JsonValue& out, int depth) {
        ++pos_;
        out.type_ = JsonValue::Type::Array;
        auto& items = out.items_;
        while (true) {
            if (!skip()) return false;
            if (pos_ >= text_.size()) return fail("unterminated array");
            // Tested at the top of each round, which accepts both "[]" and a trailing comma as in
            // "[1,]". "[,]" still fails, since value() finds no value at the ','.
            if (text_[pos_] == ']') { ++pos_; return true; }
            // Done only once an element is known to follow, so an empty array allocates nothing.
            if (items.empty()) items.reserve(4);  // most arrays are vectors and colours
            // The new element stays put while value() fills it, because nested values grow their
            // own vectors and not this one.
            if (!value(items.emplace_back(), depth + 1)) return false;
            if (!skip()) return false;
            if (pos_ < text_.size() && text_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < text_.size() && text_[pos_] == ']') { ++pos_; return true; }
            return fail("expected ',' or ']' in array");
        }
    }

    bool object(JsonValue& out, int depth) {
        ++pos_;
        out.type_ = JsonValue::Type::Object;
        auto& members = out.members_;
        // Duplicate keys: looked for in the members while there are few, then in a set,
        // so an object of many keys is not read in quadratic time.
        constexpr size_t kLinearKeys = 16;
        // Stays empty, and so holds no keys, until the object has more than kLinearKeys members.
        std::unordered_set<std::string> keys;
        while (true) {
            if (!skip()) return false;
            if (pos_ >= text_.size()) return fail("unterminated object");
            if (text_[pos_] == '}') { ++pos_; return true; }
            if (text_[pos_] != '"') return fail("expected a quoted key");
            // Kept for the duplicate check, which runs after the value has been read and may have
            // moved line_ on by many lines.
            int keyLine = line_;
            std::string key;
            if (!string(key)) return false;
            if (!skip()) return false;
            if (pos_ >= text_.size() || text_[pos_] != ':') return fail("expected ':' after key \"" + key + "\"");
            ++pos_;
            if (members.empty()) members.reserve(4);
            // The value is read into its slot; the key is checked against the ones before
            // it afterwards, so a fault inside the value is still the one reported first.
            const size_t before = members.size();
            // Both references into `members`, this one and `added`, hold until the next round's
            // emplace_back, which may move the storage.
            auto& slot = members.emplace_back(std::move(key), JsonValue());
            if (!value(slot.second, depth + 1)) return false;
            const std::string& added = slot.first;
            bool duplicate = false;
            // `before` leaves out the member just added; otherwise each key would be found as its
            // own duplicate.
            if (before < kLinearKeys) {
                for (size_t i = 0; i < before && !duplicate; ++i) duplicate = members[i].first == added;
            } else {
                // True only for the 17th key, which first copies the 16 before it into the set.
                // From then on each key costs one insert, whose result tells whether it was
                // already there.
                if (keys.empty())
                    for (size_t i = 0; i < before; ++i) keys.insert(members[i].first);
                duplicate = !keys.insert(added).second;
            }
            if (duplicate) {
                // Points the error at the repeated key and not at the end of its value.
                line_ = keyLine;
                return fail("duplicate key \"" + added + "\"");
            }
            if (!skip()) return false;
            if (pos_ < text_.size() && text_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < text_.size() && text_[pos_] == '}') { ++pos_; return true; }
            return fail("expected ',' or '}' in object");
        }
    }
};

std::string JsonValue::dump() const {
    std::string out;
    dumpTo(*this, out);
    return out;
}

bool parseJson(std::string_view text, JsonValue& out, JsonError& error) {
    // The reset is needed: fail() writes only into an empty message, so one left from an earlier
    // parse would hide the new error.
    error = {};
    out = JsonValue();  // the parser fills a fresh value
    JsonParser p(text, error);
    return p.document(out);
}

}  // namespace ph
