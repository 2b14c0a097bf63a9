#include "platform/system/heap_trim.h"

#include <malloc.h>

#include <cstddef>

void TrimHeapIfGrown() {
  static size_t trimmedAt = 0;
  // The bytes the heap holds from the system, mapped blocks included.
  struct mallinfo2 now = mallinfo2();
  size_t held = now.arena + now.hblkhd;
  if (held <= trimmedAt) return;
  malloc_trim(0);
  now = mallinfo2();
  trimmedAt = now.arena + now.hblkhd;
}
