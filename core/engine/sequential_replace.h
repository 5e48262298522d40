#pragma once
// Several replace-all operations applied one after another, each over the result of those before it,
// computed without rescanning the whole text once per operation. Only plain text is replaced, never
// markup or the content of an anchor, so a replacement that writes an anchor is not itself replaced.

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

struct Replacement {
    std::string needle;       // matched with letter case significant
    std::string replacement;  // what every occurrence becomes
};

// Whether an occurrence that ends at `end` of the text may be replaced, judged by the character there
// (or by the text ending there) alone.
using OccurrenceEndTest = bool (*)(std::string_view text, std::size_t end);

// Each replacement in order replaces, left to right, every occurrence of its needle that lies wholly
// in the plain text (linkableSpans) of the text as the replacements before it left it
// and that passes endTest, when one is given; an occurrence that does not qualify is passed over and
// takes nothing from the ones after it. It costs about one pass over the text for any number of
// replacements, provided each is self-contained markup (isSelfContainedMarkup), as an anchor is;
// otherwise it replaces one by one.
std::string replaceSequentially(std::string_view text, const std::vector<Replacement>& replacements,
                                OccurrenceEndTest endTest = nullptr);

// The plain one-after-another version, kept as the reference the fast one must equal.
std::string replaceSequentiallyNaive(std::string_view text, const std::vector<Replacement>& replacements,
                                     OccurrenceEndTest endTest = nullptr);

}  // namespace velmo
