#pragma once
// Web and FTP addresses in the text of a page become links to themselves.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// True when the candidate, spaces trimmed, equals an entry of the list trimmed alike, letter case ignored.
bool CheckIt(const std::vector<std::string>& found, std::string_view candidate);

// The addresses found in the text, in the order of the passes (http:// and https:// together, then
// ftp://, then www.), each once. A scheme with nothing after it is no address.
std::vector<std::string> findAddresses(std::string_view text, const std::function<void()>& keepResponsive = {});

// True when an address ending at `end` stands whole: the text ends there or its character there ends
// an address.
bool endsAddressAt(std::string_view text, std::size_t end);

// Every occurrence of each address, in list order, replaced by <a href="U">U</a>, each replacement
// running over the result of the ones before it. An occurrence is replaced only in plain text (never
// in a tag or in an anchor, the ones written for earlier addresses included) and only where it stands
// whole: one that is the start of a longer address belongs to that address.
std::string anchorAddresses(std::string_view text, const std::vector<std::string>& addresses);

// The text with every recognised address turned into a link; unchanged when it has none.
// keepResponsive is called once per search step, so a long text does not freeze the window.
std::string RecgUrl(std::string_view text, const std::function<void()>& keepResponsive = {});

// RecgUrl for a text known to be valid UTF-8 (as every decoded source text is), without checking it again.
std::string recognizeLinksInValidUtf8(std::string_view text, const std::function<void()>& keepResponsive = {});

}  // namespace velmo
