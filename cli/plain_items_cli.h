#pragma once
// The actions style sheets and effect snippets share: both are plain text items in one folder.

#include <string>
#include <vector>

#include "cli_context.h"
#include "library/plain_item_folder.h"

namespace velmo::cli {

// Runs show, import, save, rename or delete on the folder with the operands that follow the action
// (show NAME, import FILE [NAME], save NAME [FILE|-], rename OLD NEW, delete NAME).
// Returns -1 when the action or its operands fit none of these.
int runPlainItemAction(CliContext& ctx, const PlainItemFolder& items, const std::string& action,
                       const std::vector<std::string>& operands);

}  // namespace velmo::cli
