// The draw's pure rules: which extra sequence an answer calls for, which position of a card is
// its first in the draw, and which answers the flow refuses before it takes any step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/screens/draw/draw_answer.h"
#include "app/screens/draw/draw_controller.h"

namespace Pallix {
namespace {

// For 12 and 11 cards the count alone decides and the flag is ignored: 12 gives 1 and 11 gives 0
// with or without the secret. Only at 10 does the flag matter, giving 2 or -1. Every other count
// gives -1, so 9 with the secret must not start the secret sequence.
TEST(AnimNum, FollowsTheNumberOfCardsAndTheSecretFlag) {
    struct Row {
        int cards;
        bool secret;
        int animNum;
    };
    for (const Row& row : std::vector<Row>{{12, false, 1},
                                           {12, true, 1},
                                           {11, false, 0},
                                           {11, true, 0},
                                           {10, true, 2},
                                           {10, false, -1},
                                           {9, true, -1},
                                           {1, false, -1},
                                           {0, false, -1},
                                           {13, true, -1}})
        EXPECT_EQ(DrawController::AnimNum(row.cards, row.secret), row.animNum)
            << row.cards << " cards, secret " << row.secret;
}

// True marks a card not seen earlier in the draw, so for card 4 position 0 is true while 2 and 3
// are false. Card 0 is an ordinary card: it counts as first at position 4 and as a repeat at 7.
TEST(CheckDuplicate, OnlyTheFirstPositionOfACardCounts) {
    const std::vector<int> cards{4, 7, 4, 4, 0, 7, 29, 0};
    const std::vector<bool> first{true, true, false, false, true, false, true, false};
    for (int i = 0; i < static_cast<int>(cards.size()); ++i)
        EXPECT_EQ(DrawController::CheckDuplicate(cards, i), first[static_cast<std::size_t>(i)])
            << "position " << i;
}

DrawAnswer answerOf(std::vector<int> cards, bool bonus, bool secret) {
    DrawAnswer answer;
    answer.cardNums = std::move(cards);
    answer.isBonusChance = bonus;
    answer.isIncludeSecret = secret;
    return answer;
}

// Cards are 0-based, so n itself is left out: 10 gives 0 to 9.
std::vector<int> cardsUpTo(int n) {
    std::vector<int> cards;
    for (int i = 0; i < n; ++i)
        cards.push_back(i);
    return cards;
}

// The checks run against a theme of 30 cards, which makes 0 to 29 the valid numbers.
TEST(DrawAnswerCheck, TakesWhatTheFlowCanShowAndRefusesTheRest) {
    struct Row {
        const char* what;
        DrawAnswer answer;
        bool accepted;
    };
    // Accepted counts are 10 without the bonus and 11 or 12 with it. The row with 29 twice shows
    // both that the highest number is valid and that a repeated card is no reason to refuse; 30
    // and -1 lie just outside the range.
    const std::vector<Row> rows{
        {"ten cards", answerOf(cardsUpTo(10), false, false), true},
        {"ten with the secret", answerOf(cardsUpTo(10), false, true), true},
        {"eleven with the bonus", answerOf(cardsUpTo(11), true, false), true},
        {"twelve with the bonus and the secret", answerOf(cardsUpTo(12), true, true), true},
        {"the last card of the theme", answerOf({29, 29, 0, 1, 2, 3, 4, 5, 6, 7}, false, false),
         true},
        {"eleven without the bonus", answerOf(cardsUpTo(11), false, false), false},
        {"twelve without the bonus", answerOf(cardsUpTo(12), false, true), false},
        {"the bonus with ten", answerOf(cardsUpTo(10), true, false), false},
        {"the secret with nine", answerOf(cardsUpTo(9), false, true), false},
        {"thirteen", answerOf(cardsUpTo(13), true, false), false},
        {"none", answerOf({}, false, false), false},
        {"a card past the theme", answerOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 30}, false, false), false},
        {"a negative card", answerOf({0, 1, 2, 3, -1, 5, 6, 7, 8, 9}, false, false), false},
    };
    for (const Row& row : rows) {
        // A refusal has to be a MalformedDrawAnswer; another exception type fails the row too.
        if (row.accepted)
            EXPECT_NO_THROW(row.answer.check(30)) << row.what;
        else
            EXPECT_THROW(row.answer.check(30), MalformedDrawAnswer) << row.what;
    }
}

}  // namespace
}  // namespace Pallix
