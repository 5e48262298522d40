#include "engine/sequential_replace.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>

#include "engine/linkable_text.h"
#include "text/swar.h"

namespace velmo {
namespace {

// All needles in one trie, so every needle occurring at a position is found in one walk.
class NeedleTrie {
public:
    explicit NeedleTrie(const std::vector<Replacement>& replacements) {
        nodes_.emplace_back();
        for (std::size_t i = 0; i < replacements.size(); ++i) add(replacements[i].needle, static_cast<int>(i));
    }

    bool mayStartAt(char c) const { return first_[static_cast<unsigned char>(c)]; }

    // The first position at or after pos that may start a needle, found eight bytes at a time when the
    // needles start with only a few different bytes (web addresses: h, f, w in either case).
    std::size_t skipToCandidate(std::string_view text, std::size_t pos) const {
        if (firstBytes_.size() > 6) return pos;
        while (pos + 8 <= text.size()) {
            const std::uint64_t w = swar::load(text.data() + pos);
            std::uint64_t found = 0;
            for (unsigned char b : firstBytes_) found |= swar::hasByte(w, b);
            if (found) break;
            pos += 8;
        }
        return pos;
    }

    // Calls f(index, length) for every needle that occurs at pos.
    template <class F>
    void forEachMatchAt(std::string_view text, std::size_t pos, F&& f) const {
        int node = 0;
        for (std::size_t i = pos; i < text.size(); ++i) {
            node = child(node, static_cast<unsigned char>(text[i]));
            if (node < 0) return;
            for (int index : nodes_[node].ends) f(index, i + 1 - pos);
        }
    }

private:
    struct Node {
        std::vector<std::pair<unsigned char, int>> next;
        std::vector<int> ends;
    };

    int child(int node, unsigned char c) const {
        for (const auto& [byte, to] : nodes_[node].next)
            if (byte == c) return to;
        return -1;
    }

    void add(const std::string& needle, int index) {
        if (needle.empty()) return;
        if (!first_[static_cast<unsigned char>(needle[0])]) firstBytes_.push_back(static_cast<unsigned char>(needle[0]));
        first_[static_cast<unsigned char>(needle[0])] = true;
        int node = 0;
        for (unsigned char c : needle) {
            int to = child(node, c);
            if (to < 0) {
                to = static_cast<int>(nodes_.size());
                nodes_[node].next.emplace_back(c, to);
                nodes_.emplace_back();
            }
            node = to;
        }
        nodes_[node].ends.push_back(index);
    }

    std::vector<Node> nodes_;
    std::array<bool, 256> first_{};
    std::vector<unsigned char> firstBytes_;
};

// Self-contained replacements never touch their surroundings: whatever lay in plain text before
// still does, and what they write is no one's plain text. So every occurrence that qualifies is one
// of the original text, and the result is the untouched stretches of the text with each taken
// occurrence replaced.
class SequentialReplacer {
public:
    SequentialReplacer(const std::vector<Replacement>& replacements, OccurrenceEndTest endTest)
        : replacements_(replacements), trie_(replacements), endTest_(endTest) {}

    std::string run(std::string_view text) const {
        std::vector<std::pair<std::size_t, std::size_t>> occurrences;  // (index, position)
        for (const TextSpan& span : linkableSpans(text)) {
            const std::string_view bounded = text.substr(0, span.end);
            for (std::size_t pos = span.begin; pos < span.end; ++pos) {
                pos = trie_.skipToCandidate(bounded, pos);
                if (pos >= span.end) break;
                if (!trie_.mayStartAt(text[pos])) continue;
                trie_.forEachMatchAt(bounded, pos,
                                     [&](int index, std::size_t) { occurrences.emplace_back(index, pos); });
            }
        }
        if (occurrences.empty()) return std::string(text);
        std::sort(occurrences.begin(), occurrences.end());

        std::map<std::size_t, Taken> taken;  // start -> stretch taken by an earlier or this replacement
        std::size_t current = occurrences.front().first, lastEnd = 0;
        for (const auto& [index, pos] : occurrences) {
            if (index != current) current = index, lastEnd = 0;
            const std::size_t end = pos + replacements_[index].needle.size();
            if (pos < lastEnd || overlapsTaken(taken, pos, end) || !endPasses(text, end, taken)) continue;
            taken.emplace(pos, Taken{end, index});
            lastEnd = end;
        }
        std::string out;
        out.reserve(text.size() + taken.size() * 32);
        std::size_t at = 0;
        for (const auto& [start, t] : taken) {
            out.append(text.substr(at, start - at));
            out.append(replacements_[t.index].replacement);
            at = t.end;
        }
        out.append(text.substr(at));
        return out;
    }

private:
    struct Taken {
        std::size_t end;
        std::size_t index;
    };

    // One after another, the text after an occurrence may already be an earlier replacement; only
    // earlier ones can start there, since this replacement's own occurrences are taken left to right.
    bool endPasses(std::string_view text, std::size_t end, const std::map<std::size_t, Taken>& taken) const {
        if (!endTest_) return true;
        const auto written = taken.find(end);
        if (written != taken.end()) return endTest_(replacements_[written->second.index].replacement, 0);
        return endTest_(text, end);
    }

    static bool overlapsTaken(const std::map<std::size_t, Taken>& taken, std::size_t begin, std::size_t end) {
        auto after = taken.upper_bound(begin);
        if (after != taken.end() && after->first < end) return true;
        return after != taken.begin() && std::prev(after)->second.end > begin;
    }

    const std::vector<Replacement>& replacements_;
    NeedleTrie trie_;
    OccurrenceEndTest endTest_;
};

}  // namespace

std::string replaceSequentiallyNaive(std::string_view text, const std::vector<Replacement>& replacements,
                                     OccurrenceEndTest endTest) {
    std::string result(text);
    for (const Replacement& r : replacements) {
        if (r.needle.empty()) continue;
        std::string out;
        std::size_t copied = 0;
        for (const TextSpan& span : linkableSpans(result)) {
            std::size_t hit = result.find(r.needle, span.begin);
            while (hit != std::string::npos && hit + r.needle.size() <= span.end) {
                if (endTest && !endTest(result, hit + r.needle.size())) {
                    hit = result.find(r.needle, hit + 1);
                    continue;
                }
                out.append(result, copied, hit - copied).append(r.replacement);
                copied = hit + r.needle.size();
                hit = result.find(r.needle, copied);
            }
        }
        out.append(result, copied);
        result = std::move(out);
    }
    return result;
}

std::string replaceSequentially(std::string_view text, const std::vector<Replacement>& replacements,
                                OccurrenceEndTest endTest) {
    if (replacements.empty()) return std::string(text);
    const bool onePass = std::all_of(replacements.begin(), replacements.end(), [](const Replacement& r) {
        return !r.needle.empty() && isSelfContainedMarkup(r.replacement);
    });
    if (!onePass) return replaceSequentiallyNaive(text, replacements, endTest);
    return SequentialReplacer(replacements, endTest).run(text);
}

}  // namespace velmo
