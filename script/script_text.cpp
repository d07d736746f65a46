/*
 * Converts text and numbers where they cross into or out of the interpreter, one character at a
 * time with no encoding table, so U+0141 goes in as 0x41 and comes back as "A".
 */
#include "script/script_text.h"

#include <cstdio>

std::string ScriptTextToBytes(const std::u16string& text) {
  std::string bytes(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
  return bytes;
}

std::u16string ScriptTextFromBytes(const char* bytes, std::size_t length) {
  std::u16string text;
  if (bytes == nullptr) return text;
  text.resize(length);
  // Without the unsigned cast, byte 0xE9 could sign-extend to 0xFFE9 where char is signed.
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<unsigned char>(bytes[i]);
  return text;
}

std::string ScriptNumberToBytes(double number) {
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%.14g", number);
  if (n < 0) return std::string();
  return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}
