#include "batch_options.h"

#include <filesystem>
#include <iostream>

#include "common/error.h"
#include "paths/file_ops.h"
#include "settings/conversion_settings.h"

namespace velmo::cli {

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : full).lexically_normal().string();
}

std::vector<std::string> absolutePaths(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& p : paths) out.push_back(absolutePath(p));
    return out;
}

std::optional<int> converTypeFromName(std::string_view name) {
    constexpr std::pair<std::string_view, int> kTypes[] = {
        {"text", kTypeText}, {"image", kTypeImage},  {"flash", kTypeFlash},          {"web", kTypeWebPage},
        {"word", kTypeWord}, {"excel", kTypeExcel}, {"ppt", kTypePowerPoint}};
    for (const auto& [typeName, type] : kTypes)
        if (name == typeName) return type;
    return std::nullopt;
}

std::optional<std::string> ParsedOptions::value(std::string_view name) const {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

Result<ParsedOptions> parseOptions(const std::vector<std::string>& args, const std::set<std::string_view>& valueOptions,
                                   const std::set<std::string_view>& flagOptions) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            parsed.operands.insert(parsed.operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                   args.end());
            break;
        }
        if (!arg.starts_with("--")) {
            parsed.operands.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (valueOptions.contains(name)) {
            if (parsed.values.contains(name)) return makeError(name + " 只能给一次");
            if (equals != std::string::npos) {
                parsed.values[name] = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                parsed.values[name] = args[++i];
            } else {
                return makeError(name + " 后面缺少值");
            }
        } else if (flagOptions.contains(name) && equals == std::string::npos) {
            parsed.flags.insert(name);
        } else {
            return makeError("未知选项: " + arg);
        }
    }
    return parsed;
}

Result<BatchArguments> batchArguments(const ParsedOptions& options) {
    const std::optional<std::string> save = options.value("--save");
    if (!save || save->empty()) return makeError("缺少 --save 保存文件夹");
    if (options.operands.empty()) return makeError("没有给出要处理的文件");
    BatchArguments arguments;
    std::error_code ec;
    arguments.saveFolder = std::filesystem::absolute(*save, ec).string();
    if (ec) return makeError("无效的保存文件夹: " + *save);
    if (Status s = createFolders(arguments.saveFolder); !s)
        return makeError("无法创建保存文件夹: " + s.error().message);
    for (const std::string& file : options.operands) {
        std::string absolute = std::filesystem::absolute(file, ec).string();
        if (ec) return makeError("无效的文件名: " + file);
        arguments.files.push_back(std::move(absolute));
    }
    return arguments;
}

int finishBatch(const BatchReport& report) {
    for (const std::string& output : report.outputs) std::cout << output << '\n';
    for (const FileFailure& failure : report.failures)
        if (!failure.shown) std::cerr << "error: " << failure.path << ": " << failure.message << '\n';
    if (report.cancelled) std::cerr << "error: 已取消\n";
    return report.allWritten() ? kExitOk : kExitFailed;
}

}  // namespace velmo::cli
