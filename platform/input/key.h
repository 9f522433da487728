#pragma once
// The keyboard keys the game and the scripts name. The window maps its own key codes
// to these once; nothing else knows about them.
#include <cstdint>
#include <string>
#include <string_view>

namespace ph {

enum class Key : uint8_t {
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Space, Return, Escape, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Count
};

const char* keyName(Key k);                     // "LeftShift", "A", "Alpha1"
bool keyByName(std::string_view name, Key& out);
std::string keyNameList();                      // for messages: "LeftShift, RightShift, ..."

}  // namespace ph
