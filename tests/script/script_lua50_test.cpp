// Scripts written for Lua 5.0 run on the engine with their 5.0 results. Each
// expected value follows from the 5.0 reference manual's rules: table.getn
// uses a numeric field n, else counts up to the first nil; unpack, math.mod
// (C's fmod: the result takes the sign of the dividend), string.gfind,
// loadstring (the chunk is named by its own text and sees only the globals)
// and the implicit `arg` table of a vararg function (with its field n); one
// kind of number, a double, turned into text with "%.14g".
#include "script/script_engine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/script/script_test_support.h"

namespace {

// Natives a 5.0 host would hand its scripts: numbers in, numbers out.
int Square(ScriptEngine& e, lua_State* L) {
  const double x = e.ArgNumber(L, 1);
  e.ReturnNumber(L, x * x);
  return 1;
}
int Same(ScriptEngine& e, lua_State* L) {
  e.ReturnNumber(L, e.ArgNumber(L, 1));
  return 1;
}

// Defines the script, calls its `probe` with the queued arguments and checks
// the text it returns. The script wraps its value in <...>, so a numeric
// result comes back as text and not as a number.
void ExpectProbe(ScriptEngine& engine, const std::string& script, const std::string& expected) {
  Define(engine, script);
  ASSERT_EQ(engine.CallFunction(u"probe", 1), 1) << Narrow(engine.ErrorText());
  ASSERT_EQ(engine.ResultKind(), 1);
  EXPECT_EQ(Narrow(engine.ResultString()), "<" + expected + ">");
}

// Test names are the cases' own names.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

struct Lua50Case {
  const char* name;
  const char* body;      // Lua 5.0 statements ending in `return value`
  const char* expected;  // tostring of that value under Lua 5.0
};

void PrintTo(const Lua50Case& c, std::ostream* os) { *os << c.name; }

class ScriptLua50 : public testing::TestWithParam<Lua50Case> {};

TEST_P(ScriptLua50, GivesTheLua50Result) {
  const Lua50Case& c = GetParam();
  ScriptEngine engine;
  engine.RegisterFunction(Square, u"square");
  engine.RegisterFunction(Same, u"same");
  ExpectProbe(engine, std::string("function probe()\n  local function case()\n") + c.body +
                          "\n  end\n  return '<' .. tostring(case()) .. '>'\nend\n",
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Library, ScriptLua50,
    testing::Values(
        Lua50Case{"getn_list", "return table.getn({10, 20, 30})", "3"},
        Lua50Case{"getn_empty", "return table.getn({})", "0"},
        Lua50Case{"getn_after_insert",
                  "local t = {} table.insert(t, 'a') table.insert(t, 'b') table.insert(t, 1, 'z')\n"
                  "return table.getn(t) .. table.concat(t, ',')",
                  "3z,a,b"},
        Lua50Case{"getn_after_remove", "local t = {1, 2, 3} local last = table.remove(t) return last .. ':' .. table.getn(t)",
                  "3:2"},
        Lua50Case{"foreachi", "local s = '' table.foreachi({'a', 'b'}, function(i, v) s = s .. i .. v end) return s",
                  "1a2b"},
        Lua50Case{"unpack_list", "local a, b, c = unpack({1, 2, 3}) return a .. b .. c", "123"},
        Lua50Case{"unpack_as_arguments", "return math.max(unpack({4, 9, 2}))", "9"},
        Lua50Case{"unpack_empty", "return (unpack({}))", "nil"},
        Lua50Case{"mod_positive", "return math.mod(7, 3)", "1"},
        Lua50Case{"mod_negative_dividend", "return math.mod(-7, 3)", "-1"},
        Lua50Case{"mod_negative_divisor", "return math.mod(7, -3)", "1"},
        Lua50Case{"mod_both_negative", "return math.mod(-7, -3)", "-1"},
        Lua50Case{"mod_fraction", "return math.mod(5.5, 2)", "1.5"},
        Lua50Case{"mod_negative_fraction", "return math.mod(-5.5, 2)", "-1.5"},
        Lua50Case{"mod_exact_negative_is_minus_zero", "return math.mod(-6, 3)", "-0"},
        Lua50Case{"pow", "return math.pow(2, 10)", "1024"},
        Lua50Case{"gfind_words",
                  "local t = {} for w in string.gfind('one two  three', '%a+') do table.insert(t, w) end\n"
                  "return table.concat(t, ',')",
                  "one,two,three"},
        Lua50Case{"gfind_captures",
                  "local s = '' for k, v in string.gfind('a=1, b=2', '(%w+)=(%w+)') do s = s .. k .. v .. ';' end\n"
                  "return s",
                  "a1;b2;"},
        Lua50Case{"loadstring_expression", "local f = loadstring('return 1 + 2') return f()", "3"},
        Lua50Case{"loadstring_sets_a_global", "local f = loadstring('seen = 7') f() return seen", "7"},
        Lua50Case{"loadstring_sees_globals_not_locals", "local x = 5 local f = loadstring('return x') return f()", "nil"},
        Lua50Case{"loadstring_syntax_error",
                  "local f, e = loadstring('x = = 1') return tostring(f) .. ' ' .. string.sub(e, 1, 21)",
                  "nil [string \"x = = 1\"]:1:"},
        Lua50Case{"loadstring_chunk_name", "local f, e = loadstring('x = = 1', '=mine') return string.sub(e, 1, 7)",
                  "mine:1:"},
        Lua50Case{"arg_counts_nils", "local function f(...) return arg.n end return f(1, nil, 3)", "3"},
        Lua50Case{"arg_empty", "local function f(...) return arg.n end return f()", "0"},
        Lua50Case{"arg_after_fixed_parameters",
                  "local function f(a, ...) return a .. arg.n .. arg[1] .. arg[2] end return f('x', 'y', 'z')", "x2yz"},
        Lua50Case{"arg_is_a_table", "local function f(...) return type(arg) end return f()", "table"},
        Lua50Case{"arg_getn", "local function f(...) return table.getn(arg) end return f('a', 'b', 'c')", "3"},
        Lua50Case{"arg_unpack", "local function f(...) return unpack(arg) end local a, b = f(4, 5) return a + b", "9"},
        Lua50Case{"coroutine_with_base",
                  "local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 end)\n"
                  "local _, x = coroutine.resume(co, 1) local _, y = coroutine.resume(co, 10) return x .. ',' .. y",
                  "2,20"}),
    CaseName<Lua50Case>);

INSTANTIATE_TEST_SUITE_P(
    Numbers, ScriptLua50,
    testing::Values(Lua50Case{"whole_quotient_concatenated", "return 'v' .. 10 / 2", "v5"},
                    Lua50Case{"fractional_quotient", "return 7 / 2", "3.5"},
                    Lua50Case{"whole", "return 100", "100"},
                    Lua50Case{"fourteen_digits", "return 99999999999999", "99999999999999"},
                    Lua50Case{"ten_to_the_14", "return 1e14", "1e+14"},
                    Lua50Case{"ten_to_the_15", "return 1e15", "1e+15"},
                    Lua50Case{"one_tenth", "return 0.1", "0.1"},
                    Lua50Case{"one_third", "return 1 / 3", "0.33333333333333"},
                    Lua50Case{"ten_to_the_100", "return 1e100", "1e+100"},
                    Lua50Case{"negative_fraction", "return -1.5", "-1.5"},
                    Lua50Case{"minus_zero", "local z = 0 return -z", "-0"},
                    Lua50Case{"two_to_the_53", "return 2^53", "9.007199254741e+15"},
                    Lua50Case{"two_to_the_53_plus_one_rounds", "return 2^53 + 1 == 2^53", "true"},
                    Lua50Case{"two_to_the_63", "return 2^63", "9.2233720368548e+18"},
                    Lua50Case{"product_beyond_64_bits", "return 4294967296 * 4294967296", "1.844674407371e+19"},
                    Lua50Case{"division_by_zero", "return 1 / 0", "inf"},
                    Lua50Case{"numbers_concatenate", "return 1 .. 2", "12"},
                    Lua50Case{"numeric_string_arithmetic", "return '10' + 5", "15"},
                    Lua50Case{"floor", "return math.floor(-3.5)", "-4"}),
    CaseName<Lua50Case>);

// Numbers crossing a native function are doubles both ways.
INSTANTIATE_TEST_SUITE_P(
    NativeNumbers, ScriptLua50,
    testing::Values(Lua50Case{"square_of_2_to_the_32", "return square(2^32)", "1.844674407371e+19"},
                    Lua50Case{"square_of_3037000500", "return square(3037000500)", "9.2233720370002e+18"},
                    Lua50Case{"square_of_3037000500_is_positive", "return square(3037000500) > 0", "true"},
                    Lua50Case{"returned_2_to_the_32_squared", "local x = same(2^32) return x * x", "1.844674407371e+19"},
                    Lua50Case{"returned_3037000500_squared_is_positive", "local x = same(3037000500) return x * x > 0",
                              "true"},
                    Lua50Case{"returned_2_to_the_53_plus_one_rounds", "local x = same(2^53) return x + 1 == x", "true"},
                    Lua50Case{"returned_whole_divides", "return same(10) / 4", "2.5"},
                    Lua50Case{"returned_whole_quotient_concatenated", "return 'v' .. same(10) / 2", "v5"},
                    Lua50Case{"returned_whole_prints_whole", "return same(42)", "42"},
                    Lua50Case{"returned_ten_to_the_15", "return same(1e15)", "1e+15"}),
    CaseName<Lua50Case>);

// Numbers a host queues as call arguments arrive as doubles.
struct HostNumberCase {
  const char* name;
  double argument;
  const char* expression;  // of x
  const char* expected;
};

void PrintTo(const HostNumberCase& c, std::ostream* os) { *os << c.name; }

class ScriptLua50HostNumbers : public testing::TestWithParam<HostNumberCase> {};

TEST_P(ScriptLua50HostNumbers, ArriveAsLua50Numbers) {
  const HostNumberCase& c = GetParam();
  ScriptEngine engine;
  engine.AddNumberArgument(c.argument);
  ExpectProbe(engine, std::string("function probe(x) return '<' .. tostring(") + c.expression + ") .. '>' end",
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ScriptLua50HostNumbers,
    testing::Values(HostNumberCase{"whole_divides", 5.0, "x / 2", "2.5"},
                    HostNumberCase{"whole_quotient_concatenated", 10.0, "'v' .. x / 2", "v5"},
                    HostNumberCase{"whole_prints_whole", 42.0, "x", "42"},
                    HostNumberCase{"two_to_the_32_squared", 4294967296.0, "x * x", "1.844674407371e+19"},
                    HostNumberCase{"square_of_3037000500", 3037000500.0, "x * x", "9.2233720370002e+18"},
                    HostNumberCase{"square_of_3037000500_is_positive", 3037000500.0, "x * x > 0", "true"},
                    HostNumberCase{"two_to_the_53_plus_one_rounds", 9007199254740992.0, "x + 1 == x", "true"},
                    HostNumberCase{"ten_to_the_15", 1e15, "x", "1e+15"},
                    HostNumberCase{"one_tenth", 0.1, "x", "0.1"},
                    HostNumberCase{"minus_zero", -0.0, "x", "-0"}),
    CaseName<HostNumberCase>);

TEST(ScriptLua50, LargeProductsComeBackExact) {
  ScriptEngine engine;
  Define(engine, "function sq(x) return x * x end");
  engine.AddNumberArgument(4294967296.0);
  ASSERT_EQ(engine.CallFunction(u"sq", 1), 1) << Narrow(engine.ErrorText());
  EXPECT_EQ(engine.ResultKind(), 0);
  EXPECT_EQ(engine.ResultNumber(), 18446744073709551616.0);  // 2^64, exact in a double
  engine.ClearArguments();
  engine.AddNumberArgument(3037000500.0);
  ASSERT_EQ(engine.CallFunction(u"sq", 1), 1) << Narrow(engine.ErrorText());
  // 3037000500^2 = 9223372037000250000, rounded to the nearest double (a multiple of 2048).
  EXPECT_EQ(engine.ResultNumber(), 9223372037000249344.0);
}

}  // namespace
