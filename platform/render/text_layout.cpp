/*
 * Splits text into views, first at newlines and then, when wrapping, at the width that the
 * caller's measure function reports. Each paragraph goes through wrapLine(), which cuts pieces off
 * the front until the rest fits. Steps follow whole UTF-8 sequences, so a valid character is not
 * cut in two. The results point into the caller's text, which must outlive them.
 */
#include "platform/render/text_layout.h"

namespace platform::render {
namespace {

// Length of the UTF-8 sequence starting at s[i]; 1 for a stray or truncated byte.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE3 shifted right by 4 is 0xE, so three bytes.
    std::size_t n = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 1;
    if (i + n > s.size()) return 1;
    // A wrong continuation byte makes the lead stand alone, so the character after it is not
    // swallowed.
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// Closing punctuation never starts a line in Japanese: it hangs at the end of the one before.
bool closesPhrase(std::string_view s) {
    for (std::string_view mark : {"。", "、", "，", "．", "」", "』", "）", "】", "！", "？"})
        if (s.starts_with(mark)) return true;
    return false;
}

void wrapLine(std::string_view line, float width, const MeasureText& measure,
              std::vector<std::string_view>& out) {
    while (!line.empty()) {
        if (measure(line) <= width) {
            out.emplace_back(line);
            return;
        }
        std::size_t fit = 0;        // bytes that fit
        std::size_t lastSpace = 0;  // position of the last space inside the fitting part
        bool hasSpace = false;
        for (std::size_t i = 0; i < line.size();) {
            std::size_t next = i + sequenceLength(line, i);
            // The whole prefix is measured each time rather than summing characters, so the
            // measure sees the line as it will be drawn.
            if (measure(line.substr(0, next)) > width) break;
            if (line[i] == ' ') {
                lastSpace = i;
                hasSpace = true;
            }
            fit = next;
            i = next;
        }
        // Even a character wider than the line is taken, otherwise nothing would be removed and
        // the loop would not end.
        if (fit == 0) fit = sequenceLength(line, 0);
        // One closing mark may hang past the width; a second one in a row starts the next line.
        if (fit < line.size() && closesPhrase(line.substr(fit))) fit += sequenceLength(line, fit);
        // With ten characters to a line, "hello world again" fits up to "hello worl"; the next
        // byte is "d", so the cut goes back to the space at 5. If the next byte is itself a space,
        // the fitting part already ends at a word.
        if (hasSpace && lastSpace > 0 && fit < line.size() && line[fit] != ' ') {
            out.emplace_back(line.substr(0, lastSpace));
            line.remove_prefix(lastSpace + 1);
        } else {
            out.emplace_back(line.substr(0, fit));
            line.remove_prefix(fit);
            if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        }
    }
}

}  // namespace

std::vector<std::string_view> breakLines(std::string_view text, float width, bool wrap,
                                         const MeasureText& measure) {
    std::vector<std::string_view> out;
    breakLines(text, width, wrap, measure, out);
    return out;
}

void breakLines(std::string_view text, float width, bool wrap, const MeasureText& measure,
                std::vector<std::string_view>& out) {
    out.clear();
    for (;;) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!wrap || line.empty() || width <= 0)
            out.emplace_back(line);
        else
            wrapLine(line, width, measure, out);
        // Checked after the line is added, so empty text gives one empty line and a final newline
        // gives an empty last line.
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

}  // namespace platform::render
