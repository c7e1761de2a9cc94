/*
 * Checks that number parsing and three number formats give the same results under several
 * process-wide locales as under "C". Each case sets its locale, runs the same fixed expectations
 * and is put back to "C" even when it skips.
 */
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace {

// Switches the process to a locale for one test and back to "C" afterwards.
class LocaleIndependenceTest : public testing::TestWithParam<const char *> {
  protected:
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(LocaleIndependenceTest, RulesIgnoreTheLocaleSeparators) {
    if (std::setlocale(LC_ALL, GetParam()) == nullptr) {
        GTEST_SKIP() << "locale not installed: " << GetParam();
    }
    // A parser that followed de_DE would stop 12.5 at the point and accept 12,5, so both spellings
    // are tried.
    EXPECT_EQ(ParseNumber("12.5"), Extended(12.5));
    EXPECT_THROW(ParseNumber("12,5"), ConversionError);
    EXPECT_EQ(FormatGeneral(0.3), "0.3");
    EXPECT_EQ(FormatFixed(1234.125, 2), "1234.13");
    EXPECT_EQ(FormatGrouped(1234567.5), "1,234,568");
    EXPECT_EQ(FormatGeneral(-2.25e20), "-2.25E20");
}

// "" takes the locale of the environment, e.g. LC_ALL=de_DE.UTF-8.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleIndependenceTest,
                         testing::Values("", "de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8"),
                         [](const auto &info) {
                             std::string name = *info.param == '\0' ? "Environment" : info.param;
                             // gtest takes only letters, digits and underscores in a case name:
                             // de_DE.UTF-8 becomes de_DE_UTF_8.
                             for (char &c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
