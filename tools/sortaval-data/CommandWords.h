// The words after a data tool command, split into positional words and options, so that every
// command reads --name=value, --name value and "--" alike.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sortaval::datatool {

// An option: its name, its value when given as --name=value, and take, which reads the value
// from the next word when there is none yet (false when there is none); given is the option
// as the command line gave it, with that next word once taken, for a message.
struct Option {
    std::string name;
    std::optional<std::string> value;
    std::function<bool()> take;
    std::string given;
};

// Puts every word that is not an option in positional ("-", an empty word, and all words after
// "--" too) and hands each option to handle, in order. False as soon as handle refuses one.
bool ScanWords(const std::vector<std::string>& words, std::vector<std::string>& positional,
               const std::function<bool(Option&)>& handle);

}  // namespace sortaval::datatool
