#pragma once
// The colour markup: backtick colour codes and tilde screen codes in code
// page 437 text, turned into the kit's colours and moves.
#include <string>
#include <string_view>

#include "common/screen.h"

std::string TranslateColourCodes(std::string_view text);
void RenderMarkup(Screen& s, std::string_view text);
std::string StripMarkup(const Screen& s, std::string_view text);
