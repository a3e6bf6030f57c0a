#pragma once
// Breaking text into lines: at every "\n", and, when wrapping, wherever a line would grow
// wider than the width — at its last space (dropped), or between characters when it has none
// (Japanese), where closing punctuation (。、」…) stays with the line before. A line always
// keeps at least one character. Invalid UTF-8 bytes count as one
// character each. The lines are views into the text.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render {

using MeasureText = std::function<float(std::string_view)>;

std::vector<std::string_view> breakLines(std::string_view text, float width, bool wrap,
                                         const MeasureText& measure);
// Into `out` (emptied first), so that what lays text out every frame keeps its storage.
void breakLines(std::string_view text, float width, bool wrap, const MeasureText& measure,
                std::vector<std::string_view>& out);

}  // namespace platform::render
