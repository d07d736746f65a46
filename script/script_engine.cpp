#include "script/script_engine.h"

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>

#include "script/script_text.h"

// Hosts and scripts of this engine know the classic status numbers; the
// interpreter underneath numbers its statuses differently.
static int ClassicStatus(int status) {
  switch (status) {
    case LUA_OK: return SCRIPT_OK;
    case LUA_ERRRUN: return SCRIPT_ERRRUN;
    case LUA_ERRFILE: return SCRIPT_ERRFILE;
    case LUA_ERRSYNTAX: return SCRIPT_ERRSYNTAX;
    case LUA_ERRMEM: return SCRIPT_ERRMEM;
    case LUA_ERRERR: return SCRIPT_ERRERR;
    default: return SCRIPT_ERRRUN;
  }
}

static const char16_t kNotStarted[] = u"ScriptEngine: Engine is not started";
static const char16_t kNoScriptText[] = u"ScriptEngine: No script text to execute";
static const char16_t kNoCompiledChunk[] = u"ScriptEngine: No compiled script to run";

// Where the chunk compiled by LoadScript waits for Run (in the registry, so
// nothing a host or a script does to the value stack can run another value).
static const char kChunkKey = 0;

// Scripts have always seen whole numbers without a fraction ("42", not
// "42.0"), so integral values within the exactly representable range go in
// as integers. Negative zero keeps its sign as a float.
static void PushScriptNumber(lua_State* L, double number) {
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < kExact &&
      !(number == 0.0 && std::signbit(number))) {
    lua_pushinteger(L, static_cast<lua_Integer>(number));
  } else {
    lua_pushnumber(L, number);
  }
}

// The text of a string or number value (numbers formatted as scripts have
// always printed them); empty for anything else. Never converts the value in
// place and never allocates inside the interpreter.
static std::u16string ValueText(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* bytes = lua_tolstring(L, index, &length);
      return ScriptTextFromBytes(bytes, length);
    }
    case LUA_TNUMBER: {
      std::string bytes;
      if (lua_isinteger(L, index)) {
        bytes = std::to_string(static_cast<long long>(lua_tointeger(L, index)));
      } else {
        bytes = ScriptNumberToBytes(lua_tonumber(L, index));
      }
      return ScriptTextFromBytes(bytes.data(), bytes.size());
    }
    default:
      return std::u16string();
  }
}

// ---------------------------------------------------------------- native calls
// A native function must not let the interpreter's error jump cross its C++
// frames, so the readers and pushers report a problem by throwing this; the
// trampoline catches it once the host's frames are gone and raises the
// script error from its own frame, which holds nothing to destroy.
namespace {
struct NativeCallError {
  enum Kind { BadArgument, StackFull, OutOfMemory } kind;
  int index;
  const char* expected;
};

struct ScriptFunctionCell {
  ScriptFunction function;
};

constexpr std::size_t kMessageSize = 256;
}  // namespace

static int NativeTrampoline(lua_State* L) {
  auto* engine = static_cast<ScriptEngine*>(lua_touserdata(L, lua_upvalueindex(1)));
  auto* cell = static_cast<ScriptFunctionCell*>(lua_touserdata(L, lua_upvalueindex(2)));
  int results = 0;
  int failure = 0;  // 1 bad argument, 2 stack full, 3 memory, 4 other exception
  int badIndex = 0;
  const char* expected = nullptr;
  char message[kMessageSize] = {0};
  try {
    results = cell->function(*engine, L);
  } catch (const NativeCallError& e) {
    failure = e.kind == NativeCallError::BadArgument ? 1 : e.kind == NativeCallError::StackFull ? 2 : 3;
    badIndex = e.index;
    expected = e.expected;
  } catch (const std::bad_alloc&) {
    failure = 3;
  } catch (const std::exception& e) {
    failure = 4;
    std::strncpy(message, e.what(), kMessageSize - 1);
  } catch (...) {
    failure = 4;
    std::strncpy(message, "unknown exception in a native function", kMessageSize - 1);
  }
  switch (failure) {
    case 1: return luaL_typeerror(L, badIndex, expected);
    case 2: return luaL_error(L, "stack overflow (too many results)");
    case 3: return luaL_error(L, "not enough memory");
    case 4: return luaL_error(L, "%s", message);
    default: break;
  }
  // A function claiming more results than it pushed would hand back values
  // from outside its own frame.
  if (results < 0) results = 0;
  if (results > lua_gettop(L)) results = lua_gettop(L);
  return results;
}

// The value at index of a native call's arguments, or LUA_TNONE beyond them.
static int ArgumentType(lua_State* L, int index) {
  if (index < 1 || index > lua_gettop(L)) return LUA_TNONE;
  return lua_type(L, index);
}

static void EnsureRoom(lua_State* L, int slots) {
  if (!lua_checkstack(L, slots)) throw NativeCallError{NativeCallError::StackFull, 0, nullptr};
}

// ---------------------------------------------------------------- protected helpers
// Everything that can raise an interpreter error (a memory error, or a
// metamethod a script put on the globals) runs inside a protected call.

static int OpenLibraries(lua_State* L) {
  luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
  luaL_requiref(L, LUA_COLIBNAME, luaopen_coroutine, 1);
  luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
  luaL_requiref(L, LUA_IOLIBNAME, luaopen_io, 1);
  luaL_requiref(L, LUA_OSLIBNAME, luaopen_os, 1);
  luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  return 0;
}

namespace {
struct Registration {
  ScriptEngine* engine;
  ScriptFunction function;
  const char* name;
};

struct Call {
  const char* name;
  const List<ScriptValue>* arguments;
  int resultCount;
  std::string* scratch;  // bytes of the string argument being pushed
};

struct Load {
  const char* bytes;
  std::size_t length;
  const char* chunkName;
  const char* path;  // a file instead of bytes when set
  int status;
};
}  // namespace

static int RegisterProtected(lua_State* L) {
  auto* r = static_cast<Registration*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, r->engine);
  auto* cell = static_cast<ScriptFunctionCell*>(lua_newuserdatauv(L, sizeof(ScriptFunctionCell), 0));
  cell->function = r->function;
  lua_pushcclosure(L, NativeTrampoline, 2);
  lua_setglobal(L, r->name);
  return 0;
}

static int CallProtected(lua_State* L) {
  auto* c = static_cast<Call*>(lua_touserdata(L, 1));
  const int count = static_cast<int>(c->arguments->size());
  luaL_checkstack(L, count + 2, "too many arguments");
  lua_getglobal(L, c->name);
  for (const ScriptValue& value : *c->arguments) {
    switch (value.kind) {
      case 0: PushScriptNumber(L, value.number); break;
      case 1:
        *c->scratch = ScriptTextToBytes(value.text);
        lua_pushlstring(L, c->scratch->data(), c->scratch->size());
        break;
      case 2: lua_pushboolean(L, value.boolean != 0); break;
      default: lua_pushnil(L); break;
    }
  }
  if (c->resultCount > 0) luaL_checkstack(L, c->resultCount, "too many results");
  lua_call(L, count, c->resultCount < 0 ? LUA_MULTRET : c->resultCount);
  return lua_gettop(L) - 1;
}

static int LoadProtected(lua_State* L) {
  auto* l = static_cast<Load*>(lua_touserdata(L, 1));
  // Text only: a binary chunk is not checked by the interpreter and can crash it.
  if (l->path != nullptr) {
    l->status = luaL_loadfilex(L, l->path, "t");
  } else {
    l->status = luaL_loadbufferx(L, l->bytes, l->length, l->chunkName, "t");
    // The compiled chunk waits for Run, replacing any earlier one.
    if (l->status == LUA_OK) {
      lua_rawsetp(L, LUA_REGISTRYINDEX, &kChunkKey);
      return 0;
    }
  }
  return 1;  // the file's chunk, or the message
}

// Counts the script calls in progress, and carries out a Start or Stop that a
// native function asked for once the outermost call has returned.
struct ScriptCallScope {
  explicit ScriptCallScope(ScriptEngine& e) : engine(e) { ++engine.callDepth; }
  ~ScriptCallScope() {
    if (--engine.callDepth == 0 && engine.pendingLifecycle != 0) {
      const int action = engine.pendingLifecycle;
      engine.pendingLifecycle = 0;
      if (action == 1) {
        engine.Stop();
      } else {
        engine.Start();
      }
    }
  }
  ScriptEngine& engine;
};

// ---------------------------------------------------------------- the engine

ScriptEngine::ScriptEngine() { Start(); }

ScriptEngine::~ScriptEngine() { CloseState(); }

void ScriptEngine::CloseState() {
  if (state != nullptr) lua_close(state);
  state = nullptr;
  chunkWaiting = false;
}

void ScriptEngine::Fail(const char16_t* message) {
  errorText = message;
  errorCode = 0;
}

int ScriptEngine::Start() {
  if (callDepth > 0) {  // the interpreter is running the caller: not now
    pendingLifecycle = 2;
    return 0;
  }
  CloseState();
  started = 0;
  lua_State* L = luaL_newstate();
  if (L == nullptr) return 0;
  lua_pushcfunction(L, OpenLibraries);
  if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
    lua_close(L);
    return 0;
  }
  lua_settop(L, 0);
  state = L;
  started = 1;
  return 0;
}

int ScriptEngine::ReturnString(lua_State* L, const std::u16string& text) {
  if (!started || L == nullptr) return 0;
  EnsureRoom(L, 3);
  // The push allocates; do it protected so a memory error cannot jump over
  // the caller's frames.
  std::string bytes = ScriptTextToBytes(text);
  lua_pushcfunction(L, [](lua_State* S) -> int {
    auto* b = static_cast<const std::string*>(lua_touserdata(S, 1));
    lua_pushlstring(S, b->data(), b->size());
    return 1;
  });
  lua_pushlightuserdata(L, &bytes);
  if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
    lua_pop(L, 1);
    throw NativeCallError{NativeCallError::OutOfMemory, 0, nullptr};
  }
  return 0;
}

int ScriptEngine::ReturnNumber(lua_State* L, double number) {
  if (!started || L == nullptr) return 0;
  EnsureRoom(L, 1);
  PushScriptNumber(L, number);
  return 0;
}

int ScriptEngine::ReturnBoolean(lua_State* L, int flag) {
  if (!started || L == nullptr) return 0;
  EnsureRoom(L, 1);
  lua_pushboolean(L, flag != 0);
  return 0;
}

int ScriptEngine::RegisterFunction(ScriptFunction function, const std::u16string& name) {
  if (!started || function == nullptr) return 0;
  const std::string bytes = ScriptTextToBytes(name);
  Registration r{this, function, bytes.c_str()};
  const int base = lua_gettop(state);
  ScriptCallScope scope(*this);  // a script's metamethod on the globals may run
  lua_pushcfunction(state, RegisterProtected);
  lua_pushlightuserdata(state, &r);
  const int status = lua_pcall(state, 1, 0, 0);
  if (status != LUA_OK) {
    SetError(ClassicStatus(status));
    return 0;
  }
  lua_settop(state, base);
  return 0;
}

int ScriptEngine::ClearArguments() {
  list_clear(arguments);
  resultKind = -1;
  resultText.clear();
  resultNumber = 0.0;
  resultBoolean = 0;
  return 0;
}

std::u16string ScriptEngine::ArgString(lua_State* L, int index) {
  const int type = ArgumentType(L, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) {
    throw NativeCallError{NativeCallError::BadArgument, index, "string"};
  }
  return ValueText(L, index);
}

double ScriptEngine::ArgNumber(lua_State* L, int index) {
  int converts = 0;
  const double number =
      ArgumentType(L, index) == LUA_TNONE ? 0.0 : static_cast<double>(lua_tonumberx(L, index, &converts));
  if (!converts) throw NativeCallError{NativeCallError::BadArgument, index, "number"};
  return number;
}

int ScriptEngine::ArgInt(lua_State* L, int index) {
  const double number = ArgNumber(L, index);
  // Truncated toward zero; out of range saturates and NaN reads 0.
  if (std::isnan(number)) return 0;
  if (number >= 2147483647.0) return INT_MAX;
  if (number <= -2147483648.0) return INT_MIN;
  return static_cast<int>(number);
}

int ScriptEngine::AddStringArgument(const std::u16string& text) {
  ScriptValue value;
  value.kind = 1;
  value.text = text;
  list_add_last(arguments, std::move(value));
  return 0;
}

int ScriptEngine::AddNumberArgument(double number) {
  ScriptValue value;
  value.kind = 0;
  value.number = number;
  list_add_last(arguments, std::move(value));
  return 0;
}

int ScriptEngine::AddBooleanArgument(int flag) {
  ScriptValue value;
  value.kind = 2;
  value.boolean = flag;
  list_add_last(arguments, std::move(value));
  return 0;
}

int ScriptEngine::CallFunction(const std::u16string& name, int resultCount) {
  if (!started) {
    Fail(kNotStarted);
    return 0;
  }
  lua_State* L = state;
  const std::string nameBytes = ScriptTextToBytes(name);
  std::string scratch;
  // A copy, so a native function adding arguments during the call does not
  // disturb the list being pushed.
  const List<ScriptValue> queued = arguments;
  Call call{nameBytes.c_str(), &queued, resultCount, &scratch};

  if (!lua_checkstack(L, 2)) {
    SetError(SCRIPT_ERRMEM);
    return 0;
  }
  const int base = lua_gettop(L);
  int status;
  {
    ScriptCallScope scope(*this);
    lua_pushcfunction(L, CallProtected);
    lua_pushlightuserdata(L, &call);
    status = lua_pcall(L, 1, LUA_MULTRET, 0);
    if (status == LUA_OK) {
      if (resultCount != 0 && lua_gettop(L) > base) {
        if (lua_isnumber(L, -1)) {
          resultKind = 0;
          resultNumber = static_cast<double>(lua_tonumber(L, -1));
        } else if (lua_isboolean(L, -1)) {
          resultKind = 2;
          resultBoolean = lua_toboolean(L, -1) ? 1 : 0;
        } else if (lua_type(L, -1) == LUA_TSTRING) {
          resultKind = 1;
          resultText = ValueText(L, -1);
        }
      }
      // Further results and an unread value are not left to pile up.
      lua_settop(L, base);
    } else {
      SetError(ClassicStatus(status));
    }
  }
  return status == LUA_OK ? 1 : 0;
}

int ScriptEngine::ResultKind() { return resultKind; }

double ScriptEngine::ResultNumber() { return resultNumber; }

int ScriptEngine::ResultBoolean() { return resultBoolean; }

std::u16string ScriptEngine::ResultString() { return resultText; }

int ScriptEngine::SetError(int code) {
  errorCode = code;
  if (state == nullptr) {  // no interpreter to read a message from
    errorText.clear();
    return 0;
  }
  errorText = lua_gettop(state) > 0 ? ValueText(state, -1) : std::u16string();
  lua_settop(state, 0);
  // A failure discards the chunk waiting to be run, as emptying the stack
  // always has.
  if (chunkWaiting) {
    lua_pushnil(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kChunkKey);  // the key exists: no allocation
    chunkWaiting = false;
  }
  return 0;
}

int ScriptEngine::LoadScript(const std::u16string& text) {
  scriptText.clear();
  if (!started) {
    Fail(kNotStarted);
    return 0;
  }
  lua_State* L = state;
  const std::string bytes = ScriptTextToBytes(text);
  // The chunk is named by its own source, so messages quote the script.
  Load load{bytes.data(), bytes.size(), bytes.c_str(), nullptr, LUA_OK};
  if (!lua_checkstack(L, 2)) {
    SetError(SCRIPT_ERRMEM);
    return 0;
  }
  const int base = lua_gettop(L);
  lua_pushcfunction(L, LoadProtected);
  lua_pushlightuserdata(L, &load);
  int status = lua_pcall(L, 1, LUA_MULTRET, 0);
  if (status == LUA_OK) status = load.status;
  if (status != LUA_OK) {
    SetError(ClassicStatus(status));
    return 0;
  }
  // Only the last chunk compiled may run; an earlier one was replaced.
  chunkWaiting = true;
  lua_settop(L, base);
  scriptText = text;
  return 1;
}

int ScriptEngine::RunFile(const std::u16string& path) {
  if (!started) {
    Fail(kNotStarted);
    return 0;
  }
  lua_State* L = state;
  const std::string bytes = ScriptTextToBytes(path);
  Load load{nullptr, 0, nullptr, bytes.c_str(), LUA_OK};
  if (!lua_checkstack(L, 2)) {
    SetError(SCRIPT_ERRMEM);
    return 0;
  }
  const int base = lua_gettop(L);
  int status;
  {
    ScriptCallScope scope(*this);
    lua_pushcfunction(L, LoadProtected);
    lua_pushlightuserdata(L, &load);
    status = lua_pcall(L, 1, 1, 0);
    if (status == LUA_OK) status = load.status;
    // The file's chunk runs with nothing printed: a failure is the caller's
    // to report from ErrorText.
    if (status == LUA_OK) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status == LUA_OK) {
      lua_settop(L, base);
    } else {
      SetError(ClassicStatus(status));
    }
  }
  return status == LUA_OK ? 1 : 0;
}

int ScriptEngine::Run() {
  if (!started) {
    Fail(kNotStarted);
    return 0;
  }
  if (scriptText.empty()) {
    Fail(kNoScriptText);
    return 0;
  }
  // Only the chunk of the last successful LoadScript runs, and only once.
  if (!chunkWaiting) {
    Fail(kNoCompiledChunk);
    return 0;
  }
  lua_State* L = state;
  if (!lua_checkstack(L, 2)) {
    SetError(SCRIPT_ERRMEM);
    return 0;
  }
  const int base = lua_gettop(L);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kChunkKey);
  lua_pushnil(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kChunkKey);  // the key exists: no allocation
  chunkWaiting = false;
  int status;
  {
    ScriptCallScope scope(*this);
    status = lua_pcall(L, 0, 0, 0);
    if (status == LUA_OK) {
      lua_settop(L, base);
    } else {
      SetError(ClassicStatus(status));
    }
  }
  return status == LUA_OK ? 1 : 0;
}

std::u16string ScriptEngine::ErrorText() { return errorText; }

int ScriptEngine::ErrorCode() { return errorCode; }

int ScriptEngine::Stop() {
  if (callDepth > 0) {  // the interpreter is running the caller: not now
    pendingLifecycle = 1;
    return 0;
  }
  CloseState();
  started = 0;
  return 0;
}

int ScriptEngine::IsStarted() { return started; }

// ---------------------------------------------------------------- module start-up

static int scriptEngineFileStarted = 0;

void InitScriptEngineFile() {
  // The lists and streams the engine uses need no start-up of their own on
  // this platform, and the interpreter is opened per engine; what is left is
  // to start once, whatever the order of the start-up calls.
  if (scriptEngineFileStarted) return;
  scriptEngineFileStarted = 1;
}

int ScriptEngineFileStarted() { return scriptEngineFileStarted; }
