// The history image (history/DrawHistory.h): the archive and the ring of the latest draws, new
// draws and corrections and the bad input they refuse, and damaged images refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <utility>

#include "HistoryFixtures.h"
#include "history/DrawHistory.h"

namespace sortaval {
namespace {

using testing::RandomDraws;

// An image is a run of 6-byte records: the header, ring slots 1..208, then archive entry i at
// record 209 + i. The bytes are returned by value, so a test may damage its own copy.
std::vector<std::uint8_t> DeliveredBytes() {
    return testing::FileBytes(testing::DeliveredImage());
}

// A failed load is reported but does not stop the test, so an empty history is returned instead of
// reading an optional that holds nothing.
DrawHistory Delivered() {
    std::string error;
    std::optional<DrawHistory> history =
        DrawHistory::FromImage(DeliveredBytes(), "history.dat", error);
    EXPECT_TRUE(history) << error;
    return history ? *history : DrawHistory();
}

// Offsets of the bytes in which two images of equal size differ.
std::vector<std::size_t> DifferingBytes(const std::vector<std::uint8_t>& a,
                                        const std::vector<std::uint8_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    std::vector<std::size_t> offsets;
    // The size check above does not end the test, so the shorter length keeps the loop inside both
    // images.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) offsets.push_back(i);
    return offsets;
}

TEST(DrawHistoryTest, DeliveredImageHoldsThePublishedRows) {
    const std::vector<std::uint8_t> image = DeliveredBytes();
    // One header, 208 ring slots and 699 archive entries make 908 records of 6 bytes.
    ASSERT_EQ(image.size(), 5448u);
    const DrawHistory history = Delivered();
    EXPECT_EQ(history.DrawCount(), 699);
    // Slot and turns together encode the count: 3 * 208 + 75 = 699.
    EXPECT_EQ(history.LatestSlot(), 75);
    EXPECT_EQ(history.RingTurns(), 3);
    // The header record holds the latest slot, the ring turns and the last four numbers of the
    // newest draw, here those of archive entry 698.
    EXPECT_EQ(history.Header(), (DrawRecord{75, 3, 18, 22, 28, 36}));
    const std::pair<int, DrawRecord> rows[] = {
        {0, {8, 19, 35, 39, 42, 43}},    {1, {9, 11, 13, 20, 36, 37}},
        {2, {1, 11, 15, 21, 32, 39}},    {38, {11, 25, 27, 28, 38, 40}},
        {39, {1, 5, 9, 10, 33, 40}},     {40, {6, 9, 11, 21, 31, 33}},
        {491, {12, 16, 22, 29, 32, 39}}, {697, {7, 12, 19, 37, 40, 43}},
        {698, {10, 11, 18, 22, 28, 36}},
    };
    for (const auto& [index, numbers] : rows) EXPECT_EQ(history.Archive(index), numbers) << index;
    // Archive index i sits in slot i % 208 + 1: 491 leaves 75 and so goes to slot 76, the oldest
    // draw still in the ring, right after the latest slot.
    EXPECT_EQ(history.Ring(76), history.Archive(491));
    EXPECT_EQ(history.Ring(74), history.Archive(697));
    // Writing the loaded history out again must reproduce the file byte for byte.
    EXPECT_EQ(history.Image(), image);
}

TEST(DrawHistoryTest, RecentDrawsOfDeliveredStoreRunFromSlotAfterLatest) {
    const DrawHistory history = Delivered();
    const RecentDraws recent(history);
    EXPECT_EQ(recent.Row(1), history.Ring(76));
    EXPECT_EQ(recent.Row(1), history.Archive(491));
    EXPECT_EQ(recent.Row(133), history.Ring(208));
    EXPECT_EQ(recent.Row(133), history.Archive(623));
    // Row 133 used the last slot, 208, so row 134 continues at slot 1. Rows run from oldest to
    // newest across that seam.
    EXPECT_EQ(recent.Row(134), history.Ring(1));
    EXPECT_EQ(recent.Row(134), history.Archive(624));
    EXPECT_EQ(recent.Row(208), history.Ring(75));
    EXPECT_EQ(recent.Row(208), history.Archive(698));
    for (int r = 1; r <= 208; ++r) {
        EXPECT_EQ(recent.Row(r), history.Archive(490 + r)) << r;
        // Row 208 is the newest draw, index 698, so the index is count - 209 + row. RowOfIndex is
        // the inverse.
        EXPECT_EQ(IndexOfRow(699, r), 490 + r);
        EXPECT_EQ(RowOfIndex(699, 490 + r), r);
    }
    // The row for a new draw follows the 208 real ones and starts as zeros, which are no valid
    // numbers, so Contains finds nothing in it.
    EXPECT_EQ(recent.Row(kNewDrawRow), DrawRecord{});
    // Positions within a row count from 1, so this is the first number of entry 698.
    EXPECT_EQ(recent.Number(208, 1), 10);
    EXPECT_TRUE(recent.Contains(208, 36));
    EXPECT_FALSE(recent.Contains(208, 35));
    EXPECT_FALSE(recent.Contains(kNewDrawRow, 1));
}

TEST(DrawHistoryTest, LatestDrawInLastSlotBuildsRowOneFromSlotOne) {
    for (const int count : {208, 416, 624}) {
        const DrawHistory history = testing::HistoryOf(RandomDraws(count, 7));
        EXPECT_EQ(history.LatestSlot(), 208) << count;
        // A full last turn is not yet counted: 416 draws give slot 208 and 1 turn, since 1 * 208 +
        // 208 = 416. A plain division would say 2.
        EXPECT_EQ(history.RingTurns(), count / 208 - 1) << count;
        const RecentDraws recent(history);
        EXPECT_EQ(recent.Row(1), history.Ring(1)) << count;
        EXPECT_EQ(recent.Row(208), history.Ring(208)) << count;
        for (int r = 1; r <= 208; ++r)
            EXPECT_EQ(recent.Row(r), history.Archive(IndexOfRow(count, r))) << count << " " << r;
    }
}

TEST(DrawHistoryTest, FromDrawsWritesTheDeliveredImage) {
    const DrawHistory delivered = Delivered();
    // The draws alone are enough to rebuild the file, because header and ring follow from the
    // archive.
    EXPECT_EQ(testing::HistoryOf(delivered.Draws()).Image(), DeliveredBytes());
}

TEST(DrawHistoryTest, NewDrawOnDeliveredStoreTakesSlot76AndRow208) {
    const DrawHistory history = Delivered();
    const DrawRecord draw{2, 4, 6, 8, 10, 44};
    std::string error;
    const std::optional<DrawHistory> next = history.WithNewDraw(draw, error);
    ASSERT_TRUE(next) << error;
    EXPECT_EQ(next->DrawCount(), 700);
    EXPECT_EQ(next->LatestSlot(), 76);
    EXPECT_EQ(next->RingTurns(), 3);
    // The slot moves on to 76 and the turns stay at 3, as 3 * 208 + 76 = 700. The rest is the end
    // of the new draw.
    EXPECT_EQ(next->Header(), (DrawRecord{76, 3, 6, 8, 10, 44}));
    EXPECT_EQ(next->Ring(76), draw);
    EXPECT_EQ(next->Archive(699), draw);
    const RecentDraws recent(*next);
    EXPECT_EQ(recent.Row(208), draw);
    // Slot 76 held entry 491, which the new draw replaced in the ring, so the oldest row is now
    // entry 492. The call returned a new history, and the old one can still be read here.
    EXPECT_EQ(recent.Row(1), history.Archive(492));
    EXPECT_EQ(recent.Row(kNewDrawRow), DrawRecord{});

    const std::vector<std::uint8_t> image = next->Image();
    // The archive grows by one 6-byte record, while the ring is overwritten in place.
    EXPECT_EQ(image.size(), 5454u);
    const std::optional<DrawHistory> reloaded = DrawHistory::FromImage(image, "history.dat", error);
    ASSERT_TRUE(reloaded) << error;
    EXPECT_EQ(reloaded->Image(), image);
}

TEST(DrawHistoryTest, NewDrawAfterSlot208WrapsToSlotOne) {
    const DrawHistory history = testing::HistoryOf(RandomDraws(416, 3));
    std::string error;
    const std::optional<DrawHistory> next = history.WithNewDraw({1, 2, 3, 4, 5, 6}, error);
    ASSERT_TRUE(next) << error;
    // The new draw has index 416, and 416 % 208 + 1 is slot 1. Only now does the turn count rise
    // to 2.
    EXPECT_EQ(next->LatestSlot(), 1);
    EXPECT_EQ(next->RingTurns(), 2);
    EXPECT_EQ(next->Ring(1), (DrawRecord{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(RecentDraws(*next).Row(1), history.Archive(209));
}

TEST(DrawHistoryTest, CorrectionChangesOnlyArchiveEntryAndRingSlot) {
    const DrawHistory history = Delivered();
    const std::vector<std::uint8_t> before = history.Image();
    const DrawRecord fixed{1, 2, 3, 4, 5, 6};
    // The oldest draw that can be corrected, the two on either side of the ring's wrap (slots 208
    // and 1), and the newest.
    for (const int index : {491, 623, 624, 698}) {
        std::string error;
        const std::optional<DrawHistory> corrected = history.WithCorrection(index, fixed, error);
        ASSERT_TRUE(corrected) << error;
        EXPECT_EQ(corrected->DrawCount(), 699);
        const std::size_t archiveByte = 6 * (209 + static_cast<std::size_t>(index));
        const std::size_t ringByte = 6 * static_cast<std::size_t>(index % 208 + 1);
        std::vector<std::size_t> expected;
        // The ring lies before the archive in the image, so this order yields ascending offsets,
        // as DifferingBytes does. For index 698 they are 450..455 and 5442..5447; the header is
        // expected to stay as it was, although it carries numbers of that draw.
        for (const std::size_t start : {ringByte, archiveByte})
            for (std::size_t k = 0; k < 6; ++k)
                if (before[start + k] != fixed[k]) expected.push_back(start + k);
        EXPECT_EQ(DifferingBytes(before, corrected->Image()), expected) << index;

        const RecentDraws oldRows(history), newRows(*corrected);
        const int row = RowOfIndex(699, index);
        for (int r = 1; r <= kNewDrawRow; ++r)
            EXPECT_EQ(newRows.Row(r), r == row ? fixed : oldRows.Row(r)) << index << " " << r;
    }
}

TEST(DrawHistoryTest, CorrectionAndNewDrawRefuseBadInput) {
    const DrawHistory history = Delivered();
    std::string error;
    // The latest 208 draws are 491..698, so 490 is one too old, and 699 below is one past the end.
    EXPECT_FALSE(history.WithCorrection(490, {1, 2, 3, 4, 5, 6}, error));
    EXPECT_EQ(error, "draw 490 is not one of the latest 208 draws");
    EXPECT_FALSE(history.WithCorrection(699, {1, 2, 3, 4, 5, 6}, error));
    EXPECT_FALSE(history.WithCorrection(698, {1, 2, 3, 4, 6, 5}, error));
    EXPECT_EQ(error, "the draw is not six different numbers 1..44 in ascending order");
    EXPECT_FALSE(history.WithNewDraw({0, 2, 3, 4, 5, 6}, error));
    EXPECT_EQ(error, "the draw is not six different numbers 1..44 in ascending order");
}

TEST(DrawHistoryTest, FullStoreRefusesNewDraw) {
    // One draw short of the limit, so that a single WithNewDraw reaches it and the next must be
    // refused.
    std::vector<DrawRecord> draws = RandomDraws(kMaxDrawCount - 1, 11);
    const DrawHistory almostFull = testing::HistoryOf(draws);
    std::string error;
    const std::optional<DrawHistory> full = almostFull.WithNewDraw({3, 9, 17, 22, 40, 41}, error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->DrawCount(), kMaxDrawCount);
    // The newest index is 32766, which lands in slot 111 after 157 turns.
    EXPECT_EQ(full->LatestSlot(), 32766 % 208 + 1);
    EXPECT_EQ(full->RingTurns(), 32766 / 208);
    ASSERT_TRUE(DrawHistory::FromImage(full->Image(), "history.dat", error)) << error;

    EXPECT_FALSE(full->WithNewDraw({1, 2, 3, 4, 5, 6}, error));
    EXPECT_EQ(error, "The draw history is full: it holds 32767 draws, the most it can hold.");

    // Two more on top of the 32766 give 32768, one over the limit.
    draws.push_back({1, 2, 3, 4, 5, 6});
    draws.push_back({1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(DrawHistory::FromDraws(draws, error));
    EXPECT_EQ(error, "a history holds at most 32767 draws; there are 32768");
}

TEST(DrawHistoryTest, FromDrawsRefusesShortOrInvalidHistories) {
    std::string error;
    EXPECT_FALSE(DrawHistory::FromDraws(RandomDraws(207, 1), error));
    EXPECT_EQ(error, "a history needs at least 208 draws; there are 207");
    std::vector<DrawRecord> draws = RandomDraws(300, 1);
    // The repeated 5 breaks the strictly ascending order. The message names the draw by its index
    // from 0.
    draws[17] = {5, 5, 6, 7, 8, 9};
    EXPECT_FALSE(DrawHistory::FromDraws(draws, error));
    EXPECT_EQ(error, "draw 17 is not six different numbers 1..44 in ascending order");
}

TEST(DrawHistoryTest, IsValidRecordNeedsSixDifferentAscendingNumbersFrom1To44) {
    // Includes the lowest and highest valid records, values just outside the range, equal
    // neighbours, and the largest value a byte can hold.
    const std::pair<DrawRecord, bool> cases[] = {
        {{1, 2, 3, 4, 5, 6}, true},    {{39, 40, 41, 42, 43, 44}, true},
        {{0, 2, 3, 4, 5, 6}, false},   {{1, 2, 3, 4, 5, 45}, false},
        {{1, 2, 3, 3, 5, 6}, false},   {{1, 3, 2, 4, 5, 6}, false},
        {{6, 5, 4, 3, 2, 1}, false},   {{0, 0, 0, 0, 0, 0}, false},
        {{1, 2, 3, 4, 5, 255}, false},
    };
    // Cast to int because a stream prints a byte-sized number as a character.
    for (const auto& [record, valid] : cases)
        EXPECT_EQ(IsValidRecord(record), valid) << int(record[0]) << "," << int(record[5]);
}

// One kind of damage and the message it must cause. The message omits the file name, which the
// test puts in front. The lambdas capture nothing and so convert to the plain function pointer.
struct BadImage {
    const char* name;
    void (*damage)(std::vector<std::uint8_t>&);
    const char* message;
};

void SetRecord(std::vector<std::uint8_t>& image, std::size_t record, const DrawRecord& r) {
    std::copy(r.begin(), r.end(), image.begin() + static_cast<std::ptrdiff_t>(6 * record));
}

// Several cases break more than one rule, so the messages also fix the order of the checks. A turn
// byte of 200 gives 200 * 208 + 75 = 41675 draws, reported as too many rather than as a mismatch
// with the 699 archived.
const BadImage kBadImages[] = {
    {"empty", [](auto& img) { img.clear(); },
     "the file has 0 bytes, fewer than the 2502 of a history of 208 draws"},
    {"torn record", [](auto& img) { img.pop_back(); },
     "the file has 5447 bytes, not a whole number of 6-byte records"},
    {"too short for a ring", [](auto& img) { img.resize(2496); },
     "the file has 2496 bytes, fewer than the 2502 of a history of 208 draws"},
    {"last entry missing", [](auto& img) { img.resize(5442); },
     "the header gives 699 draws but the archive holds 698"},
    {"extra entry",
     [](auto& img) {
         img.insert(img.end(), {1, 2, 3, 4, 5, 6});
     },
     "the header gives 699 draws but the archive holds 700"},
    {"larger than a full history", [](auto& img) { img.resize(6 * (209 + 32768), 1); },
     "the file has 197862 bytes, more than the 197856 of a full history of 32767 draws"},
    {"slot 0", [](auto& img) { img[0] = 0; },
     "the header names ring slot 0 as the latest; slots run 1..208"},
    {"slot 209", [](auto& img) { img[0] = 209; },
     "the header names ring slot 209 as the latest; slots run 1..208"},
    {"fewer than 208 draws",
     [](auto& img) {
         // Zero turns and slot 100 give 100 draws, reported before the mismatch with the archive.
         img[0] = 100;
         img[1] = 0;
     },
     "the header gives 100 draws, fewer than the 208 of a full ring"},
    {"too many draws", [](auto& img) { img[1] = 200; },
     "the header gives 41675 draws, more than 32767"},
    {"duplicate number",
     [](auto& img) {
         // Entry 12 left the ring long ago, so only a check of the archive itself can find this.
         SetRecord(img, 209 + 12, {3, 3, 9, 20, 30, 40});
     },
     "archive entry 12 is not six different numbers 1..44 in ascending order"},
    {"unsorted archive entry",
     [](auto& img) {
         SetRecord(img, 209 + 0, {8, 19, 39, 35, 42, 43});
     },
     "archive entry 0 is not six different numbers 1..44 in ascending order"},
    {"number 0",
     [](auto& img) {
         SetRecord(img, 209 + 300, {0, 19, 35, 39, 42, 43});
     },
     "archive entry 300 is not six different numbers 1..44 in ascending order"},
    {"number 45",
     [](auto& img) {
         // Ring slot 75 now differs from this entry too, but the invalid record is named first.
         SetRecord(img, 209 + 698, {10, 11, 18, 22, 28, 45});
     },
     "archive entry 698 is not six different numbers 1..44 in ascending order"},
    {"unsorted ring slot",
     [](auto& img) {
         SetRecord(img, 3, {2, 1, 3, 4, 5, 6});
     },
     "ring slot 3 is not six different numbers 1..44 in ascending order"},
    {"ring and archive disagree",
     [](auto& img) {
         // The record is valid on its own; it fails only because slot 75 still holds the former
         // draw.
         SetRecord(img, 209 + 698, {1, 2, 3, 4, 5, 6});
     },
     "ring slot 75 differs from archive entry 698"},
    {"ring holds an old draw",
     [](auto& img) {
         // A valid draw, that of archive entry 0, but slot 76 must hold entry 491.
         SetRecord(img, 76, {8, 19, 35, 39, 42, 43});
     },
     "ring slot 76 differs from archive entry 491"},
};

TEST(DrawHistoryTest, DamagedImagesAreRefusedNamingTheFirstProblem) {
    const std::vector<std::uint8_t> delivered = DeliveredBytes();
    for (const BadImage& bad : kBadImages) {
        // Each case starts from an undamaged copy, so one kind of damage can't hide another.
        std::vector<std::uint8_t> image = delivered;
        bad.damage(image);
        std::string error;
        EXPECT_FALSE(DrawHistory::FromImage(image, "history.dat", error)) << bad.name;
        EXPECT_EQ(error, std::string("history.dat: ") + bad.message) << bad.name;
    }
}

TEST(DrawHistoryTest, RecentDrawsTakeANewRevisionWheneverTheirRowsMayChange) {
    const DrawHistory history = Delivered();
    RecentDraws recent(history);
    const std::uint64_t built = recent.Revision();
    // as_const picks the reading overload of Row. The other one hands out a writable reference, so
    // it takes a new revision at once.
    EXPECT_EQ(std::as_const(recent).Row(5), history.Archive(495));
    EXPECT_EQ(recent.Revision(), built) << "reading a row";
    RecentDraws copy = recent;
    EXPECT_EQ(copy.Revision(), built) << "the same rows";

    recent.Row(5)[0] = 1;
    const std::uint64_t written = recent.Revision();
    EXPECT_NE(written, built);
    // Rebuilding from the same history still takes a new number, so a revision seen before does
    // not come back.
    recent.Rebuild(history);
    EXPECT_NE(recent.Revision(), written);
    EXPECT_NE(recent.Revision(), built);
    // No write follows, yet asking for the writable row is enough to change the revision. It must
    // also differ from the one recent took, or two different sets of rows could pass for the same.
    copy.Row(7);
    EXPECT_NE(copy.Revision(), built);
    EXPECT_NE(copy.Revision(), written);
    // Objects built separately get different numbers even for equal rows; only a copy shares its
    // source's revision.
    EXPECT_NE(RecentDraws(history).Revision(), RecentDraws(history).Revision());
}

}  // namespace
}  // namespace sortaval
