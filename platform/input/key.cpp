#include "platform/input/key.h"

#include "platform/core/reflection.h"

namespace ph {

namespace {
constexpr const char* kKeyNames[] = {
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Space", "Return", "Escape", "Tab", "Backspace",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
};
static_assert(std::size(kKeyNames) == size_t(Key::Count), "a name for every Key, in its order");
}  // namespace

const char* keyName(Key k) { return k < Key::Count ? kKeyNames[size_t(k)] : "none"; }

bool keyByName(std::string_view name, Key& out) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) {
            out = Key(i);
            return true;
        }
    return false;
}

std::string keyNameList() {
    std::string s;
    for (auto* n : kKeyNames) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

// A Key is a choice a scene file writes by its name ("E", "Space"), as Button.shortcut
// does: registered from the names above rather than a second list of them.
static const Registration ph_enum_Key = (Registry::get().addEnum(
    typeid(Key), "Key",
    +[] {
        std::vector<Member> m;
        for (size_t i = 0; i < std::size(kKeyNames); ++i) m.emplace_back(std::pair<std::string, int>(kKeyNames[i], int(i)));
        return m;
    },
    [](const void* p) { return int(*static_cast<const Key*>(p)); }, [](void* p, int v) { *static_cast<Key*>(p) = Key(v); },
    &copyValue<Key>), Registration{});

}  // namespace ph
