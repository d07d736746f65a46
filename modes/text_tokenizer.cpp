#include "modes/text_tokenizer.h"

TextTokenizer* TextTokenizer::Create(const Text& text) {
  auto* tokenizer = new TextTokenizer();
  tokenizer->SetText(text);
  return tokenizer;
}

void TextTokenizer::SetText(const Text& text) { text_ = text; }
const Text& TextTokenizer::GetText() const { return text_; }
const Text& TextTokenizer::ToString() const { return text_; }

void TextTokenizer::Split(const Text& separator) {
  tokens_.clear();
  const std::size_t n = text_.size();
  const std::size_t m = separator.size();
  std::size_t start = 0;  // first character of the piece being collected
  if (m > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      // The separator is compared as if the text went on in spaces, so a
      // separator that ends in spaces can match at the very end.
      bool match = true;
      for (std::size_t j = 0; j < m && match; ++j) {
        const char c = i + j < n ? text_[i + j] : ' ';
        match = c == separator[j];
      }
      if (!match) continue;
      tokens_.push_back(text_.substr(start, i - start));
      i += m - 1;
      start = i + 1;
    }
  }
  // What follows the last separator; empty when it ended the text (or ran
  // past it).
  tokens_.push_back(start < n ? text_.substr(start) : Text());
  Reset();
}

int TextTokenizer::Count() const { return static_cast<int>(tokens_.size()); }

Text TextTokenizer::NextToken() {
  if (cursor_ >= tokens_.size()) return {};
  return tokens_[cursor_++];
}

void TextTokenizer::Reset() { cursor_ = 0; }

int TextTokenizer::HasMoreTokens() const { return cursor_ < tokens_.size() ? 1 : 0; }

std::vector<Text> TextTokenizer::ToArray() const { return tokens_; }

std::vector<Text> TextTokenizer::SplitToArray(const Text& separator) {
  Split(separator);
  return ToArray();
}
