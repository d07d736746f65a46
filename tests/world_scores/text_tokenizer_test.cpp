#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modes/text_tokenizer.h"

namespace {

using Tokens = std::vector<std::string>;

struct SplitCase {
  std::string text, separator;
  Tokens tokens;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.text << "\" at \"" << c.separator << '"'; }

class TokenizerSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TokenizerSplit, GivesThePiecesBetweenSeparators) {
  const SplitCase& c = GetParam();
  std::unique_ptr<TextTokenizer> t(TextTokenizer::Create(c.text));
  t->Split(c.separator);
  EXPECT_EQ(t->ToArray(), c.tokens);
  EXPECT_EQ(t->Count(), static_cast<int>(c.tokens.size()));
  // The cursor stands on the first token after a split.
  Tokens handedOut;
  while (t->HasMoreTokens() == 1) handedOut.push_back(t->NextToken());
  EXPECT_EQ(handedOut, c.tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerSplit,
    ::testing::Values(
        SplitCase{"[ann][500]<br><br>[bob][300]", "<br>", {"[ann][500]", "", "[bob][300]"}},
        SplitCase{"[ann][500]<br>[bob][300]<br>", "<br>", {"[ann][500]", "[bob][300]", ""}},
        SplitCase{"", "<br>", {""}}, SplitCase{"<br>", "<br>", {"", ""}},
        SplitCase{"<br><br><br>", "<br>", {"", "", "", ""}}, SplitCase{"no separator", "<br>", {"no separator"}},
        // A separator cut short by the end of the text is no separator.
        SplitCase{"tail<br", "<br>", {"tail<br"}}, SplitCase{"<", "<br>", {"<"}},
        // Past the end the text reads as spaces, so a separator ending in a
        // space matches at the very end.
        SplitCase{"ab", "b ", {"a", ""}}, SplitCase{"a,b,,c", ",", {"a", "b", "", "c"}},
        SplitCase{"aaaa", "aa", {"", "", ""}},
        // An empty separator matches nowhere: the split ends with the whole text.
        SplitCase{"abc", "", {"abc"}}, SplitCase{"", "", {""}}));

TEST(Tokenizer, NewTokenizerIsEmpty) {
  TextTokenizer t;
  EXPECT_EQ(t.GetText(), "");
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.HasMoreTokens(), 0);
  EXPECT_EQ(t.NextToken(), "");
  EXPECT_TRUE(t.ToArray().empty());
}

TEST(Tokenizer, CreateHoldsTheTextWithoutSplitting) {
  std::unique_ptr<TextTokenizer> t(TextTokenizer::Create("a<br>b"));
  EXPECT_EQ(t->GetText(), "a<br>b");
  EXPECT_EQ(t->ToString(), "a<br>b");
  EXPECT_EQ(t->Count(), 0);
  EXPECT_EQ(t->HasMoreTokens(), 0);
}

TEST(Tokenizer, CursorStaysAtTheEndAndResetRewinds) {
  std::unique_ptr<TextTokenizer> t(TextTokenizer::Create("x;y"));
  t->Split(";");
  EXPECT_EQ(t->NextToken(), "x");
  EXPECT_EQ(t->HasMoreTokens(), 1);
  EXPECT_EQ(t->NextToken(), "y");
  EXPECT_EQ(t->HasMoreTokens(), 0);
  EXPECT_EQ(t->NextToken(), "");
  EXPECT_EQ(t->NextToken(), "");
  EXPECT_EQ(t->HasMoreTokens(), 0);
  t->Reset();
  EXPECT_EQ(t->HasMoreTokens(), 1);
  EXPECT_EQ(t->NextToken(), "x");
}

TEST(Tokenizer, SetTextKeepsTokensAndCursorUntilTheNextSplit) {
  std::unique_ptr<TextTokenizer> t(TextTokenizer::Create("a;b;c"));
  t->Split(";");
  EXPECT_EQ(t->NextToken(), "a");
  t->SetText("z");
  EXPECT_EQ(t->GetText(), "z");
  EXPECT_EQ(t->Count(), 3);
  EXPECT_EQ(t->NextToken(), "b");
  EXPECT_EQ(t->SplitToArray(";"), (Tokens{"z"}));
  EXPECT_EQ(t->NextToken(), "z");
}

TEST(Tokenizer, ResplitReplacesTheTokens) {
  std::unique_ptr<TextTokenizer> t(TextTokenizer::Create("1,2,3,4"));
  EXPECT_EQ(t->SplitToArray(","), (Tokens{"1", "2", "3", "4"}));
  t->SetText("5");
  t->Split(",");
  EXPECT_EQ(t->Count(), 1);
  EXPECT_EQ(t->ToArray(), (Tokens{"5"}));
}

TEST(Tokenizer, AMegabyteOfSeparatorsSplitsIntoEveryEmptyPiece) {
  std::string text;
  for (int i = 0; i < 262144; ++i) text += "<br>";
  std::unique_ptr<TextTokenizer> t(TextTokenizer::Create(text));
  t->Split("<br>");
  EXPECT_EQ(t->Count(), 262145);
}

}  // namespace
