#pragma once
// Numbers, dates and times as texts, padding and letter case.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/clock.h"

std::string IntToText(int32_t n);
std::string FormatGrouped(int32_t n);
std::string AlignLeft(std::string_view text, uint8_t width, char fill);
std::string AlignRight(std::string_view text, uint8_t width, char fill);
std::string UpperCase(std::string_view text);
std::string YesNoText(bool flag);
std::string TimeText(Clock& clock);
std::string DateText(Clock& clock);
