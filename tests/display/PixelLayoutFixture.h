// A test fixture parameterised by the pixel layout: each test runs once in
// 5-6-5 and once in 5-5-5, and the process goes back to 5-6-5 afterwards.
#pragma once

#include "core/PixelFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace torivela::test {

class PixelLayoutTest : public ::testing::TestWithParam<PixelLayout> {
protected:
    void SetUp() override { SetPixelLayout(GetParam()); }
    void TearDown() override { SetPixelLayout(PixelLayout::Rgb565); }
    bool Is565() const { return GetParam() == PixelLayout::Rgb565; }
};

inline std::string LayoutName(const ::testing::TestParamInfo<PixelLayout>& info) {
    return info.param == PixelLayout::Rgb565 ? "Rgb565" : "Rgb555";
}

} // namespace torivela::test

#define TORIVELA_BOTH_LAYOUTS(suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Layouts, suite,                                                                            \
        ::testing::Values(::torivela::PixelLayout::Rgb565, ::torivela::PixelLayout::Rgb555),       \
        ::torivela::test::LayoutName)
