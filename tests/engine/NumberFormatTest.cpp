/*
 * Checks two float formats: a general one that turns to exponents such as 1E+07, and a fixed one
 * that rounds 99.96 to 100.0.
 */
#include <gtest/gtest.h>

#include "engine/core/NumberFormat.hpp"

using namespace engine;

TEST(NumberFormat, GeneralAndFixedForms) {
    struct Case {
        float v;
        const char* general;
    };
    for (const Case& c :
         {Case{1500.f, "1500"}, Case{0.25f, "0.25"}, Case{1e7f, "1E+07"}, Case{123456.7f, "123456.7"}}) {
        EXPECT_EQ(FormatGeneral(c.v), c.general);
    }
    EXPECT_EQ(FormatFixed(99.96f, 1), "100.0");
    EXPECT_EQ(FormatFixed(-0.01f, 1), "0.0") << "never a negative zero";
}
