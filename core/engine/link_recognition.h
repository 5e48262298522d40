#pragma once
// Web and FTP addresses in the text of a page become links to themselves.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// True when the candidate, spaces trimmed and lower-cased, equals an entry of the list treated alike.
bool CheckIt(const std::vector<std::string>& found, std::string_view candidate);

// The addresses found in the text, in the order of the three passes (http://, ftp://, www.), each once.
std::vector<std::string> findAddresses(std::string_view text, const std::function<void()>& keepResponsive = {});

// Every occurrence of each address, in list order, replaced by <a href="U">U</a>, each replacement
// running over the result of the ones before it.
std::string anchorAddresses(std::string_view text, const std::vector<std::string>& addresses);

// The text with every recognised address turned into a link; unchanged when it has none.
// keepResponsive is called once per search step, so a long text does not freeze the window.
std::string RecgUrl(std::string_view text, const std::function<void()>& keepResponsive = {});

// RecgUrl for a text known to be valid UTF-8 (as every decoded source text is), without checking it again.
std::string recognizeLinksInValidUtf8(std::string_view text, const std::function<void()>& keepResponsive = {});

}  // namespace velmo
