// velmo-cli convert --type text|image|flash [--css FILE | --template NAME] [--save DIR]
//                   [--recognize-links] [--effect-place HEAD|BODY] [--open] [--quiet] FILE...
#include <filesystem>
#include <iostream>

#include "batch_options.h"
#include "cli_commands.h"
#include "engine/result_folder.h"
#include "engine/txt2html.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "platform/desktop.h"
#include "settings/main_settings.h"

namespace velmo::cli {
namespace {

constexpr const char* kUsage =
    "用法: velmo-cli convert --type text|image|flash [--css FILE | --template NAME] [--save DIR]\n"
    "                        [--recognize-links] [--effect-place HEAD|BODY] [--open] [--quiet] FILE...";

std::optional<int> typeFromName(const std::string& name) {
    if (name == "text") return kTypeText;
    if (name == "image") return kTypeImage;
    if (name == "flash") return kTypeFlash;
    return std::nullopt;
}

std::string absolute(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

}  // namespace

int runConvertCommand(CliContext& ctx) {
    Result<ParsedOptions> parsed = parseOptions(ctx.args, {"--type", "--css", "--template", "--save", "--effect-place"},
                                                {"--recognize-links", "--open", "--quiet"});
    if (!parsed) return printUsageError(parsed.error().message + "\n" + kUsage);
    const ParsedOptions& args = *parsed;
    const std::optional<int> type = typeFromName(args.value("--type").value_or(""));
    if (!type) return printUsageError("--type 必须是 text, image 或 flash\n" + std::string(kUsage));
    if (args.value("--css") && args.value("--template"))
        return printUsageError("--css 和 --template 只能选一个\n" + std::string(kUsage));
    const std::string place = args.value("--effect-place").value_or("HEAD");
    if (place != "HEAD" && place != "BODY") return printUsageError("--effect-place 必须是 HEAD 或 BODY");

    ConversionSettings settings = LoadMainSettings(ctx.folder);
    settings.ConverType = *type;
    settings.EffectPlace = place;
    settings.RecognizeLinks = args.has("--recognize-links");
    if (const auto css = args.value("--css")) {
        settings.UseCss = 1;
        settings.CssFile = absolute(*css);
    } else if (const auto name = args.value("--template")) {
        settings.UseCss = 0;
        (*type == kTypeText ? settings.TextTemplate : settings.ImageTemplate) = *name;
    }
    if (const auto save = args.value("--save")) settings.SavePath = withTrailingSeparator(absolute(*save));
    if (settings.UseCss == 1 && !FileExists(settings.CssFile))
        ctx.frontend.showMessage(MessageIcon::Exclamation, "样式表不存在, 页面将没有 style.css: " + settings.CssFile);

    std::vector<std::string> files;
    for (const std::string& f : args.operands) files.push_back(absolute(f));
    ctx.frontend.setQuiet(args.has("--quiet"));

    ignoreFailure(prepareResultFolder(settings.SavePath));
    XdgDesktop xdg;
    NoDesktop none;
    Desktop& desktop = args.has("--open") ? static_cast<Desktop&>(xdg) : static_cast<Desktop&>(none);
    const RunReport report = Txt2Html(requestFromSettings(settings, ctx.folder, files), ctx.folder, ctx.frontend, desktop);
    for (const std::string& skipped : report.skipped) ctx.frontend.showMessage(MessageIcon::Exclamation, "已跳过: " + skipped);
    if (report.outcome != RunOutcome::Completed) return kExitFailed;
    std::cout << report.indexPage << '\n';
    return kExitOk;
}

}  // namespace velmo::cli
