#pragma once
// The e-book maker: saved web pages gathered by a search or by dropping them in, compiled straight
// into an e-book.

#include <functional>
#include <string>
#include <vector>

#include "ebook/ebook_build.h"
#include "frontend.h"
#include "settings/conversion_settings.h"
#include "settings/program_folder.h"

namespace velmo {

// "*.mht", or every kind of saved page.
std::string makerPattern(bool mhtOnly);

// Every matching page below the folder, the folder's own first, then level by level.
std::vector<std::string> searchPages(const std::string& folder, bool mhtOnly, const std::function<bool()>& keepGoing = {});

// Adds the dropped paths that the list does not hold yet (letter case ignored), in their order.
void addDroppedPages(std::vector<std::string>& list, const std::vector<std::string>& dropped);

// Claims the save folder (refused while another run holds it), copies the pages into the result
// folder, writes the index page and the project, compiles the e-book into the save folder and opens it.
// The first failure of any step is what the user is told.
EbookReport generateEbook(const ProgramFolder& folder, const ConversionSettings& settings,
                          const std::vector<std::string>& pages, bool mhtOnly, Frontend& frontend, EbookTools& tools);

// The page's copy in the result folder: base name + "." + extension, or, when that name is taken,
// base name + a number from 10 to 1009 + "." + extension, drawn again until the name is free.
std::string makerCopyName(const std::string& resultFolder, const std::string& page, const std::function<int()>& draw);

}  // namespace velmo
