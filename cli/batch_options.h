#pragma once
// The options of the toolbox commands: parsing, the save folder and file arguments they share, and
// the exit status of a batch.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli_context.h"
#include "common/result.h"
#include "toolbox/batch_report.h"

namespace velmo::cli {

struct ParsedOptions {
    std::map<std::string, std::string, std::less<>> values;  // "--save" -> "DIR"
    std::set<std::string, std::less<>> flags;                // "--backup"
    std::vector<std::string> operands;                       // everything else, in order

    bool has(std::string_view flag) const { return flags.contains(flag); }
    std::optional<std::string> value(std::string_view name) const;
};

// "--name VALUE" or "--name=VALUE" for the value options, "--name" for the flags; "--" ends the
// options. Anything else starting with "--" is an error.
Result<ParsedOptions> parseOptions(const std::vector<std::string>& args, const std::set<std::string_view>& valueOptions,
                                   const std::set<std::string_view>& flagOptions);

struct BatchArguments {
    std::string saveFolder;          // absolute, created when missing
    std::vector<std::string> files;  // absolute
};

// A path as given on the command line, made absolute and normal.
std::string absolutePath(const std::string& path);
std::vector<std::string> absolutePaths(const std::vector<std::string>& paths);

// The conversion type a --type value names: text, image, flash, web, word, excel, ppt.
std::optional<int> converTypeFromName(std::string_view name);

// The --save folder (required; created when missing) and at least one file, made absolute.
Result<BatchArguments> batchArguments(const ParsedOptions& options);

// Prints what the batch wrote (stdout, one path a line) and the failures the front end has not shown
// (stderr); 0 when everything was written or skipped by a rule of the tool, 1 otherwise.
int finishBatch(const BatchReport& report);

}  // namespace velmo::cli
