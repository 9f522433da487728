/*
 * Types a message into a label one step at a time. ShowDlgBar splits the UTF-8 text into UTF-16
 * units in CharText and starts a routine, which encodes one unit per step back into Complete_Text
 * and copies the result to the label. A character above U+FFFF takes two units, so its first half
 * waits in pendingHigh_ until the next step.
 */
#include "levelflow/dialough.h"

#include "platform/content/class_check.h"

namespace {

// UTF-8 to UTF-16 code units. A malformed byte reads as U+FFFD, so every message
// types to its end.
void toUtf16(const std::string& s, std::vector<int>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 means 2, 0xE2 means 3, 0xF0 means 4. A stray
        // continuation byte such as 0x80 gives 0 and is rejected below.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = len == 1 ? b : len == 2 ? b & 0x1Fu : len == 3 ? b & 0x0Fu : b & 0x07u;
        bool ok = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((c >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // UTF-8 may not encode surrogates or values above U+10FFFF.
        if (ok && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a valid character right after a broken one is still
            // read.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, which becomes 0xD83D and
            // 0xDE00.
            cp -= 0x10000;
            out.push_back(int(0xD800 + (cp >> 10)));
            out.push_back(int(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(int(cp));
        }
        i += size_t(len);
    }
}

// Writes the lead byte first, then six bits per following byte: U+00E9 becomes 0xC3 0xA9.
void appendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void Dialough::ShowDlgBar(std::string messege) {
    toUtf16(messege, CharText);
    Complete_Text.clear();
    Complete_Text.reserve(messege.size());  // the typing appends without allocating
    pendingHigh_ = -1;
    if (DlgBar_Text) {
        DlgBar_Text->text.clear();
        DlgBar_Text->text.reserve(messege.size());
        DlgBar_Text->setEnabled(true);
    }
    // Two routines running together would both append to Complete_Text, so the earlier one is
    // stopped first.
    stopRoutine(typing_);
    typing_ = startRoutine(typeText());
}

ph::Routine Dialough::typeText() {
    // Character i is shown in the i-th step (the first runs at the start call); a
    // message of n characters takes n + 1 waits.
    for (size_t i = 0; i <= CharText.size(); ++i) {
        if (i < CharText.size()) {
            auto unit = uint32_t(CharText[i]) & 0xFFFFu;
            if (unit >= 0xD800 && unit < 0xDC00) {
                pendingHigh_ = int(unit);  // shown with its low half, one step later
            } else if (unit >= 0xDC00 && unit < 0xE000 && pendingHigh_ >= 0) {
                // Reverses the split in toUtf16: 0xD83D and 0xDE00 give U+1F600 again.
                appendUtf8(Complete_Text, 0x10000 + ((uint32_t(pendingHigh_) - 0xD800) << 10) + (unit - 0xDC00));
                pendingHigh_ = -1;
            } else {
                // A low half with no high half waiting is shown as U+FFFD.
                appendUtf8(Complete_Text, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
                pendingHigh_ = -1;
            }
            if (DlgBar_Text) DlgBar_Text->text = Complete_Text;  // keeps the label's capacity
        }
        co_await ph::waitSeconds(TimePause);
    }
}

void Dialough::checkContent(ph::ClassCheck& check) const {
    if (!check.target("DlgBar_Text")) check.fail("DlgBar_Text", "is required: the label the instruction is typed into");
    // The negated test also rejects NaN, for which a plain "less than 0" would be false.
    if (!(TimePause >= 0)) check.fail("TimePause", "must be 0 s or more, got " + std::to_string(TimePause));
}

PH_COMPONENT(Dialough, PH_FIELD(TimePause), PH_FIELD(Complete_Text), PH_FIELD(CharText), PH_FIELD(DlgBar_Text),
             PH_OP(ShowDlgBar), PH_CHECK(checkContent));
