/*
 * Asks fontconfig for a sans-serif font for Japanese and keeps the answer for the life of the
 * process. Finding no font file is an exception, while a match without Japanese glyphs only logs a
 * warning.
 */
#include "platform/render/font_locator.h"

#include <memory>
#include <stdexcept>

#include <fontconfig/fontconfig.h>

#include "platform/engine/log.h"

namespace platform::render {
namespace {

FontFace lookUp() {
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                 &FcConfigDestroy);
    if (!config) throw std::runtime_error("fontconfig could not load its configuration");
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja")), &FcPatternDestroy);
    if (!pattern) throw std::runtime_error("fontconfig could not parse the font pattern");
    // FcFontMatch needs a pattern that has been through both substitutions, the configured rules
    // first and then the defaults.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(config.get(), pattern.get(), &result), &FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        throw std::runtime_error("fontconfig found no font for sans-serif:lang=ja");
    // The file name belongs to the match, so the face takes its own copy before the match is
    // destroyed.
    FontFace face{reinterpret_cast<const char*>(file), 0};
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    // Fontconfig returns the nearest font even when it does not cover the language, so one
    // katakana is tested as a sample.
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &chars) == FcResultMatch &&
        !FcCharSetHasChar(chars, 0x30B3))  // "コ"
        Log::warning("[Font] " + face.path + " has no Japanese glyphs");
    return face;
}

}  // namespace

const FontFace& japaneseFont() {
    // If lookUp() throws, the static stays uninitialised and the next call searches again.
    static const FontFace face = lookUp();
    return face;
}

}  // namespace platform::render
