// The script engine: a small embedding layer over a Lua interpreter for a
// host program. A host creates an engine (it starts itself), registers native
// functions, loads and runs script text or a file, queues typed arguments,
// calls a script function by name and reads back one typed result. Every
// failing operation returns 0 and leaves a message and a code in the engine.
//
// Text at this interface is 16-bit; it reaches the interpreter one byte per
// character (the low 8 bits) and comes back one character per byte.
//
// Error codes are the classic Lua status numbers scripts and hosts of this
// engine have always seen, whatever the interpreter underneath reports.
#pragma once

#include <string>

#include "platform/platform.h"

struct lua_State;

enum ScriptStatus {
  SCRIPT_OK = 0,
  SCRIPT_ERRRUN = 1,     // run-time error
  SCRIPT_ERRFILE = 2,    // the file cannot be opened or read
  SCRIPT_ERRSYNTAX = 3,  // syntax error
  SCRIPT_ERRMEM = 4,     // out of memory
  SCRIPT_ERRERR = 5,     // error in the error handler
};

// One queued argument of a call.
struct ScriptValue {
  int kind = 0;  // 0 number, 1 string, 2 boolean
  double number = 0.0;
  std::u16string text;
  int boolean = 0;  // 0 false, anything else true
};

class ScriptEngine;

// A native function a script can call. It reads its arguments with the
// engine's Arg* readers (from index 1), pushes its results with the Return*
// pushers (as many as it likes) and returns how many it pushed. A wrong
// argument type met by a reader, a full stack or a failed allocation ends
// the script call with a run-time error. The readers and pushers are meant
// for use inside such a function only. They never let an interpreter error
// jump over the function's frames; interpreter calls of its own that can
// raise one (anything that allocates or may run a metamethod) would.
using ScriptFunction = int (*)(ScriptEngine& engine, lua_State* state);

class ScriptEngine {
 public:
  ScriptEngine();
  virtual ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  virtual int Start();
  virtual int ReturnString(lua_State* state, const std::u16string& text);
  virtual int ReturnNumber(lua_State* state, double number);
  virtual int ReturnBoolean(lua_State* state, int flag);
  virtual int RegisterFunction(ScriptFunction function, const std::u16string& name);
  virtual int ClearArguments();
  virtual std::u16string ArgString(lua_State* state, int index);
  virtual double ArgNumber(lua_State* state, int index);
  virtual int ArgInt(lua_State* state, int index);
  virtual int AddStringArgument(const std::u16string& text);
  virtual int AddNumberArgument(double number);
  virtual int AddBooleanArgument(int flag);
  virtual int CallFunction(const std::u16string& name, int resultCount);
  virtual int ResultKind();
  virtual double ResultNumber();
  virtual int ResultBoolean();
  virtual std::u16string ResultString();
  virtual int SetError(int code);
  virtual int LoadScript(const std::u16string& text);
  virtual int RunFile(const std::u16string& path);
  virtual int Run();
  virtual std::u16string ErrorText();
  virtual int ErrorCode();
  virtual int Stop();
  virtual int IsStarted();

  int started = 0;             // 1 while there is a live interpreter
  std::u16string scriptText;   // text of the chunk last compiled; empty when none
  std::u16string errorText;    // message of the last failure
  int errorCode = 0;           // 0 for the engine's own messages, else a status
  lua_State* state = nullptr;  // the interpreter; null when there is none
  List<ScriptValue> arguments; // queued for the next call, in the order added
  std::u16string resultText;
  double resultNumber = 0.0;
  int resultBoolean = 0;
  int resultKind = -1;  // -1 none, 0 number, 1 string, 2 boolean

 private:
  friend struct ScriptCallScope;
  void Fail(const char16_t* message);
  void CloseState();

  // A chunk compiled by LoadScript and not yet run is kept by the
  // interpreter; this says whether there is one.
  bool chunkWaiting = false;
  // Script calls in progress (a native function may call back into us).
  int callDepth = 0;
  // Start or Stop asked for while a script runs: done when it returns.
  int pendingLifecycle = 0;
};

// The module start-up of the script engine, called once by the program's
// start-up; later calls do nothing. It creates no engine.
void InitScriptEngineFile();
// 1 once InitScriptEngineFile has run.
int ScriptEngineFileStarted();
