#pragma once
// Navigation lines between the pages of a style-sheet mode run, and the index page's links.

#include <string>
#include <vector>

#include "engine/run_files.h"

namespace velmo {

enum class PageKind { Text, Picture };  // picture covers image and Flash runs

// The navigation line of the page at 0-based position i among the run's files.
std::string navigationLine(const RunFiles& files, std::size_t i, PageKind kind);

// The index page's links: linksPerRow links to a row, rows ended by "<br><br>"; texts[i] is file i's link text.
std::string indexLinks(const RunFiles& files, const std::vector<std::string>& texts, std::size_t linksPerRow);

}  // namespace velmo
