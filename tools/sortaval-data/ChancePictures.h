// The pictures of chance and backtest, 640 x 480 in the program's own look: its painter, its
// font and its palette.
#pragma once
#include "platform/gdi/Surface.h"
#include "stats/Backtest.h"
#include "stats/FairnessTests.h"

namespace sortaval::datatool {

// The 44 counts as bars, with the band in which 95 % of fair counts fall and the expected
// count, a count outside the band marked; below them the gap histogram against the geometric
// law.
plat::Surface ChancePicture(const stats::ChanceResult& result);
// Each rule's cumulative hits less the fair expectation, draw by draw, each line named beside
// its end and dashed in its own pattern, within the band a fair rule's running total stays in
// over all the draws in 95 % of walks.
plat::Surface BacktestPicture(const stats::BacktestResult& result);

}  // namespace sortaval::datatool
