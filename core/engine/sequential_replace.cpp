#include "engine/sequential_replace.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "text/swar.h"
#include <map>

#include "text/strings.h"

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

class SequentialReplacer {
public:
    explicit SequentialReplacer(const std::vector<Replacement>& replacements)
        : replacements_(replacements), trie_(replacements), expanded_(replacements.size()) {
        // What the replacement of needle j turns into once the later replacements have run over it.
        for (std::size_t j = replacements.size(); j-- > 0;)
            expanded_[j] = transform(replacements[j].replacement, j + 1);
    }

    std::string run(std::string_view text) const { return transform(text, 0); }

private:
    struct Taken {
        std::size_t end;
        std::size_t index;
    };

    // Applies replacements first..end to the text. Replaced stretches cannot touch each other's
    // surroundings (no needle holds a replacement's first or last character), so the result is the
    // untouched stretches of the text with each taken occurrence replaced by its expansion.
    std::string transform(std::string_view text, std::size_t first) const {
        std::vector<std::pair<std::size_t, std::size_t>> occurrences;  // (index, position)
        for (std::size_t pos = 0; pos < text.size(); ++pos) {
            pos = trie_.skipToCandidate(text, pos);
            if (pos >= text.size()) break;
            if (!trie_.mayStartAt(text[pos])) continue;
            trie_.forEachMatchAt(text, pos, [&](int index, std::size_t) {
                if (static_cast<std::size_t>(index) >= first) occurrences.emplace_back(index, pos);
            });
        }
        if (occurrences.empty()) return std::string(text);
        std::sort(occurrences.begin(), occurrences.end());

        std::map<std::size_t, Taken> taken;  // start -> stretch taken by an earlier or this replacement
        std::size_t current = occurrences.front().first, lastEnd = 0;
        for (const auto& [index, pos] : occurrences) {
            if (index != current) current = index, lastEnd = 0;
            const std::size_t end = pos + replacements_[index].needle.size();
            if (pos < lastEnd || overlapsTaken(taken, pos, end)) continue;
            taken.emplace(pos, Taken{end, index});
            lastEnd = end;
        }
        std::string out;
        out.reserve(text.size() + taken.size() * 32);
        std::size_t at = 0;
        for (const auto& [start, t] : taken) {
            out.append(text.substr(at, start - at));
            out.append(expanded_[t.index]);
            at = t.end;
        }
        out.append(text.substr(at));
        return out;
    }

    static bool overlapsTaken(const std::map<std::size_t, Taken>& taken, std::size_t begin, std::size_t end) {
        auto after = taken.upper_bound(begin);
        if (after != taken.end() && after->first < end) return true;
        return after != taken.begin() && std::prev(after)->second.end > begin;
    }

    const std::vector<Replacement>& replacements_;
    NeedleTrie trie_;
    std::vector<std::string> expanded_;
};

bool boundariesAreSafe(const std::vector<Replacement>& replacements) {
    std::array<bool, 256> boundary{};
    for (const Replacement& r : replacements) {
        if (r.replacement.empty()) return false;
        boundary[static_cast<unsigned char>(r.replacement.front())] = true;
        boundary[static_cast<unsigned char>(r.replacement.back())] = true;
    }
    for (const Replacement& r : replacements)
        for (unsigned char c : r.needle)
            if (boundary[c]) return false;
    return true;
}

}  // namespace

std::string replaceSequentiallyNaive(std::string_view text, const std::vector<Replacement>& replacements) {
    std::string result(text);
    for (const Replacement& r : replacements) result = replaceAll(result, r.needle, r.replacement);
    return result;
}

std::string replaceSequentially(std::string_view text, const std::vector<Replacement>& replacements) {
    if (replacements.empty()) return std::string(text);
    if (!boundariesAreSafe(replacements)) return replaceSequentiallyNaive(text, replacements);
    return SequentialReplacer(replacements).run(text);
}

}  // namespace velmo
