#pragma once
// The two smiths, each usable once a visit through the hall's gates: the
// weapon smith raises strength, the armour smith defence, for a price by
// level that a player out of gold does not have to pay.
#include <cstdint>

#include "casino/core/casino.h"

void SharpenWeapon(Casino& c);
void PolishArmour(Casino& c);

// Price and points by game level.
int32_t WeaponPrice(int32_t level);
int32_t ArmourPrice(int32_t level);
int32_t WeaponGain(int32_t level);  // level * 3.25, rounded, at most 20
int32_t ArmourGain(int32_t level);  // level * 3.75, rounded, at most 22
