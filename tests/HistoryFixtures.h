// Histories for the date screens' and the tools' tests: the delivered one, made-up ones of any
// length, store images holding them, and fields of the headless runner's state line.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "history/DrawHistory.h"
#include "TestDirectory.h"
#include "history/HistoryStore.h"

namespace sortaval::testing {

// The store image built from the delivered history; tests read it and copy it, never write it.
inline std::filesystem::path DeliveredImage() {
    return std::filesystem::path(SORTAVAL_BUILD_DIR) / "history.dat";
}

// The bytes of a file, empty when it cannot be read.
inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline DrawHistory DeliveredHistory() {
    std::string error;
    auto history = HistoryStore::Load(DeliveredImage(), error);
    EXPECT_TRUE(history) << error;
    return history ? *history : DrawHistory();
}

// count valid draws, each six different numbers of 1..44 in ascending order.
inline std::vector<DrawRecord> RandomDraws(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<DrawRecord> draws(static_cast<std::size_t>(count));
    std::array<std::uint8_t, 44> numbers;
    for (DrawRecord& draw : draws) {
        for (int n = 0; n < 44; ++n)
            numbers[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(n + 1);
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::sort(numbers.begin(), numbers.begin() + 6);
        std::copy_n(numbers.begin(), 6, draw.begin());
    }
    return draws;
}

inline DrawHistory HistoryOf(const std::vector<DrawRecord>& draws) {
    std::string error;
    auto history = DrawHistory::FromDraws(draws, error);
    EXPECT_TRUE(history) << error;
    return history ? *history : DrawHistory();
}

// A store image of draws in a fresh directory.
inline std::filesystem::path StoreOf(const std::vector<DrawRecord>& draws) {
    const auto file = FreshTestDirectory("sortaval-dates") / "history.dat";
    std::string error;
    EXPECT_TRUE(HistoryStore::Save(file, HistoryOf(draws), error)) << error;
    return file;
}

// The raw text of a field of one state line: a number, or a string with its quotes.
inline std::string StateField(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return {};
    std::size_t end = at + key.size();
    if (line[end] == '"')
        end = line.find('"', end + 1) + 1;
    else
        end = line.find_first_of(",}", end);
    return line.substr(at + key.size(), end - at - key.size());
}
inline int StateNumber(const std::string& line, const std::string& name) {
    return std::stoi(StateField(line, name));
}
inline std::string StateText(const std::string& line, const std::string& name) {
    const std::string quoted = StateField(line, name);
    return quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : std::string();
}

// The lines of a run's output.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

}  // namespace sortaval::testing
