/*
 * The process exit code is whatever RunProgram returns, passed on unchanged.
 */
#include "startup/startup.h"

int main() { return RunProgram(); }
