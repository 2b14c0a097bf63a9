#pragma once
// A visit from start-up and admission to its two exits.
#include "casino/core/casino.h"

void StartVisit(Casino& c);
void NormalExit(Casino& c);
void FastExit(Casino& c);
void FinishVisit(Casino& c);
void SayGoodbye(Casino& c);
