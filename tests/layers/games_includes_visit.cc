// Must not compile: the visit sits above the games, so a games file that
// includes a visit header is refused by the build (tests/CMakeLists.txt).
#include "casino/games/hall.h"
#include "casino/visit/visit.h"
