#pragma once
// What the library sub-commands (template, css, effect) share: their argument lists, reading an
// editable source file, and turning an action's outcome into an exit status.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_context.h"
#include "common/result.h"
#include "library/library_outcome.h"

namespace velmo::cli {

// Positional arguments, flags ("--image") and options with a value ("--css FILE"), in any order.
class LibraryArgs {
public:
    LibraryArgs(const std::vector<std::string>& args, std::vector<std::string_view> flags,
                std::vector<std::string_view> options);

    const std::string& error() const { return error_; }  // "" when the arguments parsed
    bool flag(std::string_view name) const;
    std::optional<std::string> option(std::string_view name) const;
    const std::vector<std::string>& positional() const { return positional_; }
    // The positional argument after the action, or "" when absent.
    std::string at(std::size_t index) const { return index < positional_.size() ? positional_[index] : std::string(); }

private:
    std::vector<std::string> positional_;
    std::vector<std::string> flags_;
    std::vector<std::pair<std::string, std::string>> options_;
    std::string error_;
};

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
