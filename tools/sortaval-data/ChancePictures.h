#pragma once
// The pictures of chance and backtest, 640 x 480 in the program's own look: its painter, its
// font and its palette.
#include "platform/gdi/Surface.h"
#include "stats/Backtest.h"
#include "stats/FairnessTests.h"

namespace sortaval::datatool {

// The 44 counts as bars, with the band in which 95 % of fair counts fall and the expected
// count; below them the gap histogram against the geometric law.
plat::Surface ChancePicture(const stats::ChanceResult& result);
// Each rule's cumulative hits less the fair expectation, draw by draw, with the band in which
// 95 % of fair tickets' sums stay.
plat::Surface BacktestPicture(const stats::BacktestResult& result);

}  // namespace sortaval::datatool
