/*
 * Makes text fit to appear in a message. quoted() and printableLine() share appendEscaped(), which
 * walks the text one UTF-8 sequence at a time, while shortened() cuts without escaping. cutPoint()
 * runs on the raw text, so the limit counts characters of the input, not of the escaped output.
 */
#include "platform/content/echo.h"

#include <cstdio>

namespace ph {

namespace {

// The length of the UTF-8 sequence at `s[i]`, or 0 when it is not a well-formed one.
size_t utf8Length(std::string_view s, size_t i) {
    const unsigned char c = (unsigned char)s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    // The size test must come before the loop below reads the following bytes. A lead byte of 0xc0
    // or 0xc1 could only spell a value under 0x80, which has a one-byte form.
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xc2)) return 0;
    for (size_t k = 1; k < n; ++k)
        if (((unsigned char)s[i + k] >> 6) != 0x2) return 0;
    return n;
}

// The code point of a well-formed sequence of `n` bytes.
unsigned codePoint(std::string_view s, size_t i, size_t n) {
    const unsigned char c = (unsigned char)s[i];
    unsigned cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3f);
    return cp;
}

// Appends `s[from..to)` escaped; `quotes` escapes '"' and '\' as well.
void appendEscaped(std::string& out, std::string_view s, bool quotes) {
    char buf[16];
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8Length(s, i);
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02x", (unsigned char)s[i]);
            out += buf;
            // Moves on by a single byte, so a good character right after a stray byte is still
            // read whole.
            ++i;
            continue;
        }
        // The tests below need the code point, not bytes: 0x9b ends the control U+009B (c2 9b) but
        // also the printable letter U+011B (c4 9b).
        const unsigned cp = codePoint(s, i, n);
        if (cp == '\n') out += "\\n";
        else if (cp == '\r') out += "\\r";
        else if (cp == '\t') out += "\\t";
        else if (quotes && cp == '"') out += "\\\"";
        else if (quotes && cp == '\\') out += "\\\\";
        else if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029) {
            std::snprintf(buf, sizeof buf, "\\u%04x", cp);
            out += buf;
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
}

// Where `s` is cut: after kMaxEchoedChars whole characters (or stray bytes), else its
// size; `chars` is its length in characters.
size_t cutPoint(std::string_view s, size_t& chars) {
    size_t cut = s.size();
    chars = 0;
    for (size_t i = 0; i < s.size(); ++chars) {
        // Reached only when a character past the limit exists, so exactly 200 are not cut; the
        // walk goes on to count them all.
        if (chars == kMaxEchoedChars) cut = i;
        const size_t n = utf8Length(s, i);
        i += n ? n : 1;
    }
    return cut;
}

}  // namespace

std::string shortened(std::string_view s) {
    // A character takes at least one byte, so this few bytes cannot exceed the limit.
    if (s.size() <= kMaxEchoedChars) return std::string(s);
    size_t chars = 0;
    const size_t cut = cutPoint(s, chars);
    if (cut == s.size()) return std::string(s);
    return std::string(s.substr(0, cut)) + "... (" + std::to_string(chars) + " characters)";
}

std::string quoted(std::string_view s) {
    size_t chars = 0;
    const size_t cut = cutPoint(s, chars);
    std::string out = "\"";
    // Cutting before escaping means no escape is ever split.
    appendEscaped(out, s.substr(0, cut), true);
    if (cut < s.size()) out += "...\" (" + std::to_string(chars) + " characters)";
    else out += '"';
    return out;
}

std::string printableLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    appendEscaped(out, line, false);
    return out;
}

void capErrorList(std::vector<std::string>& errors) {
    if (errors.size() <= kMaxListedErrors) return;
    // Taken before the resize loses the count: 250 errors become 200 and "and 50 more".
    const size_t more = errors.size() - kMaxListedErrors;
    errors.resize(kMaxListedErrors);
    errors.push_back("and " + std::to_string(more) + " more");
}

}  // namespace ph
