#include "platform/render/blend_rows.h"

#include <cstdint>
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

}  // namespace
}  // namespace platform::render
