// The draw history: every draw's six numbers, and the latest 208 as the screens read them (history
// layer, the model: it stands on no other layer).
#include "history/DrawHistory.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <type_traits>

namespace sortaval {

namespace {

// Keeps the draws twice, as an archive by index and as a ring of the latest 208, and converts both
// to and from a byte image. FromImage and FromDraws check their input before they hand out a
// history, and WithCorrection and WithNewDraw return a changed copy, leaving the original as it
// was. Each of these keeps ring and archive in agreement. RecentDraws then unrolls the ring into
// rows from oldest to latest, under a revision number that tells its users when to recompute.
constexpr int kHeaderRecords = 1;
constexpr int kArchiveStart = kHeaderRecords + kRingSlots;  // record 209
// An image has one header record, 208 ring records and at least 208 archive records: 6 * (209 +
// 208) = 2502 bytes.
constexpr std::size_t kMinImageSize = kRecordSize * (kArchiveStart + kRingSlots);
constexpr std::size_t kMaxImageSize = kRecordSize * (kArchiveStart + kMaxDrawCount);

// Index 0 goes to slot 1, index 207 to slot 208, and index 208 to slot 1 again, over the oldest
// draw.
constexpr int SlotOfIndex(int index) {
    return index % kRingSlots + 1;
}

// The image is copied to and from records with memcpy, which needs records of exactly six bytes
// without padding.
static_assert(sizeof(DrawRecord) == kRecordSize && std::is_trivially_copyable_v<DrawRecord>);

DrawRecord RecordAt(std::span<const std::uint8_t> image, std::size_t record) {
    DrawRecord r;
    std::memcpy(r.data(), image.data() + record * kRecordSize, kRecordSize);
    return r;
}

// first and count are in records, not bytes. Neither this nor RecordAt checks bounds, so the
// caller must have checked the image size.
void CopyRecords(std::span<const std::uint8_t> image, int first, int count, DrawRecord* out) {
    std::memcpy(out, image.data() + static_cast<std::size_t>(first) * kRecordSize,
                static_cast<std::size_t>(count) * kRecordSize);
}

constexpr const char* kInvalidRecord = "is not six different numbers 1..44 in ascending order";

}  // namespace

// Strictly ascending order rules out duplicates, and it lets the two end checks stand for the
// range of all six numbers.
bool IsValidRecord(const DrawRecord& record) {
    if (record[0] < 1 || record[5] > 44) return false;
    for (std::size_t k = 1; k < record.size(); ++k)
        if (record[k] <= record[k - 1]) return false;
    return true;
}

// The checks build on each other: the size is settled before the header is read, and the header's
// draw count is matched with the archive length before that many records are copied. error is
// written only on failure.
std::optional<DrawHistory> DrawHistory::FromImage(std::span<const std::uint8_t> image,
                                                  const std::string& source, std::string& error) {
    auto fail = [&](const std::string& problem) -> std::optional<DrawHistory> {
        error = source + ": " + problem;
        return std::nullopt;
    };
    const std::size_t size = image.size();
    if (size % kRecordSize != 0)
        return fail("the file has " + std::to_string(size) +
                    " bytes, not a whole number of 6-byte records");
    if (size < kMinImageSize)
        return fail("the file has " + std::to_string(size) + " bytes, fewer than the " +
                    std::to_string(kMinImageSize) + " of a history of 208 draws");
    if (size > kMaxImageSize)
        return fail("the file has " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(kMaxImageSize) + " of a full history of " +
                    std::to_string(kMaxDrawCount) + " draws");

    DrawHistory history;
    history.header_ = RecordAt(image, 0);
    const int latestSlot = history.header_[0];
    const int ringTurns = history.header_[1];
    if (latestSlot < 1 || latestSlot > kRingSlots)
        return fail("the header names ring slot " + std::to_string(latestSlot) +
                    " as the latest; slots run 1..208");
    // Slot 75 after 3 full turns means 3 * 208 + 75 = 699 draws. The turns byte could give up to
    // 53248, hence the upper limit below.
    const int drawCount = ringTurns * kRingSlots + latestSlot;
    if (drawCount < kRingSlots)
        return fail("the header gives " + std::to_string(drawCount) +
                    " draws, fewer than the 208 of a full ring");
    if (drawCount > kMaxDrawCount)
        return fail("the header gives " + std::to_string(drawCount) + " draws, more than " +
                    std::to_string(kMaxDrawCount));
    const int archiveCount = static_cast<int>(size / kRecordSize) - kArchiveStart;
    if (archiveCount != drawCount)
        return fail("the header gives " + std::to_string(drawCount) +
                    " draws but the archive holds " + std::to_string(archiveCount));

    CopyRecords(image, 1, kRingSlots, history.ring_.data());
    for (int slot = 1; slot <= kRingSlots; ++slot)
        if (!IsValidRecord(history.Ring(slot)))
            return fail("ring slot " + std::to_string(slot) + " " + kInvalidRecord);
    history.archive_.resize(static_cast<std::size_t>(drawCount));
    CopyRecords(image, kArchiveStart, drawCount, history.archive_.data());
    for (int i = 0; i < drawCount; ++i)
        if (!IsValidRecord(history.Archive(i)))
            return fail("archive entry " + std::to_string(i) + " " + kInvalidRecord);
    // The latest 208 draws are stored in both places, so each must be the same in its ring slot
    // and its archive entry; with 699 draws, entry 698 is compared with slot 75.
    for (int i = drawCount - kRingSlots; i < drawCount; ++i)
        if (history.Ring(SlotOfIndex(i)) != history.Archive(i))
            return fail("ring slot " + std::to_string(SlotOfIndex(i)) +
                        " differs from archive entry " + std::to_string(i));
    return history;
}

std::optional<DrawHistory> DrawHistory::FromDraws(const std::vector<DrawRecord>& draws,
                                                  std::string& error) {
    if (draws.size() < static_cast<std::size_t>(kRingSlots)) {
        error = "a history needs at least 208 draws; there are " + std::to_string(draws.size());
        return std::nullopt;
    }
    if (draws.size() > static_cast<std::size_t>(kMaxDrawCount)) {
        error = "a history holds at most " + std::to_string(kMaxDrawCount) + " draws; there are " +
                std::to_string(draws.size());
        return std::nullopt;
    }
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (!IsValidRecord(draws[i])) {
            error = "draw " + std::to_string(i) + " " + kInvalidRecord;
            return std::nullopt;
        }
    }
    DrawHistory history;
    history.archive_ = draws;
    const int drawCount = history.DrawCount();
    // Any 208 consecutive indices fall on 208 different slots, so this fills the whole ring.
    for (int i = drawCount - kRingSlots; i < drawCount; ++i)
        history.ring_[static_cast<std::size_t>(SlotOfIndex(i) - 1)] = history.Archive(i);
    history.SetHeaderFor(drawCount - 1);
    return history;
}

// The inverse of the count in FromImage: index 698 gives slot 75 and 3 turns. The draw must
// already be in archive_. At the limit of 32767 draws the turns reach 157, which still fits in a
// byte.
void DrawHistory::SetHeaderFor(int latestIndex) {
    const DrawRecord& latest = archive_[static_cast<std::size_t>(latestIndex)];
    // Bytes 2..5 are never read; they repeat the last four numbers of the latest draw, as the
    // delivered image does.
    header_ = {static_cast<std::uint8_t>(SlotOfIndex(latestIndex)),
               static_cast<std::uint8_t>(latestIndex / kRingSlots),
               latest[2],
               latest[3],
               latest[4],
               latest[5]};
}

// Writes header, ring and archive in the order and sizes that FromImage expects.
std::vector<std::uint8_t> DrawHistory::Image() const {
    std::vector<std::uint8_t> image;
    image.reserve(static_cast<std::size_t>(kRecordSize * (kArchiveStart + DrawCount())));
    image.insert(image.end(), header_.begin(), header_.end());
    for (const DrawRecord& r : ring_) image.insert(image.end(), r.begin(), r.end());
    for (const DrawRecord& r : archive_) image.insert(image.end(), r.begin(), r.end());
    return image;
}

// Only the latest 208 can be corrected, because an older draw has lost its ring slot to a newer
// one and writing there would damage that newer draw.
std::optional<DrawHistory> DrawHistory::WithCorrection(int index, const DrawRecord& record,
                                                       std::string& error) const {
    if (index < DrawCount() - kRingSlots || index >= DrawCount()) {
        error = "draw " + std::to_string(index) + " is not one of the latest 208 draws";
        return std::nullopt;
    }
    if (!IsValidRecord(record)) {
        error = std::string("the draw ") + kInvalidRecord;
        return std::nullopt;
    }
    DrawHistory corrected = *this;
    corrected.archive_[static_cast<std::size_t>(index)] = record;
    // The copy brought along counts made from the old numbers; clearing them makes CountsThrough
    // build them again.
    corrected.runningCounts_.clear();
    corrected.ring_[static_cast<std::size_t>(SlotOfIndex(index) - 1)] = record;
    return corrected;
}

std::optional<DrawHistory> DrawHistory::WithNewDraw(const DrawRecord& record,
                                                    std::string& error) const {
    if (DrawCount() >= kMaxDrawCount) {
        error = "The draw history is full: it holds " + std::to_string(kMaxDrawCount) +
                " draws, the most it can hold.";
        return std::nullopt;
    }
    if (!IsValidRecord(record)) {
        error = std::string("the draw ") + kInvalidRecord;
        return std::nullopt;
    }
    DrawHistory extended = *this;
    // This is the count of the unchanged history, and so the index that the pushed record gets.
    const int index = DrawCount();
    extended.archive_.push_back(record);
    extended.runningCounts_.clear();
    extended.ring_[static_cast<std::size_t>(SlotOfIndex(index) - 1)] = record;
    extended.SetHeaderFor(index);
    return extended;
}

// Starts from the stored counts at the last multiple of 512 and adds the draws from there on: for
// lastIndex 698 it takes the counts of draws 0..511 and adds 512..698. The first call fills the
// cache, although the method is const.
std::array<int, 45> DrawHistory::CountsThrough(int lastIndex) const {
    assert(lastIndex >= 0 && lastIndex < DrawCount());
    if (runningCounts_.empty()) {
        // Sixteen bits are enough, as a number occurs at most once in a draw and there are at most
        // 32767 draws.
        std::array<std::uint16_t, 45> running{};
        for (std::size_t i = 0; i < archive_.size(); ++i) {
            // Stored before draw i is added, so block k holds only the draws before k * 512.
            if (i % kCountStride == 0) runningCounts_.push_back(running);
            for (std::uint8_t n : archive_[i]) ++running[n];
        }
    }
    const std::size_t block = static_cast<std::size_t>(lastIndex) / kCountStride;
    std::array<int, 45> count{};
    std::copy(runningCounts_[block].begin(), runningCounts_[block].end(), count.begin());
    for (std::size_t i = block * kCountStride; i <= static_cast<std::size_t>(lastIndex); ++i)
        for (std::uint8_t n : archive_[i]) ++count[n];
    return count;
}

// One counter serves all tables, so two tables rebuilt separately never share a revision.
std::uint64_t RecentDraws::NextRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void RecentDraws::Rebuild(const DrawHistory& history) {
    revision_ = NextRevision();
    int cursor = history.LatestSlot();
    for (int row = 1; row <= kRingSlots; ++row) {
        // Moves on before reading, so row 1 gets the slot after the latest, which holds the oldest
        // draw. With latest slot 75, row 1 reads slot 76, row 133 slot 208, row 134 slot 1 and row
        // 208 slot 75.
        cursor = cursor == kRingSlots ? 1 : cursor + 1;
        rows_[static_cast<std::size_t>(row)] = history.Ring(cursor);
    }
    rows_[kNewDrawRow] = DrawRecord{};
}

// Row 209 is allowed too; while it is cleared, no number 1..44 is found in it.
bool RecentDraws::Contains(int row, int number) const {
    assert(row >= 1 && row <= kNewDrawRow);
    const DrawRecord& r = rows_[static_cast<std::size_t>(row)];
    return std::find(r.begin(), r.end(), number) != r.end();
}

}  // namespace sortaval
