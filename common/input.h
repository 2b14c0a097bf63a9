#pragma once
// Keys and answers read on every screen: one key, a yes or no, a menu
// choice, a typed number.
#include <cstdint>
#include <string_view>

#include "common/screen.h"

char ReadKey(Screen& s);
void FlushInput(Screen& s);
bool ReadYesNo(Screen& s);
char ReadMenuKey(Screen& s, std::string_view allowed);
int32_t ReadNumber(Screen& s);
