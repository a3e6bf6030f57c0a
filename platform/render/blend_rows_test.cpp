#include "platform/render/blend_rows.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::render {
namespace {

// Every vector form leaves the plain form's bytes: rows of odd widths, starting at every
// alignment, with the bytes around them untouched, over every alpha.
TEST(BlendRows, EveryFormLeavesThePlainFormsBytes) {
    const auto& forms = blendRowForms();
    ASSERT_GE(forms.size(), 1u);
    EXPECT_EQ(std::string(forms.front().name), "plain");
    std::mt19937 random(7);
    for (const BlendRowForm& form : forms) {
        SCOPED_TRACE(form.name);
        for (std::size_t pixels : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 17u, 33u, 1081u})
            for (std::size_t offset : {0u, 1u, 2u, 3u, 4u, 13u})
                for (unsigned alpha : {1u, 77u, 128u, 200u, 254u}) {
                    std::vector<std::uint8_t> bytes(pixels * 4 + offset + 40);
                    for (auto& b : bytes)
                        b = static_cast<std::uint8_t>(random());
                    std::vector<std::uint8_t> expected = bytes;
                    const std::uint8_t add[4] = {static_cast<std::uint8_t>(250 * alpha / 255),
                                                 static_cast<std::uint8_t>(10 * alpha / 255),
                                                 static_cast<std::uint8_t>(128 * alpha / 255),
                                                 static_cast<std::uint8_t>(alpha)};
                    const auto keep = static_cast<std::uint16_t>(255 - alpha);
                    forms.front().blend(expected.data() + offset, pixels, keep, add);
                    form.blend(bytes.data() + offset, pixels, keep, add);
                    ASSERT_EQ(bytes, expected)
                        << pixels << " pixels at +" << offset << ", alpha " << alpha;
                }
    }
}

// The same for the masked form, with coverage at both ends (0 and 255) among random ones, over
// colours from clear to opaque.
TEST(BlendRows, EveryMaskFormLeavesThePlainFormsBytes) {
    const auto& forms = blendMaskRowForms();
    ASSERT_GE(forms.size(), 1u);
    EXPECT_EQ(std::string(forms.front().name), "plain");
    std::mt19937 random(11);
    for (const BlendMaskRowForm& form : forms) {
        SCOPED_TRACE(form.name);
        for (std::size_t pixels : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 33u, 1081u})
            for (std::size_t offset : {0u, 1u, 3u, 4u, 13u})
                for (unsigned alpha : {0u, 1u, 77u, 128u, 254u, 255u}) {
                    std::vector<std::uint8_t> bytes(pixels * 4 + offset + 40);
                    for (auto& b : bytes)
                        b = static_cast<std::uint8_t>(random());
                    std::vector<std::uint8_t> mask(pixels * 4 + offset);
                    for (std::size_t i = 0; i < mask.size(); ++i)
                        mask[i] = i % 12 == 3   ? 0
                                  : i % 12 == 7 ? 255
                                                : static_cast<std::uint8_t>(random());
                    std::vector<std::uint8_t> expected = bytes;
                    const std::uint8_t color[4] = {250, 10, 128, static_cast<std::uint8_t>(alpha)};
                    forms.front().blend(expected.data() + offset, mask.data() + offset, pixels,
                                        color);
                    form.blend(bytes.data() + offset, mask.data() + offset, pixels, color);
                    ASSERT_EQ(bytes, expected)
                        << pixels << " pixels at +" << offset << ", alpha " << alpha;
                }
    }
}

// The same for the copy form: source alphas at both ends and between, under modulations
// from none (white) to clear, at odd widths and at offsets of source and row of their own.
TEST(BlendRows, EveryCopyFormLeavesThePlainFormsBytes) {
    const auto& forms = blendCopyRowForms();
    ASSERT_GE(forms.size(), 1u);
    EXPECT_EQ(std::string(forms.front().name), "plain");
    const std::uint8_t modulates[][4] = {{255, 255, 255, 255}, {255, 255, 255, 128},
                                         {250, 10, 128, 255},  {250, 10, 128, 77},
                                         {0, 0, 0, 0},         {255, 255, 255, 1}};
    std::mt19937 random(13);
    for (const BlendCopyRowForm& form : forms) {
        SCOPED_TRACE(form.name);
        for (std::size_t pixels : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 33u, 1081u})
            for (std::size_t offset : {0u, 1u, 3u, 4u, 13u})
                for (const auto& modulate : modulates) {
                    std::vector<std::uint8_t> bytes(pixels * 4 + offset + 40);
                    for (auto& b : bytes)
                        b = static_cast<std::uint8_t>(random());
                    // The source starts at another offset than the row.
                    const std::size_t sourceOffset = (offset * 7 + 2) % 16;
                    // Runs of clear and of opaque pixels (pictures' corners and middles)
                    // between random ones, at lengths that start and end inside a vector.
                    std::vector<std::uint8_t> source(pixels * 4 + sourceOffset);
                    for (std::size_t i = 0; i < pixels * 4; ++i) {
                        const std::size_t run = (i / 4) % 29;
                        std::uint8_t& byte = source[sourceOffset + i];
                        byte = static_cast<std::uint8_t>(random());
                        if (i % 4 == 3 && run < 11) byte = 0;
                        if (i % 4 == 3 && run >= 11 && run < 23) byte = 255;
                    }
                    std::vector<std::uint8_t> expected = bytes;
                    forms.front().blend(expected.data() + offset, source.data() + sourceOffset,
                                        pixels, modulate);
                    form.blend(bytes.data() + offset, source.data() + sourceOffset, pixels,
                               modulate);
                    ASSERT_EQ(bytes, expected) << pixels << " pixels at +" << offset
                                               << ", modulate alpha " << int{modulate[3]};
                }
    }
}

// What the copy form means, on single pixels: an opaque source replaces, a clear one leaves the
// row, a half one rounds to the nearest byte; the modulation scales the source first.
TEST(BlendRows, CopyFormBlendsTheModulatedSourceOver) {
    struct Case {
        std::uint8_t row[4], source[4], modulate[4], expected[4];
    };
    const Case cases[] = {
        {{10, 20, 30, 40}, {200, 100, 50, 255}, {255, 255, 255, 255}, {200, 100, 50, 255}},
        {{10, 20, 30, 40}, {200, 100, 50, 0}, {255, 255, 255, 255}, {10, 20, 30, 40}},
        {{0, 0, 0, 255}, {255, 255, 255, 128}, {255, 255, 255, 255}, {128, 128, 128, 255}},
        {{0, 0, 0, 0}, {255, 255, 255, 255}, {255, 0, 128, 255}, {255, 0, 128, 255}},
        {{100, 100, 100, 255}, {255, 255, 255, 255}, {255, 255, 255, 0}, {100, 100, 100, 255}},
        {{0, 0, 0, 0}, {255, 255, 255, 255}, {255, 255, 255, 51}, {51, 51, 51, 51}},
    };
    for (const BlendCopyRowForm& form : blendCopyRowForms())
        for (const Case& c : cases) {
            std::uint8_t row[4];
            std::copy(std::begin(c.row), std::end(c.row), row);
            form.blend(row, c.source, 1, c.modulate);
            EXPECT_EQ(std::vector<int>(row, row + 4),
                      std::vector<int>(std::begin(c.expected), std::end(c.expected)))
                << form.name << ": source alpha " << int{c.source[3]} << ", modulate alpha "
                << int{c.modulate[3]};
        }
}

}  // namespace
}  // namespace platform::render
