#include <gtest/gtest.h>

#include <string>

#include "ui/grid/DigitsAlikeCheck.h"

namespace {

// A font of fixed-width characters, each 10 units, but for one pair of
// characters that it draws closer together: a digit that sits beside a
// neighbour that kerns with it.
DigitsAlikeCheck::Measure KerningFont(std::string pair, int *measured = nullptr) {
    return [pair, measured](const std::string &text) {
        if (measured)
            ++*measured;
        int width = 10 * static_cast<int>(text.size());
        if (!pair.empty() && text.find(pair) != std::string::npos)
            width -= 3;
        return width;
    };
}

TEST(DigitsAlikeCheckTest, TakenInStepsGivesTheAnswerOfTakingItAtOnce) {
    // No kerning; a digit after a period, before a comma, after a Han
    // character, after the last of the Japanese neighbours and after a
    // letter; and a pair of kana, which kern with no digit between them.
    const std::string pairs[] = {"", ".7", "3,", "本1", "　9", "a5", "アア"};
    for (const std::string &pair : pairs) {
        SCOPED_TRACE(pair);
        DigitsAlikeCheck atOnce(KerningFont(pair));
        DigitsAlikeCheck inSteps(KerningFont(pair));
        int steps = 0;
        while (!inSteps.Step(7))
            ++steps;
        EXPECT_EQ(inSteps.Result(), atOnce.Finish());
        EXPECT_EQ(*inSteps.Result(), pair.empty() || pair == "アア");
        // A font without kerning takes every case; one that kerns a digit
        // is found out at that digit's case.
        if (pair.empty()) {
            EXPECT_GT(steps, 50);
        }
    }
}

TEST(DigitsAlikeCheckTest, StepsTakeOnlyTheCasesAskedForAndStopAtTheAnswer) {
    int measured = 0;
    DigitsAlikeCheck check(KerningFont("", &measured));
    EXPECT_FALSE(check.Step(0));
    EXPECT_EQ(measured, 0);
    EXPECT_FALSE(check.Step(3));
    // Each case lays out the ten digits.
    EXPECT_EQ(measured, 30);
    EXPECT_TRUE(check.Finish());
    const int all = measured;
    EXPECT_TRUE(check.Step(5));
    EXPECT_EQ(measured, all);
}

TEST(DigitsAlikeCheckTest, StartsOverForANewFont) {
    std::string pair;
    DigitsAlikeCheck check([&pair](const std::string &text) { return KerningFont(pair)(text); });
    EXPECT_TRUE(check.Finish());
    pair = "-4";
    EXPECT_TRUE(check.Finish());
    check.Restart();
    EXPECT_FALSE(check.Result().has_value());
    EXPECT_FALSE(check.Finish());
}

} // namespace
