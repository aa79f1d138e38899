/*
 * Checks the message TranslationRoomText gives for a translation of a given length, and whether
 * TranslationTooLong flags that length. Each case pairs a length with the exact expected text,
 * taken from both sides of the limit. An empty expected text means that no message is shown.
 */
#include "ui/main/TranslationRoom.h"

#include "files/TextField.h"

#include <gtest/gtest.h>

namespace {

struct TQMRoomCase {
    qsizetype Length;
    const char* Text;
};

// Names a case in test output by its length alone, so a failing case reads as "512 characters".
void PrintTo(const TQMRoomCase& Case, std::ostream* Out) {
    *Out << Case.Length << " characters";
}

class TranslationRoomTest : public ::testing::TestWithParam<TQMRoomCase> {};

TEST_P(TranslationRoomTest, SaysTheRoomLeftOrThatTheTextCannotBeSaved) {
    EXPECT_EQ(TranslationRoomText(GetParam().Length).toStdString(), GetParam().Text);
    // The flag is compared with kMaxTextLength itself rather than with a fixed number.
    EXPECT_EQ(TranslationTooLong(GetParam().Length), GetParam().Length > kMaxTextLength);
}

INSTANTIATE_TEST_SUITE_P(Lengths, TranslationRoomTest,
                         ::testing::Values(TQMRoomCase{0, ""}, TQMRoomCase{400, ""},
                                           TQMRoomCase{401, "110 of 511 characters left"},
                                           TQMRoomCase{510, "1 of 511 characters left"},
                                           TQMRoomCase{511, "0 of 511 characters left"},
                                           TQMRoomCase{512, "Too long to save: 512 of at most 511 characters"},
                                           TQMRoomCase{2000, "Too long to save: 2000 of at most 511 characters"}));

} // namespace
