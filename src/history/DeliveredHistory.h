// The draws the program is delivered with (made from data/history.csv by the build) (history layer,
// the model: it stands on no other layer).
#pragma once
#include <span>
#include <string>

#include "history/DrawHistory.h"

namespace sortaval {

// The draws the program is delivered with (made from data/history.csv by the build). Only a
// few are the game's published results; the others were reconstructed to agree with the
// figures the program is known to show.
extern const DrawRecord kDeliveredDraws[];
extern const int kDeliveredDrawCount;

// Whether delivered draw index is a published result.
bool IsPublishedDraw(int index);

// How many draws of history are still the delivered reconstructed ones (same index, same
// numbers).
int ReconstructedDrawsIn(const DrawHistory& history);
// The same among draws[first .. last], draws[i] being draw i.
int ReconstructedDrawsIn(std::span<const DrawRecord> draws, int first, int last);

// What the user should know about history while it holds reconstructed draws: how many
// draws, from when to when, how many are reconstructed and how to load the published results.
// Empty when it holds none.
std::string DeliveredHistoryNotice(const DrawHistory& history);

}  // namespace sortaval
