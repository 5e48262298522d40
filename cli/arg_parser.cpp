#include "arg_parser.h"

namespace velmo::cli {

ArgParser& ArgParser::flag(const std::string& name) {
    flags_.insert(name);
    return *this;
}

ArgParser& ArgParser::option(const std::string& name) {
    options_.insert(name);
    return *this;
}

bool ArgParser::parse(const std::vector<std::string>& args) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 3 || a.rfind("--", 0) != 0) {
            if (a == "--") {
                optionsEnded = true;
                continue;
            }
            positional_.push_back(a);
            continue;
        }
        std::string name = a.substr(2), inlineValue;
        const bool hasInline = name.find('=') != std::string::npos;
        if (hasInline) {
            inlineValue = name.substr(name.find('=') + 1);
            name = name.substr(0, name.find('='));
        }
        if (flags_.count(name) && !hasInline) {
            flagsSeen_.insert(name);
        } else if (options_.count(name)) {
            if (hasInline) {
                values_[name] = inlineValue;
            } else if (i + 1 < args.size()) {
                values_[name] = args[++i];
            } else {
                error_ = "--" + name + " 需要一个值";
                return false;
            }
        } else {
            error_ = "未知选项: " + a;
            return false;
        }
    }
    return true;
}

std::optional<std::string> ArgParser::value(const std::string& optionName) const {
    const auto it = values_.find(optionName);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace velmo::cli
