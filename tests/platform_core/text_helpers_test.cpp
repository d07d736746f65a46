/*
 * Runs the number, text and maths helpers of the platform layer on fixed inputs and compares the
 * results. string_to_int, string_slice, string_mid and string_find run from tables: a struct holds
 * one case, a TEST_P body makes the call, and PrintTo gives gtest a readable form of the case. The
 * other helpers are called directly. The tables include the limits: INT_MIN and INT_MAX, positions
 * outside the text and empty input.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/platform.h"

namespace {
struct ToIntCase {
  const char* text;
  int expected;
};
// gtest finds this by argument-dependent lookup, so it has to be in the namespace of ToIntCase.
// Without it gtest would show the case as raw bytes.
void PrintTo(const ToIntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StringToInt : public ::testing::TestWithParam<ToIntCase> {};

TEST_P(StringToInt, ReadsLeadingNumber) {
  EXPECT_EQ(string_to_int(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Blanks, a sign and a prefix may come first, $ for hexadecimal and % for binary; reading stops at
// the first character that is no digit of that base. So %102 reads binary 10 and gives 2, and -$10
// gives -16. Without a digit the result is 0. Values out of range stop at INT_MIN or INT_MAX, and
// leading zeros do not count as overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringToInt,
    ::testing::Values(ToIntCase{"42", 42}, ToIntCase{" -12x", -12}, ToIntCase{"\t+7", 7}, ToIntCase{"$1F", 31},
                      ToIntCase{"$ff", 255}, ToIntCase{"-$10", -16}, ToIntCase{"%101", 5}, ToIntCase{"%102", 2},
                      ToIntCase{"", 0}, ToIntCase{"   ", 0}, ToIntCase{"abc", 0}, ToIntCase{"-", 0},
                      ToIntCase{"$", 0}, ToIntCase{"%", 0}, ToIntCase{"$G", 0}, ToIntCase{"1 2", 1},
                      ToIntCase{"87\r", 87}, ToIntCase{"12345678901234567890", INT_MAX},
                      ToIntCase{"-12345678901234567890", INT_MIN}, ToIntCase{"2147483647", INT_MAX},
                      ToIntCase{"2147483648", INT_MAX}, ToIntCase{"-2147483648", INT_MIN},
                      ToIntCase{"-2147483649", INT_MIN}, ToIntCase{"$FFFFFFFFFF", INT_MAX},
                      ToIntCase{"0000000000000000000000000000000000000009", 9}));

TEST(StringFromNumbers, IntAndFloat) {
  EXPECT_EQ(string_from_int(-305), "-305");
  EXPECT_EQ(string_from_int(0), "0");
  EXPECT_EQ(string_from_float(0.1f), "0.100000001");  // the float's nine significant digits
  EXPECT_EQ(string_from_float(2.5), "2.5");
  EXPECT_EQ(string_from_float(1.0 / 3.0), "0.333333333");
  // Nine digits hold for large values too: the final 012 is lost and the exponent form appears.
  EXPECT_EQ(string_from_float(123456789012.0), "1.23456789e+11");
}

TEST(StringFromChar, TakesTheLowByte) {
  EXPECT_EQ(string_from_char(65), "A");
  // 322 is 0x142, and its low byte 0x42 is B.
  EXPECT_EQ(string_from_char(256 + 66), "B");
  const Text latin = string_from_char(0xE9);
  ASSERT_EQ(latin.size(), 1u);
  // Where char is signed, latin[0] is -23 and would not equal 233 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(latin[0]), 0xE9);
}

struct SliceCase {
  const char* text;
  int start, end;
  const char* expected;
};
void PrintTo(const SliceCase& c, std::ostream* os) { *os << '"' << c.text << "\" " << c.start << " " << c.end; }
class StringSlice : public ::testing::TestWithParam<SliceCase> {};
TEST_P(StringSlice, ClampsToTheText) {
  const auto& c = GetParam();
  EXPECT_EQ(string_slice(c.text, c.start, c.end), c.expected) << c.start << ".." << c.end;
}
// Positions count from 0 and end is exclusive, so 1 to 3 takes the characters at 1 and 2. A start
// of -5 becomes 0 and an end of 100 becomes 6. An end before the start gives an empty text; the
// two are not swapped.
INSTANTIATE_TEST_SUITE_P(Cases, StringSlice,
                         ::testing::Values(SliceCase{"abcdef", 1, 3, "bc"}, SliceCase{"abcdef", -5, 2, "ab"},
                                           SliceCase{"abcdef", 4, 100, "ef"}, SliceCase{"abcdef", 3, 3, ""},
                                           SliceCase{"abcdef", 5, 2, ""}, SliceCase{"abcdef", 50, 60, ""},
                                           SliceCase{"", 0, 5, ""}, SliceCase{"abc", INT_MIN, INT_MAX, "abc"}));

struct MidCase {
  const char* text;
  int start, count;
  const char* expected;
};
void PrintTo(const MidCase& c, std::ostream* os) { *os << '"' << c.text << "\" " << c.start << " " << c.count; }
class StringMid : public ::testing::TestWithParam<MidCase> {};
TEST_P(StringMid, OneBasedAndClamped) {
  const auto& c = GetParam();
  EXPECT_EQ(string_mid(c.text, c.start, c.count), c.expected) << c.start << "," << c.count;
}
// A count of -1 takes the rest of the text. Positions before 1 use up the count without giving
// characters: start -2 with count 5 covers -2 to 2, of which 1 and 2 exist, so the result is "ab".
// The INT_MAX pair would overflow an int if start and count were simply added.
INSTANTIATE_TEST_SUITE_P(Cases, StringMid,
                         ::testing::Values(MidCase{"abcdef", 2, 3, "bcd"}, MidCase{"abcdef", 1, -1, "abcdef"},
                                           MidCase{"abcdef", 4, -1, "def"}, MidCase{"abcdef", 5, 10, "ef"},
                                           MidCase{"abcdef", 0, 2, "a"}, MidCase{"abcdef", -2, 5, "ab"},
                                           MidCase{"abcdef", 7, 1, ""}, MidCase{"abcdef", 2, 0, ""},
                                           MidCase{"abc", INT_MAX, INT_MAX, ""}, MidCase{"abc", INT_MIN, INT_MAX, ""},
                                           MidCase{"abc", 2, INT_MAX, "bc"}));

struct FindCase {
  const char* text;
  const char* sub;
  int start, expected;
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << '"' << c.text << "\" \"" << c.sub << "\" " << c.start; }
class StringFind : public ::testing::TestWithParam<FindCase> {};
TEST_P(StringFind, ZeroBasedFromStart) {
  const auto& c = GetParam();
  EXPECT_EQ(string_find(c.text, c.sub, c.start), c.expected) << c.sub << " from " << c.start;
}
// The second <br> begins at 6, so a search from 2 finds it and one from 7 gives -1. A negative
// start counts as 0, and a start past the end finds nothing.
INSTANTIATE_TEST_SUITE_P(Cases, StringFind,
                         ::testing::Values(FindCase{"a<br>b<br>", "<br>", 0, 1}, FindCase{"a<br>b<br>", "<br>", 2, 6},
                                           FindCase{"a<br>b<br>", "<br>", 7, -1}, FindCase{"abc", "z", 0, -1},
                                           FindCase{"abc", "a", -10, 0}, FindCase{"abc", "c", 1000, -1},
                                           FindCase{"abc", "abcd", 0, -1}, FindCase{"", "a", 0, -1}));

TEST(StringReplaceAll, NonOverlappingLeftToRight) {
  EXPECT_EQ(string_replace_all("a b c", " ", "%20"), "a%20b%20c");
  // The matches are the pairs at 0 and 2; the overlapping one at 1 is passed over.
  EXPECT_EQ(string_replace_all("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(string_replace_all("aaa", "a", "aa"), "aaaaaa");  // the replacement is not searched again
  EXPECT_EQ(string_replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(string_replace_all("abc", "bc", ""), "a");
}

TEST(StringCompare, SignAndLatin1Order) {
  EXPECT_EQ(string_compare("abc", "abc"), 0);
  EXPECT_LT(string_compare("abc", "abd"), 0);
  EXPECT_GT(string_compare("abc", "ab"), 0);
  // 0xE9 is 233 and z is 122. As signed bytes 0xE9 would be -23 and sort first.
  EXPECT_GT(string_compare(string_from_char(0xE9), "z"), 0);  // bytes compare unsigned
}

TEST(StringCase, AsciiLettersOnly) {
  EXPECT_EQ(string_upper("ab-Z9"), "AB-Z9");
  EXPECT_EQ(string_lower("AB-z9"), "ab-z9");
}

TEST(Maths, Degrees) {
  EXPECT_NEAR(sin_degrees(30), 0.5, 1e-12);
  EXPECT_NEAR(cos_degrees(60), 0.5, 1e-12);
  // The y value comes first: (0, -1) points left and gives 180, (-1, 0) points down and gives -90.
  // The small tolerance is there because the conversion between degrees and radians rounds.
  EXPECT_NEAR(atan2_degrees(1, 1), 45, 1e-12);
  EXPECT_NEAR(atan2_degrees(0, -1), 180, 1e-12);
  EXPECT_NEAR(atan2_degrees(-1, 0), -90, 1e-12);
  EXPECT_DOUBLE_EQ(sqrt_double(2.25), 1.5);
  EXPECT_DOUBLE_EQ(pow_double(2, 10), 1024);
}
}  // namespace
