// Helpers the script engine's tests share: text between the engine's 16-bit
// strings and byte strings, and defining a script's globals.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "script/script_engine.h"

inline std::u16string U(const std::string& bytes) {
  std::u16string text;
  for (unsigned char c : bytes) text.push_back(c);
  return text;
}

inline std::string Narrow(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) bytes.push_back(static_cast<char>(c));
  return bytes;
}

inline bool Contains(const std::u16string& text, const std::string& part) {
  return Narrow(text).find(part) != std::string::npos;
}

// Loads and runs a script, failing the test with the engine's message.
inline void Define(ScriptEngine& engine, const std::string& script) {
  ASSERT_EQ(engine.LoadScript(U(script)), 1) << Narrow(engine.ErrorText());
  ASSERT_EQ(engine.Run(), 1) << Narrow(engine.ErrorText());
}
