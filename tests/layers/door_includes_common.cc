// Must not compile: the door kit sits below common/, so a door file that
// includes a common header is refused by the build (tests/CMakeLists.txt).
#include "platform/door/door.h"
#include "common/screen.h"
