/*
 * Drives ScriptEngine, a host wrapper around a Lua state, and checks the results, errors and
 * queued arguments it records. Most tests define global script functions with Define, queue
 * arguments, call CallFunction and read the result back; the native functions near the top work
 * the other way, reading arguments and pushing results while a script calls them. Error code 1
 * stands for a run-time error, 2 for a file error, 3 for a syntax error or refused binary chunk, 4
 * for lack of memory, and 0 goes with the engine's own refusals. Many tests finish with lua_gettop
 * at 0, because values left on the stack would pile up from call to call.
 */
#include "script/script_engine.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

#include "tests/script/script_test_support.h"

namespace {

// Makes a new directory at each call. mkdtemp writes the final name over the X characters, so it
// needs the string's own writable buffer. On failure the test is marked failed and an empty string
// comes back.
std::string FreshDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fizz_script_XXXXXX").string();
  const char* dir = mkdtemp(pattern.data());
  EXPECT_NE(dir, nullptr);
  return dir ? dir : "";
}

// Binary mode and an explicit length keep the bytes of compiled chunks intact, zeros included. A
// failed open ends only this helper; the calling test goes on.
void WriteFile(const std::string& path, const std::string& content) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
}

// What the natives below last read.
std::u16string readText;
double readNumber;
int readInt;

// Echoes argument 1 and notes it in readText. As with any Lua native, the returned number says how
// many pushed values are results.
int ReadString(ScriptEngine& e, lua_State* L) {
  readText = e.ArgString(L, 1);
  e.ReturnString(L, readText);
  return 1;
}
int ReadNumber(ScriptEngine& e, lua_State* L) {
  readNumber = e.ArgNumber(L, 1);
  e.ReturnNumber(L, readNumber);
  return 1;
}
int ReadInt(ScriptEngine& e, lua_State* L) {
  readInt = e.ArgInt(L, 1);
  e.ReturnNumber(L, readInt);
  return 1;
}
// Pushes one value of each type, in the order the script receives them; the nonzero 7 stands for
// true.
int ThreeResults(ScriptEngine& e, lua_State* L) {
  e.ReturnString(L, u"abc");
  e.ReturnNumber(L, 42.0);
  e.ReturnBoolean(L, 7);
  return 3;
}
// Pushes one value but reports fifty, so the engine has to limit the count itself.
int ClaimsTooMany(ScriptEngine& e, lua_State* L) {
  e.ReturnNumber(L, 1.0);
  return 50;
}
int Throws(ScriptEngine&, lua_State*) { throw std::runtime_error("host function gave up"); }
// Asks for a stop in the middle of a call and then still pushes a result, so the interpreter has
// to outlive the Stop.
int StopsEngine(ScriptEngine& e, lua_State* L) {
  e.Stop();
  e.ReturnNumber(L, 5.0);
  return 1;
}
// Returns 1, 2, ..., n.
int Count(ScriptEngine& e, lua_State* L) {
  // The script chooses n, so the pushes can exceed the stack room Lua grants a native, and the
  // engine must make more.
  const int n = e.ArgInt(L, 1);
  for (int i = 1; i <= n; ++i) e.ReturnNumber(L, i);
  return n;
}

// An allocator for a live state that refuses one growing allocation, the
// one numbered failAt (from 0), and with `persistent` every one after it.
struct FailingAllocator {
  // The state's own allocator, which serves each request that is not refused and also releases the
  // blocks made before the swap.
  lua_Alloc original = nullptr;
  void* originalData = nullptr;
  long failAt = -1;  // negative: refuse nothing
  bool persistent = true;
  // Counts growing requests only while failAt is not negative, so numbering starts when a test
  // arms the allocator.
  long count = 0;
  // Tells a test whether the request numbered failAt was reached at all.
  bool refused = false;
};

void* FailingAlloc(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
  auto* a = static_cast<FailingAllocator*>(data);
  // Lua relies on freeing and shrinking to succeed, so only growing requests are refused.
  if (newSize > oldSize && a->failAt >= 0) {
    const long n = a->count++;
    // With failAt 2, request 2 is refused, and with persistent also 3, 4 and so on.
    if (n == a->failAt || (a->persistent && n > a->failAt)) {
      a->refused = true;
      return nullptr;
    }
  }
  return a->original(a->originalData, block, oldSize, newSize);
}

void InstallFailingAllocator(lua_State* L, FailingAllocator& a) {
  // The old function and its data belong together and are both saved before being replaced, since
  // FailingAlloc forwards to them.
  a.original = lua_getallocf(L, &a.originalData);
  lua_setallocf(L, FailingAlloc, &a);
}

}  // namespace

TEST(ScriptEngine, NewEngineIsStartedWithNothingRecorded) {
  ScriptEngine engine;
  EXPECT_EQ(engine.IsStarted(), 1);
  EXPECT_NE(engine.state, nullptr);
  // Kind -1 means that no result has been recorded yet.
  EXPECT_EQ(engine.ResultKind(), -1);
  EXPECT_EQ(engine.ErrorCode(), 0);
  EXPECT_TRUE(engine.ErrorText().empty());
  EXPECT_TRUE(engine.scriptText.empty());
  EXPECT_TRUE(engine.arguments.empty());
  EXPECT_EQ(engine.ResultNumber(), 0.0);
  EXPECT_EQ(engine.ResultBoolean(), 0);
  EXPECT_TRUE(engine.ResultString().empty());
}

TEST(ScriptEngine, RunBeforeAnyLoadFails) {
  ScriptEngine engine;
  EXPECT_EQ(engine.Run(), 0);
  EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: No script text to execute");
  EXPECT_EQ(engine.ErrorCode(), 0);
}

TEST(ScriptEngine, SyntaxErrorKeepsMessageAndLeavesNothingToRun) {
  ScriptEngine engine;
  EXPECT_EQ(engine.LoadScript(u"x = = 1"), 0);
  EXPECT_EQ(engine.ErrorCode(), 3);
  // The chunk is named by its own source.
  EXPECT_TRUE(Contains(engine.ErrorText(), "[string \"x = = 1\"]:1:")) << Narrow(engine.ErrorText());
  EXPECT_TRUE(engine.scriptText.empty());
  // The failed load cleared the script text, so Run gives its own refusal rather than the syntax
  // error again.
  EXPECT_EQ(engine.Run(), 0);
  EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: No script text to execute");
}

// A success does not reset the error code or text, so a caller has to judge a call by its return
// value.
TEST(ScriptEngine, SuccessKeepsTheLastFailure) {
  ScriptEngine engine;
  ASSERT_EQ(engine.CallFunction(u"missing", 1), 0);
  const std::u16string message = engine.ErrorText();
  Define(engine, "function f() return 1 end");
  ASSERT_EQ(engine.CallFunction(u"f", 1), 1);
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_EQ(engine.ErrorText(), message);
  EXPECT_EQ(engine.scriptText, u"function f() return 1 end");
}

TEST(ScriptEngine, CallingAMissingGlobalIsARunTimeError) {
  ScriptEngine engine;
  EXPECT_EQ(engine.CallFunction(u"nowhere", 1), 0);
  // The name is looked up as a plain global; it yields nil, and calling nil is what fails.
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_TRUE(Contains(engine.ErrorText(), "attempt to call a nil value")) << Narrow(engine.ErrorText());
}

TEST(ScriptEngine, ErrorRaisedByTheScriptIsReported) {
  ScriptEngine engine;
  // Level 0 keeps Lua from putting a source position before the message, so the text can be
  // compared whole.
  Define(engine, "function boom(n) error('boom ' .. n, 0) end");
  engine.AddNumberArgument(3);
  EXPECT_EQ(engine.CallFunction(u"boom", 0), 0);
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_EQ(engine.ErrorText(), u"boom 3");
}

TEST(ScriptEngine, RunFileOfAMissingFileIsAFileError) {
  ScriptEngine engine;
  const std::string path = FreshDir() + "/absent.lua";
  // Both streams are captured to show that the failure is reported through the engine alone and
  // not printed.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(engine.RunFile(U(path)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(engine.ErrorCode(), 2);
  EXPECT_TRUE(Contains(engine.ErrorText(), path)) << Narrow(engine.ErrorText());
}

TEST(ScriptEngine, RunFileDefinesGlobalsAndPrintsNothingOnFailure) {
  ScriptEngine engine;
  const std::string dir = FreshDir();
  WriteFile(dir + "/good.lua", "function twice(x) return x * 2 end\nreturn 1, 2, 3\n");
  WriteFile(dir + "/bad.lua", "error('file failed', 0)\n");
  ASSERT_EQ(engine.RunFile(U(dir + "/good.lua")), 1) << Narrow(engine.ErrorText());
  EXPECT_EQ(lua_gettop(engine.state), 0);  // the chunk's results are not kept
  // The file's functions stay defined after its chunk has ended: twice(21) gives 42.
  engine.AddNumberArgument(21);
  ASSERT_EQ(engine.CallFunction(u"twice", 1), 1);
  EXPECT_EQ(engine.ResultNumber(), 42.0);

  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(engine.RunFile(U(dir + "/bad.lua")), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_EQ(engine.ErrorText(), u"file failed");
  EXPECT_TRUE(engine.scriptText.empty());
}

TEST(ScriptEngine, BinaryChunksAreRefused) {
  ScriptEngine engine;
  // The escape character followed by Lua is the signature of a precompiled chunk. The filler after
  // it need not be valid, because the chunk is refused for being binary.
  std::string binary = "\x1bLua\x54";
  binary += std::string(40, '\x01');
  EXPECT_EQ(engine.LoadScript(U(binary)), 0);
  EXPECT_EQ(engine.ErrorCode(), 3);
  EXPECT_TRUE(Contains(engine.ErrorText(), "binary")) << Narrow(engine.ErrorText());

  const std::string path = FreshDir() + "/chunk.luac";
  WriteFile(path, binary);
  EXPECT_EQ(engine.RunFile(U(path)), 0);
  EXPECT_EQ(engine.ErrorCode(), 3);
  EXPECT_TRUE(Contains(engine.ErrorText(), "binary")) << Narrow(engine.ErrorText());
}

TEST(ScriptEngine, ChunksCompiledByThisInterpreterAreRefusedToo) {
  ScriptEngine engine;
  // string.dump yields a chunk with a valid header, so damage cannot be the reason for the
  // refusal. If it ever ran, it would set ran to true.
  Define(engine, "function dumped() ran = false return string.dump(function() ran = true end) end\n"
                 "function wasRun() return tostring(ran) end");
  ASSERT_EQ(engine.CallFunction(u"dumped", 1), 1) << Narrow(engine.ErrorText());
  ASSERT_EQ(engine.ResultKind(), 1);
  // The chunk reaches the host as a string result with one character per byte, so narrowing it
  // restores the exact bytes.
  const std::string chunk = Narrow(engine.ResultString());
  ASSERT_EQ(chunk.compare(0, 4, "\x1bLua"), 0);

  EXPECT_EQ(engine.LoadScript(U(chunk)), 0);
  EXPECT_EQ(engine.ErrorCode(), 3);
  EXPECT_TRUE(Contains(engine.ErrorText(), "binary")) << Narrow(engine.ErrorText());
  EXPECT_EQ(engine.Run(), 0);

  // A file is refused whether or not an interpreter line comes first.
  const std::string dir = FreshDir();
  WriteFile(dir + "/plain.luac", chunk);
  // A first line starting with # is skipped when a file is loaded, so the binary signature is met
  // only after it.
  WriteFile(dir + "/marked.luac", "#!/usr/bin/lua\n" + chunk);
  for (const char* name : {"/plain.luac", "/marked.luac"}) {
    EXPECT_EQ(engine.RunFile(U(dir + name)), 0) << name;
    EXPECT_EQ(engine.ErrorCode(), 3) << name;
    EXPECT_TRUE(Contains(engine.ErrorText(), "binary")) << Narrow(engine.ErrorText());
  }
  // The first call set ran to false, so "false" here shows that none of the refused chunks was
  // executed.
  ASSERT_EQ(engine.CallFunction(u"wasRun", 1), 1);
  EXPECT_EQ(engine.ResultString(), u"false");
}

TEST(ScriptEngine, RunFileSkipsAnInterpreterLineAndKeepsLineNumbers) {
  ScriptEngine engine;
  const std::string path = FreshDir() + "/marked.lua";
  WriteFile(path, "#!/usr/bin/env lua\nfunction five() return 5 end\nerror('line three')\n");
  EXPECT_EQ(engine.RunFile(U(path)), 0);
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_EQ(Narrow(engine.ErrorText()), path + ":3: line three");
  ASSERT_EQ(engine.CallFunction(u"five", 1), 1) << Narrow(engine.ErrorText());
  EXPECT_EQ(engine.ResultNumber(), 5.0);
}

// Kinds are 0 for a number, 1 for a string and 2 for a boolean. Only the field belonging to the
// expected kind is compared.
struct ResultCase {
  const char* function;
  // How many results CallFunction is asked for; -1 takes however many the function returns.
  int resultCount;
  int kind;  // expected; kind -2 means "unchanged from the previous call"
  double number;
  int boolean;
  const char* text;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.function << "/" << c.resultCount; }

class ScriptResults : public testing::TestWithParam<ResultCase> {};

TEST_P(ScriptResults, ReadsTheTopValueByKind) {
  const ResultCase& c = GetParam();
  ScriptEngine engine;
  Define(engine,
         "function numeric() return '42' end\n"
         "function real() return 7.5 end\n"
         "function yes() return true end\n"
         "function no() return false end\n"
         "function word() return 'hi' end\n"
         "function nothing() return nil end\n"
         "function tbl() return {} end\n"
         "function five() return 5 end\n"
         "function none() end\n"
         "function pair() return 1, 'two' end\n"
         "function ninetynine() return 99 end\n");
  // Records 99 first, so a call that yields no usable value can be recognised by the 99 still
  // being there.
  ASSERT_EQ(engine.CallFunction(u"ninetynine", 1), 1);
  ASSERT_EQ(engine.CallFunction(U(c.function), c.resultCount), 1) << Narrow(engine.ErrorText());
  if (c.kind == -2) {
    EXPECT_EQ(engine.ResultKind(), 0);
    EXPECT_EQ(engine.ResultNumber(), 99.0);
  } else {
    EXPECT_EQ(engine.ResultKind(), c.kind);
    if (c.kind == 0) {
      EXPECT_EQ(engine.ResultNumber(), c.number);
    } else if (c.kind == 1) {
      EXPECT_EQ(engine.ResultString(), U(c.text));
    } else {
      EXPECT_EQ(engine.ResultBoolean(), c.boolean);
    }
  }
  // Whatever was returned, nothing is left behind on the interpreter stack.
  EXPECT_EQ(lua_gettop(engine.state), 0);
}

// A string that reads as a number, '42', counts as a number. With several results the last one is
// read, hence "two" for pair. Asking five for three results pads the list with nils, so the top
// value is nil and the earlier result stays.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ScriptResults,
    testing::Values(ResultCase{"numeric", 1, 0, 42.0, 0, ""}, ResultCase{"real", 1, 0, 7.5, 0, ""},
                    ResultCase{"yes", 1, 2, 0, 1, ""}, ResultCase{"no", 1, 2, 0, 0, ""},
                    ResultCase{"word", 1, 1, 0, 0, "hi"}, ResultCase{"nothing", 1, -2, 0, 0, ""},
                    ResultCase{"tbl", 1, -2, 0, 0, ""}, ResultCase{"five", 0, -2, 0, 0, ""},
                    ResultCase{"none", 1, -2, 0, 0, ""}, ResultCase{"pair", 2, 1, 0, 0, "two"},
                    ResultCase{"five", 3, -2, 0, 0, ""}, ResultCase{"five", -1, 0, 5.0, 0, ""},
                    ResultCase{"none", -1, -2, 0, 0, ""}));

TEST(ScriptEngine, ArgumentsStayQueuedBetweenCalls) {
  ScriptEngine engine;
  Define(engine, "function sum(...) local t = 0 for _, v in ipairs({...}) do t = t + v end return t end");
  engine.AddNumberArgument(1);
  engine.AddNumberArgument(2);
  ASSERT_EQ(engine.CallFunction(u"sum", 1), 1);
  EXPECT_EQ(engine.ResultNumber(), 3.0);
  // Nothing was queued in between, and the sum is 3 again: a call does not use up its arguments.
  ASSERT_EQ(engine.CallFunction(u"sum", 1), 1);
  EXPECT_EQ(engine.ResultNumber(), 3.0);
  // Joins the two already queued, giving 1 + 2 + 4 = 7.
  engine.AddNumberArgument(4);
  ASSERT_EQ(engine.CallFunction(u"sum", 1), 1);
  EXPECT_EQ(engine.ResultNumber(), 7.0);
  ASSERT_EQ(engine.arguments.size(), 3u);

  // Clearing the arguments also resets the recorded result, so a result has to be read before this
  // call.
  engine.ClearArguments();
  EXPECT_TRUE(engine.arguments.empty());
  EXPECT_EQ(engine.ResultKind(), -1);
  EXPECT_EQ(engine.ResultNumber(), 0.0);
  ASSERT_EQ(engine.CallFunction(u"sum", 1), 1);
  EXPECT_EQ(engine.ResultNumber(), 0.0);
  // The empty sum is 0 as well; the kind tells this real result from the cleared state.
  EXPECT_EQ(engine.ResultKind(), 0);
}

TEST(ScriptEngine, ArgumentsArriveInOrderWithTheirTypes) {
  ScriptEngine engine;
  Define(engine,
         "function describe(...)\n"
         "  local out = {}\n"
         "  for i = 1, select('#', ...) do local v = select(i, ...); out[#out + 1] = type(v) .. ':' .. tostring(v) end\n"
         "  return table.concat(out, ' ')\n"
         "end");
  // Whole numbers must show up in the script without a decimal part, as 42 and not 42.0.
  engine.AddNumberArgument(42);
  engine.AddNumberArgument(2.5);
  engine.AddNumberArgument(-7);
  engine.AddStringArgument(u"ship");
  // Booleans are passed as integers, and any nonzero value such as 5 arrives as true.
  engine.AddBooleanArgument(5);
  engine.AddBooleanArgument(0);
  ASSERT_EQ(engine.CallFunction(u"describe", 1), 1) << Narrow(engine.ErrorText());
  EXPECT_EQ(engine.ResultKind(), 1);
  EXPECT_EQ(engine.ResultString(), u"number:42 number:2.5 number:-7 string:ship boolean:true boolean:false");
}

TEST(ScriptEngine, TextCrossesOneBytePerCharacter) {
  ScriptEngine engine;
  Define(engine,
         "function bytes(s) local t = {} for i = 1, #s do t[i] = s:byte(i) end return table.concat(t, ',') end\n"
         "function high() return string.char(200, 65, 255) end");
  engine.AddStringArgument(std::u16string{char16_t(0x141), char16_t(0xE9), char16_t('z')});
  ASSERT_EQ(engine.CallFunction(u"bytes", 1), 1);
  EXPECT_EQ(engine.ResultString(), u"65,233,122");  // 0x141 arrives as its low byte 0x41
  engine.ClearArguments();
  // On the way back each byte becomes one character with no UTF-8 decoding. The pair 200, 65 would
  // not be valid UTF-8, yet it arrives unchanged.
  ASSERT_EQ(engine.CallFunction(u"high", 1), 1);
  EXPECT_EQ(engine.ResultString(), (std::u16string{char16_t(200), char16_t(65), char16_t(255)}));
}

struct ReaderCase {
  const char* call;  // a script expression calling one of the readers
  // Selects which of the three fields below is compared; the others are placeholders.
  int reader;        // 0 ArgString, 1 ArgNumber, 2 ArgInt
  const char* text;
  double number;
  int integer;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.call; }

class ScriptReaders : public testing::TestWithParam<ReaderCase> {};

TEST_P(ScriptReaders, NativeFunctionReadsItsArgument) {
  const ReaderCase& c = GetParam();
  ScriptEngine engine;
  engine.RegisterFunction(ReadString, u"readString");
  engine.RegisterFunction(ReadNumber, u"readNumber");
  engine.RegisterFunction(ReadInt, u"readInt");
  // Start values that no case expects, so a native that is not called makes the check fail.
  readText = u"unset";
  readNumber = -12345.0;
  readInt = -12345;
  // Define runs the chunk, so the native has already been called when it returns.
  Define(engine, std::string("back = ") + c.call);
  if (c.reader == 0) {
    EXPECT_EQ(readText, U(c.text));
  } else if (c.reader == 1) {
    EXPECT_EQ(readNumber, c.number);
  } else {
    EXPECT_EQ(readInt, c.integer);
  }
}

// Numbers become integers by dropping the fraction, so 3.9 gives 3 and -3.9 gives -3. Values
// beyond int stop at INT_MAX or INT_MIN and NaN gives 0, cases in which a plain C++ cast would be
// undefined.
INSTANTIATE_TEST_SUITE_P(
    Readers, ScriptReaders,
    testing::Values(ReaderCase{"readString('hello')", 0, "hello", 0, 0},
                    ReaderCase{"readString(5)", 0, "5", 0, 0},
                    ReaderCase{"readString(2.5)", 0, "2.5", 0, 0},
                    ReaderCase{"readString(2^10)", 0, "1024", 0, 0},
                    ReaderCase{"readNumber(2.25)", 1, "", 2.25, 0},
                    ReaderCase{"readNumber('0x10')", 1, "", 16.0, 0},
                    ReaderCase{"readNumber(' 3 ')", 1, "", 3.0, 0},
                    ReaderCase{"readInt(3.9)", 2, "", 0, 3}, ReaderCase{"readInt(-3.9)", 2, "", 0, -3},
                    ReaderCase{"readInt('12')", 2, "", 0, 12},
                    ReaderCase{"readInt(1e12)", 2, "", 0, INT_MAX},
                    ReaderCase{"readInt(-1e12)", 2, "", 0, INT_MIN},
                    ReaderCase{"readInt(0/0)", 2, "", 0, 0}));

struct WrongTypeCase {
  const char* call;
  // Text to find within the error, so a case may give only part of the message.
  const char* message;
};

void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.call; }

class ScriptWrongTypes : public testing::TestWithParam<WrongTypeCase> {};

TEST_P(ScriptWrongTypes, WrongArgumentTypeFailsTheCall) {
  const WrongTypeCase& c = GetParam();
  ScriptEngine engine;
  engine.RegisterFunction(ReadString, u"readString");
  engine.RegisterFunction(ReadNumber, u"readNumber");
  engine.RegisterFunction(ReadInt, u"readInt");
  // The script would return 'reached' if the native came back normally. Kind -1 below shows that
  // it stopped at the bad argument.
  Define(engine, std::string("function go() local v = ") + c.call + " return 'reached' end");
  EXPECT_EQ(engine.CallFunction(u"go", 1), 0);
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_TRUE(Contains(engine.ErrorText(), c.message)) << Narrow(engine.ErrorText());
  EXPECT_EQ(engine.ResultKind(), -1);
  EXPECT_EQ(lua_gettop(engine.state), 0);
}

// A missing argument and an explicit nil are told apart, as "no value" and "nil".
INSTANTIATE_TEST_SUITE_P(
    Readers, ScriptWrongTypes,
    testing::Values(WrongTypeCase{"readString({})", "bad argument #1 to 'readString' (string expected, got table)"},
                    WrongTypeCase{"readString()", "bad argument #1 to 'readString' (string expected, got no value)"},
                    WrongTypeCase{"readNumber(true)", "bad argument #1 to 'readNumber' (number expected, got boolean)"},
                    WrongTypeCase{"readNumber('abc')", "number expected, got string"},
                    WrongTypeCase{"readInt(nil)", "bad argument #1 to 'readInt' (number expected, got nil)"}));

TEST(ScriptEngine, NativeResultsReachTheScript) {
  ScriptEngine engine;
  engine.RegisterFunction(ThreeResults, u"three");
  Define(engine, "function probe() local s, n, b = three() return s .. ',' .. tostring(n) .. ',' .. tostring(b) end");
  ASSERT_EQ(engine.CallFunction(u"probe", 1), 1) << Narrow(engine.ErrorText());
  EXPECT_EQ(engine.ResultString(), u"abc,42,true");
}

TEST(ScriptEngine, NativeClaimingMoreResultsThanPushedGivesOnlyItsOwn) {
  ScriptEngine engine;
  engine.RegisterFunction(ClaimsTooMany, u"greedy");
  // select('#', ...) counts the values that arrive: one, although the native reported fifty.
  Define(engine, "function count() return select('#', greedy()) end");
  ASSERT_EQ(engine.CallFunction(u"count", 1), 1) << Narrow(engine.ErrorText());
  EXPECT_EQ(engine.ResultNumber(), 1.0);
}

TEST(ScriptEngine, NativeMayReturnManyResults) {
  ScriptEngine engine;
  engine.RegisterFunction(Count, u"count");
  // Far more than the room every native function starts with.
  Define(engine, "function probe(n) local t = {count(n)} return table.getn(t) .. ':' .. tostring(t[n]) end");
  // 19, 20 and 21 surround the 20 free slots Lua guarantees a native; the larger counts need the
  // stack to grow.
  for (int n : {19, 20, 21, 100, 5000}) {
    // Arguments stay queued between calls, so without this the script would go on getting the
    // first n.
    engine.ClearArguments();
    engine.AddNumberArgument(n);
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1) << n << ": " << Narrow(engine.ErrorText());
    EXPECT_EQ(Narrow(engine.ResultString()), std::to_string(n) + ":" + std::to_string(n));
  }
  // Beyond what one function may hold, the call fails instead of overrunning the stack.
  engine.ClearArguments();
  engine.AddNumberArgument(9000);
  EXPECT_EQ(engine.CallFunction(u"probe", 1), 0);
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_TRUE(Contains(engine.ErrorText(), "stack overflow")) << Narrow(engine.ErrorText());
  EXPECT_EQ(lua_gettop(engine.state), 0);
}

// Every allocation the engine asks of the interpreter can fail; each failure
// must come back as a failed call (never a jump over the host's frames or an
// abort), and the engine must work on afterwards. Each allocation on the way
// of a call is refused in turn, alone and with all that follow it, until a
// call needs fewer allocations than the one refused.
TEST(ScriptEngine, RunningOutOfMemoryFailsOnlyTheCall) {
  // Eight echoed strings x1 to x8, then the number of values from count(40).
  const std::u16string expected = u"x1,x2,x3,x4,x5,x6,x7,x8|40";
  for (bool persistent : {true, false}) {
    bool reachedTheEnd = false;
    for (long failAt = 0; failAt < 100000 && !reachedTheEnd; ++failAt) {
      // A new engine for each round starts from the same state, so failAt walks through the same
      // sequence of allocations.
      ScriptEngine engine;
      engine.RegisterFunction(ReadString, u"echo");
      engine.RegisterFunction(Count, u"count");
      Define(engine,
             "function go(s) local parts = {} for i = 1, 8 do parts[i] = echo(s .. i) end\n"
             "  local n = table.getn({count(40)}) return table.concat(parts, ',') .. '|' .. n end");
      FailingAllocator allocator;
      allocator.persistent = persistent;
      // Installed after the setup, so that only allocations from the call onwards can be refused.
      InstallFailingAllocator(engine.state, allocator);
      allocator.failAt = failAt;
      engine.AddStringArgument(u"x");
      const int result = engine.CallFunction(u"go", 1);
      // Disarmed before the checks, so that the second call below can get memory.
      allocator.failAt = -1;
      // If nothing was refused, the call finished before reaching request failAt, so each earlier
      // one has had its turn.
      reachedTheEnd = !allocator.refused;
      // A refused request does not have to fail the call, since Lua may collect garbage and ask
      // again. The result must then be complete.
      if (result == 1) {
        EXPECT_EQ(engine.ResultString(), expected) << failAt;
      } else {
        EXPECT_TRUE(allocator.refused) << failAt;
        if (failAt == 0) {
          EXPECT_EQ(engine.ErrorCode(), 4);
        }
        // Lack of memory may also surface as a run-time error, code 1, so the message is checked
        // as well.
        EXPECT_TRUE(engine.ErrorCode() == 4 || engine.ErrorCode() == 1) << failAt << ": " << engine.ErrorCode();
        EXPECT_TRUE(Contains(engine.ErrorText(), "not enough memory")) << failAt << ": " << Narrow(engine.ErrorText());
        EXPECT_EQ(engine.ResultKind(), -1);
      }
      EXPECT_EQ(lua_gettop(engine.state), 0) << failAt;
      // The argument "x" is still queued, so the same call must now give the full result.
      ASSERT_EQ(engine.CallFunction(u"go", 1), 1) << failAt << ": " << Narrow(engine.ErrorText());
      EXPECT_EQ(engine.ResultString(), expected) << failAt;
    }
    EXPECT_TRUE(reachedTheEnd);
  }
}

TEST(ScriptEngine, RunningOutOfMemoryFailsLoadsAndRegistrations) {
  ScriptEngine engine;
  FailingAllocator allocator;
  InstallFailingAllocator(engine.state, allocator);
  // The allocator is persistent by default, so from here on each growing request is refused until
  // failAt turns negative.
  allocator.failAt = 0;
  EXPECT_EQ(engine.LoadScript(u"function later() return 'late' end"), 0);
  EXPECT_EQ(engine.ErrorCode(), 4);
  EXPECT_EQ(engine.ErrorText(), u"not enough memory");
  EXPECT_TRUE(engine.scriptText.empty());
  // Reset by hand, because the 4 from the load would otherwise stay and hide a registration that
  // records nothing.
  engine.errorCode = 0;
  EXPECT_EQ(engine.RegisterFunction(ReadInt, u"readInt"), 0);
  EXPECT_EQ(engine.ErrorCode(), 4);
  const std::string path = FreshDir() + "/defines.lua";
  WriteFile(path, "function fromFile() return 1 end\n");
  engine.errorCode = 0;
  EXPECT_EQ(engine.RunFile(U(path)), 0);
  EXPECT_EQ(engine.ErrorCode(), 4);
  EXPECT_EQ(lua_gettop(engine.state), 0);

  // With memory available again, the same engine must accept the file and the script it refused
  // before.
  allocator.failAt = -1;
  ASSERT_EQ(engine.RunFile(U(path)), 1) << Narrow(engine.ErrorText());
  Define(engine, "function later() return 'late' end");
  ASSERT_EQ(engine.CallFunction(u"later", 1), 1);
  EXPECT_EQ(engine.ResultString(), u"late");
}

TEST(ScriptEngine, HostExceptionBecomesAScriptError) {
  ScriptEngine engine;
  // The exception has to be caught before it crosses the interpreter's C frames; its text becomes
  // the script error.
  engine.RegisterFunction(Throws, u"giveUp");
  Define(engine, "function go() giveUp() end");
  EXPECT_EQ(engine.CallFunction(u"go", 0), 0);
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_TRUE(Contains(engine.ErrorText(), "host function gave up")) << Narrow(engine.ErrorText());
}

TEST(ScriptEngine, StopDuringANativeCallWaitsForTheCallToEnd) {
  ScriptEngine engine;
  engine.RegisterFunction(StopsEngine, u"halt");
  Define(engine, "function go() return halt() + 1 end");
  ASSERT_EQ(engine.CallFunction(u"go", 1), 1) << Narrow(engine.ErrorText());
  // halt returns 5 and the script adds 1 after the Stop, so the interpreter was still working.
  EXPECT_EQ(engine.ResultNumber(), 6.0);
  EXPECT_EQ(engine.IsStarted(), 0);
  EXPECT_EQ(engine.state, nullptr);
}

TEST(ScriptEngine, StopThenStartGivesAFreshInterpreter) {
  ScriptEngine engine;
  Define(engine, "function old() return 1 end");
  // Queued before the stop and still there after the restart, where it becomes the first operand
  // of add.
  engine.AddNumberArgument(8);
  engine.Stop();
  EXPECT_EQ(engine.IsStarted(), 0);
  EXPECT_EQ(engine.state, nullptr);
  for (int step = 0; step < 4; ++step) {
    // Cleared each time, so the message found below must come from this step.
    engine.errorText.clear();
    // Starts as success, so a step that leaves it untouched fails the check.
    int result = 1;
    switch (step) {
      case 0: result = engine.CallFunction(u"old", 1); break;
      case 1: result = engine.LoadScript(u"x = 1"); break;
      case 2: result = engine.Run(); break;
      // The file does not exist, but the stopped engine is noticed first, so the error code is 0
      // and not 2.
      case 3: result = engine.RunFile(u"whatever.lua"); break;
    }
    EXPECT_EQ(result, 0) << step;
    EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: Engine is not started") << step;
    EXPECT_EQ(engine.ErrorCode(), 0) << step;
  }
  // Registering and pushing do nothing without an interpreter.
  EXPECT_EQ(engine.RegisterFunction(ReadInt, u"readInt"), 0);
  EXPECT_EQ(engine.ReturnNumber(nullptr, 1.0), 0);
  // The queue works as usual.
  engine.AddNumberArgument(9);
  EXPECT_EQ(engine.arguments.size(), 2u);

  engine.Start();
  EXPECT_EQ(engine.IsStarted(), 1);
  // The function defined before the stop is gone with the old interpreter, so this calls nil.
  EXPECT_EQ(engine.CallFunction(u"old", 1), 0);
  EXPECT_EQ(engine.ErrorCode(), 1);
  Define(engine, "function add(a, b) return a + b end");
  ASSERT_EQ(engine.CallFunction(u"add", 1), 1);
  // 8 was queued before the stop and 9 during it: 8 + 9 = 17.
  EXPECT_EQ(engine.ResultNumber(), 17.0);
}

TEST(ScriptEngine, StartOpensTheClassicLibrariesOnly) {
  ScriptEngine engine;
  // Lists each name with the type found in _G, so opening a further one of these libraries or
  // dropping one changes the text.
  Define(engine,
         "function libs() local t = {} for _, n in ipairs({'coroutine', 'table', 'io', 'os', 'string', 'math',"
         " 'debug', 'utf8', 'package'}) do t[#t + 1] = n .. '=' .. type(_G[n]) end return table.concat(t, ' ') end");
  ASSERT_EQ(engine.CallFunction(u"libs", 1), 1);
  EXPECT_EQ(engine.ResultString(),
            u"coroutine=table table=table io=table os=table string=table math=table debug=nil utf8=nil package=nil");
}

TEST(ScriptEngine, RunRunsTheLoadedChunkOnce) {
  ScriptEngine engine;
  // Defined before the load, because Define runs a chunk of its own and would replace the loaded
  // one.
  Define(engine, "function count() return counter end");
  ASSERT_EQ(engine.LoadScript(u"counter = (counter or 0) + 1"), 1);
  ASSERT_EQ(engine.Run(), 1);
  EXPECT_EQ(engine.Run(), 0);
  EXPECT_EQ(engine.ErrorCode(), 0);
  EXPECT_FALSE(engine.ErrorText().empty());
  // The first Run used up the chunk but kept the script text, so the refusal is a different one
  // from that of an engine with no text.
  EXPECT_NE(engine.ErrorText(), u"ScriptEngine: No script text to execute");
  ASSERT_EQ(engine.CallFunction(u"count", 1), 1);
  EXPECT_EQ(engine.ResultNumber(), 1.0);
}

TEST(ScriptEngine, OnlyTheLastLoadedChunkRuns) {
  ScriptEngine engine;
  ASSERT_EQ(engine.LoadScript(u"first = true"), 1);
  ASSERT_EQ(engine.LoadScript(u"second = true"), 1);
  ASSERT_EQ(engine.Run(), 1);
  // The second load replaced the first chunk instead of stacking on top of it, so nothing is left
  // to run.
  EXPECT_EQ(engine.Run(), 0);
  Define(engine, "function seen() return tostring(first) .. ',' .. tostring(second) end");
  ASSERT_EQ(engine.CallFunction(u"seen", 1), 1);
  EXPECT_EQ(engine.ResultString(), u"nil,true");
}

TEST(ScriptEngine, FailureBetweenLoadAndRunDiscardsTheChunk) {
  ScriptEngine engine;
  Define(engine, "function flag() return tostring(ran) end");
  ASSERT_EQ(engine.LoadScript(u"ran = true"), 1);
  // A failure empties the interpreter stack, and the loaded chunk waiting there goes with it.
  ASSERT_EQ(engine.CallFunction(u"missing", 1), 0);
  EXPECT_EQ(engine.Run(), 0);
  EXPECT_EQ(engine.ErrorCode(), 0);
  ASSERT_EQ(engine.CallFunction(u"flag", 1), 1);
  // ran was not assigned, so the discarded chunk did not run.
  EXPECT_EQ(engine.ResultString(), u"nil");
}

TEST(ScriptEngine, ManyCallsLeaveTheStackAsItWas) {
  ScriptEngine engine;
  Define(engine, "function many() return 1, 2, 3, {}, {} end");
  // Five values a call make 1.5 million in all, so results left behind would overflow the stack
  // before the loop ends.
  for (int i = 0; i < 300000; ++i) {
    ASSERT_EQ(engine.CallFunction(u"many", 5), 1) << i << ": " << Narrow(engine.ErrorText());
  }
  EXPECT_EQ(lua_gettop(engine.state), 0);
}

TEST(ScriptEngine, HugeResultCountFailsInsteadOfOverrunningTheStack) {
  ScriptEngine engine;
  Define(engine, "function one() return 1 end");
  // Lua fills missing results with nil, so room for all five million is needed although the
  // function returns one. The request must fail before the stack is touched.
  EXPECT_EQ(engine.CallFunction(u"one", 5000000), 0);
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_TRUE(Contains(engine.ErrorText(), "stack overflow")) << Narrow(engine.ErrorText());
  EXPECT_EQ(engine.CallFunction(u"one", 1), 1);
}

TEST(ScriptEngine, GlobalLookupsAndRegistrationsAreProtected) {
  ScriptEngine engine;
  // With these metamethods, reading a missing global or creating a new one runs script code that
  // raises an error. Outside a protected call, such an error would make Lua abort the program.
  Define(engine,
         "setmetatable(_G, {__index = function(t, k) error('no global ' .. k, 0) end,"
         " __newindex = function(t, k, v) error('locked ' .. k, 0) end})");
  EXPECT_EQ(engine.CallFunction(u"absent", 1), 0);
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_EQ(engine.ErrorText(), u"no global absent");
  // late does not exist yet, so storing it triggers __newindex and the registration fails.
  EXPECT_EQ(engine.RegisterFunction(ReadInt, u"late"), 0);
  EXPECT_EQ(engine.ErrorCode(), 1);
  EXPECT_EQ(engine.ErrorText(), u"locked late");
  EXPECT_EQ(lua_gettop(engine.state), 0);
}

TEST(ScriptEngine, SetErrorReadsTheTopValueAndEmptiesTheStack) {
  ScriptEngine engine;
  // Lies below the message; SetError must drop it too, not only the value it reads.
  lua_pushinteger(engine.state, 12);
  lua_pushstring(engine.state, "left here");
  engine.SetError(4);
  EXPECT_EQ(engine.ErrorText(), u"left here");
  EXPECT_EQ(engine.ErrorCode(), 4);
  EXPECT_EQ(lua_gettop(engine.state), 0);
  engine.SetError(5);  // an empty stack gives an empty message
  EXPECT_TRUE(engine.ErrorText().empty());
  EXPECT_EQ(engine.ErrorCode(), 5);
}

TEST(ScriptEngine, SetErrorOnAStoppedEngineTouchesNoInterpreter) {
  ScriptEngine engine;
  engine.Stop();
  engine.errorText = u"old";
  // With no interpreter there is no value to read, so the old text gives way to an empty one while
  // the code is still recorded.
  engine.SetError(3);
  EXPECT_EQ(engine.ErrorCode(), 3);
  EXPECT_TRUE(engine.ErrorText().empty());
  EXPECT_EQ(engine.IsStarted(), 0);
}

TEST(ScriptEngine, InitScriptEngineFileStartsOnceAndCreatesNoEngine) {
  InitScriptEngineFile();
  EXPECT_EQ(ScriptEngineFileStarted(), 1);
  // A second call must be harmless and leave the flag at 1, not count upwards.
  InitScriptEngineFile();
  EXPECT_EQ(ScriptEngineFileStarted(), 1);
}
