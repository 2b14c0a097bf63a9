#pragma once
// The player of the statistics, version and greeting screens' tests.
#include "casino/records/host_player.h"

// A player with every statistic in range, not married (sex 7 consults no
// marriage file), riding no horse.
inline HostPlayer StatsPlayer() {
  HostPlayer p;
  p.Name = "Gareth";
  p.RealName = "John Smith";
  p.Level = 5;
  p.HitPoints = 1234;
  p.MaxHitPoints = 2000;
  p.WeaponNumber = 5;
  p.WeaponName = "Long Sword";
  p.ArmourNumber = 5;
  p.ArmourName = "Chain Mail";
  p.ForestFights = 20;
  p.PlayerFights = 3;
  p.GoldInHand = 1'500'000;
  p.GoldInBank = 25'000;
  p.Defence = 75;
  p.Strength = 1090;
  p.Charm = 12;
  p.Gems = 40;
  p.Experience = 7500;
  p.Sex = 7;
  p.Lays = 2;
  p.On_Now = 1;
  p.SkillsClass = 1;
  p.Children = 6;
  p.GamesWon = 1001;
  p.MarriedTo = -1;
  p.PlayerKills = 4;
  return p;
}
