// Splitting the words after a data tool command into positional words and options.
#include "CommandWords.h"

namespace sortaval::datatool {

// Walks the words once with a single index, which the option's take function shares: a value taken
// from the next word moves the index on, so that word is not scanned again as an option or a
// positional word.
bool ScanWords(const std::vector<std::string>& words, std::vector<std::string>& positional,
               const std::function<bool(Option&)>& handle) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
            positional.push_back(word);
            continue;
        }
        Option option{word, std::nullopt, {}, word};
        if (const std::size_t eq = word.find('=');
            eq != std::string::npos && word.starts_with("--")) {
            option.value = word.substr(eq + 1);
            option.name.resize(eq);
        }
        if (option.name == "--") {
            optionsEnded = true;
            continue;
        }
        // Captures i and option by reference, so handle must call it before returning and not keep
        // it. An empty value from --name= counts as present.
        option.take = [&]() -> bool {
            if (option.value) return true;
            if (i + 1 >= words.size()) return false;
            option.value = words[++i];
            option.given += " " + *option.value;
            return true;
        };
        if (!handle(option)) return false;
    }
    return true;
}

}  // namespace sortaval::datatool
