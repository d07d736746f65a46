#include "script/script_engine.h"

#include <lua.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "script/script_text.h"

// Hosts and scripts of this engine know the classic status numbers; the
// interpreter underneath numbers its run-time and file errors differently.
static int ClassicStatus(int status) {
  switch (status) {
    case 0: return SCRIPT_OK;
    case LUA_ERRRUN: return SCRIPT_ERRRUN;
    case LUA_ERRFILE: return SCRIPT_ERRFILE;
    case LUA_ERRSYNTAX: return SCRIPT_ERRSYNTAX;
    case LUA_ERRMEM: return SCRIPT_ERRMEM;
    case LUA_ERRERR: return SCRIPT_ERRERR;
    default: return SCRIPT_ERRRUN;  // a yield cannot end a protected call
  }
}

// The engine formats numbers itself (see ValueText) exactly as the
// interpreter's tostring does.
static_assert(std::string_view(LUA_NUMBER_FMT) == "%.14g");

static const char16_t kNotStarted[] = u"ScriptEngine: Engine is not started";
static const char16_t kNoScriptText[] = u"ScriptEngine: No script text to execute";
static const char16_t kNoCompiledChunk[] = u"ScriptEngine: No compiled script to run";
static const char16_t kOutOfMemory[] = u"not enough memory";

// Registry keys. The chunk compiled by LoadScript waits for Run under the
// first (so nothing a host or a script does to the value stack can run
// another value); a string being handed to a native's caller is held under
// the second for the moment it takes to move it onto the stack.
static char kChunkKey;
static char kStringKey;

// The text of a string or number value (numbers formatted as the
// interpreter's tostring does); empty for anything else. Never converts the
// value in place and never allocates inside the interpreter.
static std::u16string ValueText(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* bytes = lua_tolstring(L, index, &length);
      return ScriptTextFromBytes(bytes, length);
    }
    case LUA_TNUMBER: {
      const std::string bytes = ScriptNumberToBytes(lua_tonumber(L, index));
      return ScriptTextFromBytes(bytes.data(), bytes.size());
    }
    default:
      return std::u16string();
  }
}

// ---------------------------------------------------------------- native calls
// The interpreter is C and raises its errors with longjmp, which must never
// pass a C++ frame holding something to destroy. So a native function's
// readers and pushers never call anything that can raise: they report a
// problem by throwing this, and the trampoline catches it once the host's
// frames are gone and raises the script error from its own frame, which
// holds nothing to destroy. Everything else that can raise (allocation,
// metamethods) runs inside lua_cpcall.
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
    case 1: return luaL_typerror(L, badIndex, expected);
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

// Room on the stack is made inside a protected call: lua_checkstack grows
// the stack with an allocation that raises on failure.
static int GrowProtected(lua_State* L) {
  const int slots = *static_cast<const int*>(lua_touserdata(L, 1));
  if (!lua_checkstack(L, slots)) return luaL_error(L, "stack overflow");
  return 0;
}

// Makes room for `slots` more values above the top, keeping two spare so
// that the next protected call of this kind has room for itself. Every C
// function starts with LUA_MINSTACK free slots above its arguments (so does
// a state at rest); beyond them the stack is grown in a protected call, and
// lua_checkstack afterwards only records the room for the running function,
// which keeps the collector from shrinking the stack under it.
static void EnsureRoom(lua_State* L, int slots) {
  const int need = slots + 2;
  const int top = lua_gettop(L);
  if (top + need <= LUA_MINSTACK) return;
  if (top + need > LUAI_MAXCSTACK) throw NativeCallError{NativeCallError::StackFull, 0, nullptr};
  int grow = need;
  const int status = lua_cpcall(L, GrowProtected, &grow);
  if (status != 0) {
    lua_pop(L, 1);
    throw NativeCallError{status == LUA_ERRMEM ? NativeCallError::OutOfMemory : NativeCallError::StackFull, 0,
                          nullptr};
  }
  lua_checkstack(L, need);
}

// ---------------------------------------------------------------- protected helpers
// Run through lua_cpcall: each gets its record as a light userdata and holds
// nothing with a destructor, so an error jumping out of it skips nothing.

static int OpenLibraries(lua_State* L) {
  // Each library opens as a function called with its name; the base library
  // brings the coroutine table with it.
  static const luaL_Reg libraries[] = {
      {"", luaopen_base},         {LUA_TABLIBNAME, luaopen_table},   {LUA_IOLIBNAME, luaopen_io},
      {LUA_OSLIBNAME, luaopen_os}, {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
  };
  for (const luaL_Reg& library : libraries) {
    lua_pushcfunction(L, library.func);
    lua_pushstring(L, library.name);
    lua_call(L, 1, 0);
  }
  return 0;
}

namespace {
struct Registration {
  ScriptEngine* engine;
  ScriptFunction function;
  const char* name;
};

// One queued argument, its text already in bytes, so that pushing it
// allocates nothing on the C++ side.
struct PreparedArgument {
  int kind;
  double number;
  int boolean;
  std::string bytes;
};

struct Call {
  const char* name;
  const std::vector<PreparedArgument>* arguments;
  int resultCount;
  // The top value the call returned, when it is one the engine reads.
  int kind;  // -1 none
  double number;
  int boolean;
  std::string* text;
  bool textLost;  // no memory to copy a string result
};

struct TextLoad {
  const char* bytes;
  std::size_t length;
  const char* chunkName;
  int status;  // the load's own status when it failed
};

struct FileRun {
  std::FILE* file;  // null when it could not be opened
  const char* path;
  char openError[128];
  bool extraLine;  // a skipped first line is handed back as a newline
  int status;      // the load's own status when it failed
  char buffer[LUAL_BUFFERSIZE];
};

struct StringPush {
  const char* bytes;
  std::size_t length;
};
}  // namespace

static int RegisterProtected(lua_State* L) {
  auto* r = static_cast<Registration*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, r->engine);
  auto* cell = static_cast<ScriptFunctionCell*>(lua_newuserdata(L, sizeof(ScriptFunctionCell)));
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
  for (const PreparedArgument& value : *c->arguments) {
    switch (value.kind) {
      case 0: lua_pushnumber(L, value.number); break;
      case 1: lua_pushlstring(L, value.bytes.data(), value.bytes.size()); break;
      case 2: lua_pushboolean(L, value.boolean != 0); break;
      default: lua_pushnil(L); break;
    }
  }
  if (c->resultCount > 0) luaL_checkstack(L, c->resultCount, "too many results");
  lua_call(L, count, c->resultCount < 0 ? LUA_MULTRET : c->resultCount);
  // Only the top value is read; the others go when this function returns.
  if (c->resultCount != 0 && lua_gettop(L) > 1) {
    if (lua_isnumber(L, -1)) {
      c->kind = 0;
      c->number = lua_tonumber(L, -1);
    } else if (lua_isboolean(L, -1)) {
      c->kind = 2;
      c->boolean = lua_toboolean(L, -1) ? 1 : 0;
    } else if (lua_type(L, -1) == LUA_TSTRING) {
      std::size_t length = 0;
      const char* bytes = lua_tolstring(L, -1, &length);
      try {
        c->text->assign(bytes, length);
        c->kind = 1;
      } catch (...) {
        c->textLost = true;
      }
    }
  }
  return 0;
}

static int LoadTextProtected(lua_State* L) {
  auto* l = static_cast<TextLoad*>(lua_touserdata(L, 1));
  // Text only: a precompiled chunk is not checked by the interpreter and can
  // crash it. Loading takes any chunk that starts with the signature's first
  // byte for a precompiled one, so that byte alone refuses it.
  if (l->length > 0 && l->bytes[0] == LUA_SIGNATURE[0]) {
    lua_pushliteral(L, "attempt to load a binary chunk");
    l->status = LUA_ERRSYNTAX;
    return lua_error(L);
  }
  const int status = luaL_loadbuffer(L, l->bytes, l->length, l->chunkName);
  if (status != 0) {
    l->status = status;
    return lua_error(L);
  }
  // The compiled chunk waits for Run, replacing any earlier one.
  lua_pushlightuserdata(L, &kChunkKey);
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

static const char* ReadFileChunk(lua_State*, void* data, std::size_t* size) {
  auto* f = static_cast<FileRun*>(data);
  if (f->extraLine) {
    f->extraLine = false;
    *size = 1;
    return "\n";
  }
  if (std::feof(f->file)) {
    *size = 0;
    return nullptr;
  }
  *size = std::fread(f->buffer, 1, sizeof f->buffer, f->file);
  return *size > 0 ? f->buffer : nullptr;
}

// Loads a script file as text and runs it, keeping nothing it returns. A
// first line starting with '#' (an interpreter line) is skipped, and line
// numbers still count it.
static int RunFileProtected(lua_State* L) {
  auto* f = static_cast<FileRun*>(lua_touserdata(L, 1));
  lua_pushfstring(L, "@%s", f->path);  // the chunk name, at index 2
  if (f->file == nullptr) {
    lua_pushfstring(L, "cannot open %s: %s", f->path, f->openError);
    f->status = LUA_ERRFILE;
    return lua_error(L);
  }
  int c = std::getc(f->file);
  if (c == '#') {
    f->extraLine = true;
    while ((c = std::getc(f->file)) != EOF && c != '\n') {
    }
    if (c == '\n') c = std::getc(f->file);
  }
  if (c == LUA_SIGNATURE[0]) {  // text only, as for LoadScript
    lua_pushfstring(L, "%s: attempt to load a binary chunk", f->path);
    f->status = LUA_ERRSYNTAX;
    return lua_error(L);
  }
  if (c != EOF) std::ungetc(c, f->file);
  const int status = lua_load(L, ReadFileChunk, f, lua_tostring(L, 2));
  if (std::ferror(f->file)) {
    lua_pushfstring(L, "cannot read %s", f->path);
    f->status = LUA_ERRFILE;
    return lua_error(L);
  }
  if (status != 0) {
    f->status = status;
    return lua_error(L);
  }
  lua_call(L, 0, 0);
  return 0;
}

static int RunChunkProtected(lua_State* L) {
  lua_pushlightuserdata(L, &kChunkKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushlightuserdata(L, &kChunkKey);
  lua_pushnil(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_call(L, 0, 0);
  return 0;
}

static int HoldStringProtected(lua_State* L) {
  auto* s = static_cast<StringPush*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, &kStringKey);
  lua_pushlstring(L, s->bytes, s->length);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

// The status a protected load or run ended with: the load's own status when
// it failed (raised from the helper as a plain error), else the call's. Read
// the load's status only after the call has returned.
static int LoadStatus(int callStatus, int loadStatus) { return loadStatus != 0 ? loadStatus : callStatus; }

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
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  if (lua_cpcall(L, OpenLibraries, nullptr) != 0) {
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
  const std::string bytes = ScriptTextToBytes(text);
  // Making the string allocates, so it is made in a protected call and held
  // in the registry; moving it from there onto the stack allocates nothing,
  // and neither does clearing the entry it already has.
  StringPush push{bytes.data(), bytes.size()};
  if (lua_cpcall(L, HoldStringProtected, &push) != 0) {
    lua_pop(L, 1);
    throw NativeCallError{NativeCallError::OutOfMemory, 0, nullptr};
  }
  lua_pushlightuserdata(L, &kStringKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushlightuserdata(L, &kStringKey);
  lua_pushnil(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

int ScriptEngine::ReturnNumber(lua_State* L, double number) {
  if (!started || L == nullptr) return 0;
  EnsureRoom(L, 1);
  // Scripts have one kind of number: whole values too are doubles, so
  // arithmetic on them never wraps.
  lua_pushnumber(L, number);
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
  ScriptCallScope scope(*this);  // a script's metamethod on the globals may run
  const int status = lua_cpcall(state, RegisterProtected, &r);
  if (status != 0) SetError(ClassicStatus(status));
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
  // lua_isnumber converts a numeric string without allocating.
  if (ArgumentType(L, index) == LUA_TNONE || !lua_isnumber(L, index)) {
    throw NativeCallError{NativeCallError::BadArgument, index, "number"};
  }
  return static_cast<double>(lua_tonumber(L, index));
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
  // Prepared before the call, so a native function adding arguments during
  // it does not disturb the list being pushed.
  std::vector<PreparedArgument> prepared;
  prepared.reserve(arguments.size());
  for (const ScriptValue& value : arguments) {
    prepared.push_back(PreparedArgument{value.kind, value.number, value.boolean,
                                        value.kind == 1 ? ScriptTextToBytes(value.text) : std::string()});
  }
  std::string text;
  Call call{nameBytes.c_str(), &prepared, resultCount, -1, 0.0, 0, &text, false};
  int status;
  {
    ScriptCallScope scope(*this);
    // The call's results are gone when it returns: the stack is as it was.
    status = lua_cpcall(L, CallProtected, &call);
    if (status != 0) SetError(ClassicStatus(status));
  }
  if (status != 0) return 0;
  if (call.textLost) {
    errorText = kOutOfMemory;
    errorCode = SCRIPT_ERRMEM;
    return 0;
  }
  switch (call.kind) {
    case 0:
      resultKind = 0;
      resultNumber = call.number;
      break;
    case 1:
      resultKind = 1;
      resultText = ScriptTextFromBytes(text.data(), text.size());
      break;
    case 2:
      resultKind = 2;
      resultBoolean = call.boolean;
      break;
    default: break;  // nothing read: the result fields keep their values
  }
  return 1;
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
  // always has. The key holds the chunk, so storing nil allocates nothing.
  if (chunkWaiting) {
    lua_pushlightuserdata(state, &kChunkKey);
    lua_pushnil(state);
    lua_rawset(state, LUA_REGISTRYINDEX);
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
  const std::string bytes = ScriptTextToBytes(text);
  // The chunk is named by its own source, so messages quote the script.
  TextLoad load{bytes.data(), bytes.size(), bytes.c_str(), 0};
  const int callStatus = lua_cpcall(state, LoadTextProtected, &load);
  const int status = LoadStatus(callStatus, load.status);
  if (status != 0) {
    SetError(ClassicStatus(status));
    return 0;
  }
  // Only the last chunk compiled may run; an earlier one was replaced.
  chunkWaiting = true;
  scriptText = text;
  return 1;
}

int ScriptEngine::RunFile(const std::u16string& path) {
  if (!started) {
    Fail(kNotStarted);
    return 0;
  }
  const std::string bytes = ScriptTextToBytes(path);
  // Opened and closed here, outside the interpreter's reach, so an error
  // raised while it is read cannot leave it open.
  std::unique_ptr<FileRun> run = std::make_unique<FileRun>();
  run->path = bytes.c_str();
  run->file = std::fopen(run->path, "r");
  if (run->file == nullptr) std::snprintf(run->openError, sizeof run->openError, "%s", std::strerror(errno));
  int status;
  {
    ScriptCallScope scope(*this);
    // The file's chunk runs with nothing printed: a failure is the caller's
    // to report from ErrorText.
    const int callStatus = lua_cpcall(state, RunFileProtected, run.get());
    status = LoadStatus(callStatus, run->status);
    if (status != 0) SetError(ClassicStatus(status));
  }
  if (run->file != nullptr) std::fclose(run->file);
  return status == 0 ? 1 : 0;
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
  chunkWaiting = false;
  int status;
  {
    ScriptCallScope scope(*this);
    status = lua_cpcall(state, RunChunkProtected, nullptr);
    if (status != 0) SetError(ClassicStatus(status));
  }
  return status == 0 ? 1 : 0;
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
