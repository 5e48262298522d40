#pragma once
// A small parser for one command's arguments: --flag, --option VALUE (or --option=VALUE), and
// positional arguments. "--" ends the options.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmo::cli {

class ArgParser {
public:
    ArgParser& flag(const std::string& name);
    ArgParser& option(const std::string& name);

    // Parses; false with error() set for an unknown option or a missing value.
    bool parse(const std::vector<std::string>& args);

    bool has(const std::string& flagName) const { return flagsSeen_.count(flagName) > 0; }
    std::optional<std::string> value(const std::string& optionName) const;
    const std::vector<std::string>& positional() const { return positional_; }
    const std::string& error() const { return error_; }

private:
    std::set<std::string> flags_, options_, flagsSeen_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
    std::string error_;
};

}  // namespace velmo::cli
