#pragma once
// Several replace-all operations applied one after another, each over the result of those before it,
// computed without rescanning the whole text once per operation.

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

struct Replacement {
    std::string needle;       // matched with letter case significant
    std::string replacement;  // what every occurrence becomes
};

// The same result as running replaceAll for each replacement in order. It costs about one pass over
// the text for any number of replacements, provided no needle holds the first or the last character
// of a replacement (true for web addresses turned into anchors); otherwise it replaces one by one.
std::string replaceSequentially(std::string_view text, const std::vector<Replacement>& replacements);

// The plain one-after-another version, kept as the reference the fast one must equal.
std::string replaceSequentiallyNaive(std::string_view text, const std::vector<Replacement>& replacements);

}  // namespace velmo
