// Text crossing between the engine's 16-bit strings and the interpreter's
// byte strings: one byte per character, the low 8 bits going in and each
// byte widened coming out.
#pragma once

#include <cstddef>
#include <string>

std::string ScriptTextToBytes(const std::u16string& text);
std::u16string ScriptTextFromBytes(const char* bytes, std::size_t length);
// A number as the scripts' classic tostring shows it ("%.14g": 42, 0.5, 1e+15).
std::string ScriptNumberToBytes(double number);
