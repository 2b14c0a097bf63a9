// Must not compile: common/ is shared with TGCEDIT and sits below the
// casino, so a common file that includes a casino header is refused.
#include "common/records.h"
#include "casino/core/casino.h"
