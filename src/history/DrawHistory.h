// The draw history: every draw's six numbers, and the latest 208 as the screens read them (history
// layer, the model: it stands on no other layer).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sortaval {

constexpr int kRingSlots = 208;
constexpr int kNewDrawRow = 209;
constexpr int kMaxDrawCount = 32767;
constexpr int kRecordSize = 6;

// The six numbers of one draw: each 1..44, all different, ascending.
using DrawRecord = std::array<std::uint8_t, 6>;

bool IsValidRecord(const DrawRecord& record);

// The store image: header record, the ring of the latest 208 draws (slots 1..208) and the
// archive of every draw by index. Instances always satisfy the store's invariants.
class DrawHistory {
public:
    // Checks the image and builds a history from it; on failure returns nothing and sets
    // error to a message naming source and the first problem found.
    static std::optional<DrawHistory> FromImage(std::span<const std::uint8_t> image,
                                                const std::string& source, std::string& error);
    // A history of the given draws (at least 208, each valid), header and ring derived.
    static std::optional<DrawHistory> FromDraws(const std::vector<DrawRecord>& draws,
                                                std::string& error);

    int DrawCount() const { return static_cast<int>(archive_.size()); }
    int LatestSlot() const { return header_[0]; }
    int RingTurns() const { return header_[1]; }
    const DrawRecord& Header() const { return header_; }
    const DrawRecord& Archive(int index) const { return archive_[static_cast<std::size_t>(index)]; }
    const DrawRecord& Ring(int slot) const { return ring_[static_cast<std::size_t>(slot - 1)]; }
    const std::vector<DrawRecord>& Draws() const { return archive_; }

    std::vector<std::uint8_t> Image() const;

    // For each number n (entry n, 1..44), how many of the draws 0 .. lastIndex contain it.
    // Running counts kept every kCountStride draws make this cheap on any history size.
    std::array<int, 45> CountsThrough(int lastIndex) const;

    // The history with draw index (one of the latest 208) replaced by record.
    std::optional<DrawHistory> WithCorrection(int index, const DrawRecord& record,
                                              std::string& error) const;
    // The history with record added as draw DrawCount(); fails when the store is full.
    std::optional<DrawHistory> WithNewDraw(const DrawRecord& record, std::string& error) const;

private:
    // Header for a history whose latest draw has the given index.
    void SetHeaderFor(int latestIndex);

    DrawRecord header_{};
    std::array<DrawRecord, kRingSlots> ring_{};
    std::vector<DrawRecord> archive_;

    static constexpr int kCountStride = 512;
    // Counts of the draws before index k * kCountStride, made on first use; a changed
    // history starts without them.
    mutable std::vector<std::array<std::uint16_t, 45>> runningCounts_;
};

// The latest 208 draws in chronological order (row 1 oldest, row 208 latest) and the
// new-draw row 209, all zeros.
class RecentDraws {
public:
    RecentDraws() = default;
    explicit RecentDraws(const DrawHistory& history) { Rebuild(history); }
    // Rows 1..208 from the ring, starting at the slot after the latest; row 209 cleared.
    void Rebuild(const DrawHistory& history);

    const DrawRecord& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // A row to write: the table takes a new revision.
    DrawRecord& Row(int row) {
        revision_ = NextRevision();
        return rows_[static_cast<std::size_t>(row)];
    }
    // Number k (1..6) of row r (1..209).
    int Number(int row, int k) const { return rows_[static_cast<std::size_t>(row)][k - 1]; }
    bool Contains(int row, int number) const;

    // Changes whenever the rows may have changed (a rebuild, a row handed out for writing) and
    // is never the same for two tables with different rows, so that what was computed from a
    // table can be kept while its revision stays.
    std::uint64_t Revision() const { return revision_; }

private:
    static std::uint64_t NextRevision();

    std::array<DrawRecord, kNewDrawRow + 1> rows_{};  // index 0 unused
    std::uint64_t revision_ = NextRevision();
};

// Analysis periods: 1 past 2 years .. 5 past 6 weeks, 6 since the first draw.
enum TimePeriod : int {
    kPastTwoYears = 1,
    kPastYear = 2,
    kPastSixMonths = 3,
    kPastThreeMonths = 4,
    kPastSixWeeks = 5,
    kSinceFirstDraw = 6,
};

struct PeriodTables {
    static constexpr std::array<int, 7> startRow{0, 1, 105, 157, 183, 197, 209};
    static constexpr std::array<int, 7> length{0, 208, 104, 52, 26, 12, 0};
    static constexpr std::array<int, 7> halfLength{0, 104, 52, 26, 13, 6, 0};
};

// Row and index conversions for a history of drawCount draws.
constexpr int IndexOfRow(int drawCount, int row) {
    return drawCount - 209 + row;
}
constexpr int RowOfIndex(int drawCount, int index) {
    return index - drawCount + 209;
}

}  // namespace sortaval
