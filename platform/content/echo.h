#pragma once
// Text from outside (a name in a scene file, a decoder's reason, a link) as a message
// may show it: one line, nothing a terminal would act on, never unbounded.
#include <string>
#include <string_view>
#include <vector>

namespace ph {

// The most characters of one value a message echoes, and the most errors one list shows.
constexpr size_t kMaxEchoedChars = 200;
constexpr size_t kMaxListedErrors = 200;

// `s` in double quotes, escaped as JSON escapes it (a newline as \n, ESC as \u001b,
// '"' as \"), DEL and the C1 controls as \u007f..\u009f; past 200 characters it is cut,
// with its length: "aaaa..." (5000 characters).
std::string quoted(std::string_view s);

// `s` unquoted, cut as quoted() cuts it: for names in a list ("holds Hinge, Leaf").
std::string shortened(std::string_view s);

// `line` with every control character escaped (C0, DEL, C1, U+2028 and U+2029 as
// \n or \u001b; a byte that is not UTF-8 as \xff), so it prints as one harmless line.
// Printable text and UTF-8 ("m/s²") pass unchanged.
std::string printableLine(std::string_view line);

// Keeps the first kMaxListedErrors of `errors` and, when there were more, a last line
// "and N more".
void capErrorList(std::vector<std::string>& errors);

}  // namespace ph
