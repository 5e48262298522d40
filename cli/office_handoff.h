#pragma once
// The command line's side of the hand-off to the helper programs: web pages and Office documents for
// convert and ebook, document lists for merge-docs.

#include <functional>
#include <string>
#include <vector>

#include "batch_options.h"
#include "cli_context.h"
#include "common/result.h"
#include "engine/save_folder_claim.h"
#include "settings/conversion_settings.h"

namespace velmo::cli {

// The helper programs stand beside velmo-cli.
std::string helperDirectory();

// convert --type web|word|excel|ppt: the files are handed to the helper (mul2html claims the save folder
// and empties its result folder) and waited for; prints the pages (web pages: the text files) written,
// one a line.
int runHandedOffConversion(CliContext& ctx, const ParsedOptions& args, const ConversionSettings& settings,
                           const std::vector<std::string>& files);

// ebook --type word|excel|ppt: the hand-off that buildEbook makes (handOffOfficeEbook); Ctrl-C cancels it.
std::function<Status(int, const SaveFolderClaim&)> officeEbookHandOff(CliContext& ctx,
                                                                      const ConversionSettings& settings,
                                                                      const std::vector<std::string>& files,
                                                                      bool office2000, bool open);

}  // namespace velmo::cli
