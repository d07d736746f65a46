// Counts the renderer's GL draw calls (linked with --wrap).
#include <GL/gl.h>

// The linker's --wrap option sends calls to these two GL functions to the __wrap_ versions, which
// add one to a shared counter and pass the arguments on unchanged.
long long glDrawCallCount = 0;

extern "C" {
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);

void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  ++glDrawCallCount;
  __real_glDrawArrays(mode, first, count);
}

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  ++glDrawCallCount;
  __real_glDrawElements(mode, count, type, indices);
}
}
