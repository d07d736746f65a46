// Splits a text at a separator and hands the pieces out one by one. The world
// table keeps one for the whole run: the page body goes in, one entry per
// token comes out, and the cursor is rewound after every draw.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/platform.h"

class TextTokenizer {
 public:
  TextTokenizer() = default;

  // A new tokenizer holding the text, not yet split.
  static TextTokenizer* Create(const Text& text);

  // Replaces the text; the tokens and the cursor stay as they are.
  void SetText(const Text& text);
  const Text& GetText() const;
  const Text& ToString() const;

  // Replaces the tokens by the pieces between separators, then Reset. k
  // separators give k + 1 tokens, empty pieces included; an empty text gives
  // one empty token. An empty separator matches nowhere: the whole text is
  // the one token.
  void Split(const Text& separator);
  int Count() const;
  // The token under the cursor, moving the cursor on; "" once none is left.
  Text NextToken();
  void Reset();
  int HasMoreTokens() const;
  std::vector<Text> ToArray() const;
  std::vector<Text> SplitToArray(const Text& separator);

 private:
  Text text_;
  std::vector<Text> tokens_;
  std::size_t cursor_ = 0;  // index of the next token; tokens_.size() = none left
};
