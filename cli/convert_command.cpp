// velmo-cli convert --type text|image|flash|web|word|excel|ppt [--css FILE | --template NAME] [--save DIR]
//                   [--recognize-links] [--effect-place HEAD|BODY] [--method 1|2] [--office2000]
//                   [--open] [--quiet] FILE...
#include <iostream>

#include "batch_options.h"
#include "cli_commands.h"
#include "engine/txt2html.h"
#include "office_handoff.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "platform/desktop.h"
#include "settings/main_settings.h"

namespace velmo::cli {
namespace {

constexpr const char* kUsage =
    "用法: velmo-cli convert --type text|image|flash|web|word|excel|ppt [--css FILE | --template NAME] [--save DIR]\n"
    "                        [--recognize-links] [--effect-place HEAD|BODY] [--method 1|2] [--office2000]\n"
    "                        [--open] [--quiet] FILE...";

}  // namespace

int runConvertCommand(CliContext& ctx) {
    Result<ParsedOptions> parsed =
        parseOptions(ctx.args, {"--type", "--css", "--template", "--save", "--effect-place", "--method"},
                     {"--recognize-links", "--open", "--quiet", "--office2000"});
    if (!parsed) return printUsageError(parsed.error().message + "\n" + kUsage);
    const ParsedOptions& args = *parsed;
    const std::optional<int> type = converTypeFromName(args.value("--type").value_or(""));
    if (!type) return printUsageError("--type 必须是 text, image, flash, web, word, excel 或 ppt\n" + std::string(kUsage));
    const std::string method = args.value("--method").value_or("2");
    if (method != "1" && method != "2") return printUsageError("--method 必须是 1 或 2");
    if (args.value("--css") && args.value("--template"))
        return printUsageError("--css 和 --template 只能选一个\n" + std::string(kUsage));
    const std::string place = args.value("--effect-place").value_or("HEAD");
    if (place != "HEAD" && place != "BODY") return printUsageError("--effect-place 必须是 HEAD 或 BODY");

    ConversionSettings settings = LoadMainSettings(ctx.folder, ctx.frontend);
    settings.ConverType = *type;
    settings.EffectPlace = place;
    settings.RecognizeLinks = args.has("--recognize-links");
    if (const auto css = args.value("--css")) {
        settings.UseCss = 1;
        settings.CssFile = absolutePath(*css);
    } else if (const auto name = args.value("--template")) {
        settings.UseCss = 0;
        (*type == kTypeText ? settings.TextTemplate : settings.ImageTemplate) = *name;
    }
    if (const auto save = args.value("--save")) settings.SavePath = withTrailingSeparator(absolutePath(*save));
    std::vector<std::string> files;
    for (const std::string& f : args.operands) files.push_back(absolutePath(f));
    ctx.frontend.setQuiet(args.has("--quiet"));
    if (*type >= kTypeWebPage) {
        if (files.empty()) return printUsageError("没有给出要转换的文件\n" + std::string(kUsage));
        settings.PageToTextMethod = method == "1" ? 0 : 1;
        return runHandedOffConversion(ctx, args, settings, files);
    }
    if (settings.UseCss == 1 && !FileExists(settings.CssFile))
        ctx.frontend.showMessage(MessageIcon::Exclamation, "样式表不存在, 页面将没有 style.css: " + settings.CssFile);

    XdgDesktop xdg;
    NoDesktop none;
    Desktop& desktop = args.has("--open") ? static_cast<Desktop&>(xdg) : static_cast<Desktop&>(none);
    const RunReport report = Txt2Html(requestFromSettings(settings, ctx.folder, files), ctx.folder, ctx.frontend, desktop);
    // A run that passed over pages has an index page to show, but did not do what it was asked: the
    // index page is printed and the exit status says so.
    if (!report.indexPage.empty()) std::cout << report.indexPage << '\n';
    return report.outcome == RunOutcome::Completed ? kExitOk : kExitFailed;
}

}  // namespace velmo::cli
