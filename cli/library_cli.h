#pragma once
// What the library sub-commands (template, css, effect) share: their arguments, reading an editable
// source file, and turning an action's outcome into an exit status.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "batch_options.h"
#include "cli_context.h"
#include "common/result.h"
#include "library/library_outcome.h"

namespace velmo::cli {

// Parses a library command's arguments (every one takes --yes, which answers its questions);
// nullopt after printing the usage error.
std::optional<ParsedOptions> parseLibraryArgs(CliContext& ctx, const std::set<std::string_view>& valueOptions,
                                              std::set<std::string_view> flagOptions, const char* usage);

// The operand at index, or "" when absent.
std::string positionalAt(const ParsedOptions& args, std::size_t index);

// The text of an editable source file ("-" for standard input), UTF-8 or code page 936, in the form
// the library stores it.
Result<std::string> readSourceText(std::string_view path);

// The last component of a path, the default name of an imported item.
std::string fileNameOf(std::string_view path);

// 0 when the action changed the library; 1 otherwise, with a line saying why when the outcome was
// not already reported. unchangedIsError: whether "nothing to do" means the input was bad (blank
// content) rather than already in the wanted state (a rename to the same name).
int exitStatusFor(LibraryOutcome outcome, CliContext& ctx, std::string_view unchangedReason, bool unchangedIsError);

// Prints a failure message and returns the failure exit status.
int failWith(CliContext& ctx, std::string_view message);

// Writes text to standard output as it is.
void printText(std::string_view text);

}  // namespace velmo::cli
