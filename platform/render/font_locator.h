#pragma once
// Finds the system font for Japanese text through fontconfig ("sans-serif:lang=ja"), never by
// a fixed path. Noto Sans CJK comes as a collection; the face index picks its Japanese face.

#include <string>

namespace platform::render {

struct FontFace {
    std::string path;
    int index = 0;
};

// Throws std::runtime_error when fontconfig has no match. Looked up once per process.
const FontFace& japaneseFont();

}  // namespace platform::render
