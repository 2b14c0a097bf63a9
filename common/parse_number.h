#pragma once
// The number a typed or stored text holds, by the lenient rules every
// prompt and file line shares.
#include <cstdint>
#include <string_view>

int32_t ParseNumber(std::string_view text);
