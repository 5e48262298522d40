// velmo-cli ebook --type text|image|flash|web|word|excel|ppt [--title T] [--style S] [--save DIR]
//                 [--office2000] [--open] FILE...
// velmo-cli make-ebook [--all-pages] [--title T] [--save DIR] [--open] PAGE...
// velmo-cli decompile [--yes] BOOK [DIR]
#include <iostream>

#include "batch_options.h"
#include "cli_commands.h"
#include "ebook/decompile.h"
#include "ebook/ebook_build.h"
#include "ebook/ebook_maker.h"
#include "ebook/style_files.h"
#include "office_handoff.h"
#include "paths/path_names.h"
#include "platform/chm_compiler.h"
#include "platform/chm_viewer.h"
#include "settings/main_settings.h"

namespace velmo::cli {
namespace {

int reportBook(const EbookReport& report) {
    if (!report.built) return kExitFailed;
    std::cout << report.book << '\n';
    return kExitOk;
}

}  // namespace

int runEbookCommand(CliContext& ctx) {
    constexpr const char* kUsage =
        "用法: velmo-cli ebook --type text|image|flash|web|word|excel|ppt [--title T] [--style S] [--save DIR]\n"
        "                      [--office2000] [--open] FILE...";
    Result<ParsedOptions> parsed =
        parseOptions(ctx.args, {"--type", "--title", "--style", "--save"}, {"--open", "--quiet", "--office2000"});
    if (!parsed) return printUsageError(parsed.error().message + "\n" + kUsage);
    const ParsedOptions& args = *parsed;
    const std::optional<int> type = converTypeFromName(args.value("--type").value_or(""));
    if (!type) return printUsageError(std::string("--type 必须是 text, image, flash, web, word, excel 或 ppt\n") + kUsage);
    if (args.operands.empty()) return printUsageError(std::string("没有给出要处理的文件\n") + kUsage);

    ConversionSettings settings = LoadMainSettings(ctx.folder, ctx.frontend);
    settings.ConverType = *type;
    if (const auto title = args.value("--title")) settings.EbookTitle = *title;
    if (const auto style = args.value("--style")) {
        const std::vector<std::string> styles = ebookStyles(ctx.folder);
        if (std::find(styles.begin(), styles.end(), *style) == styles.end())
            return printUsageError("没有这个电子书首页风格: " + *style);
        settings.EbookStyle = *style;
    }
    if (const auto save = args.value("--save")) settings.SavePath = withTrailingSeparator(absolutePath(*save));
    ctx.frontend.setQuiet(args.has("--quiet"));

    ChmcmdCompiler compiler;
    DesktopChmViewer desktopViewer;
    NoChmViewer noViewer;
    NoDesktop noDesktop;
    const std::vector<std::string> files = absolutePaths(args.operands);
    EbookTools tools{compiler, args.has("--open") ? static_cast<ChmViewer&>(desktopViewer) : noViewer, noDesktop,
                     officeEbookHandOff(ctx, settings, files, args.has("--office2000"), args.has("--open"))};
    return reportBook(buildEbook(ctx.folder, settings, files, ctx.frontend, tools));
}

int runMakeEbookCommand(CliContext& ctx) {
    constexpr const char* kUsage = "用法: velmo-cli make-ebook [--all-pages] [--title T] [--save DIR] [--open] PAGE...";
    Result<ParsedOptions> parsed = parseOptions(ctx.args, {"--save", "--title"}, {"--all-pages", "--open", "--quiet"});
    if (!parsed) return printUsageError(parsed.error().message + "\n" + kUsage);
    if (parsed->operands.empty()) return printUsageError(std::string("没有给出网页\n") + kUsage);
    ConversionSettings settings = LoadMainSettings(ctx.folder, ctx.frontend);
    if (const auto save = parsed->value("--save")) settings.SavePath = withTrailingSeparator(absolutePath(*save));
    if (const auto title = parsed->value("--title")) settings.EbookTitle = *title;
    ctx.frontend.setQuiet(parsed->has("--quiet"));

    std::vector<std::string> pages;
    addDroppedPages(pages, absolutePaths(parsed->operands));
    ChmcmdCompiler compiler;
    DesktopChmViewer desktopViewer;
    NoChmViewer noViewer;
    NoDesktop noDesktop;
    EbookTools tools{compiler, parsed->has("--open") ? static_cast<ChmViewer&>(desktopViewer) : noViewer, noDesktop, {}};
    return reportBook(generateEbook(ctx.folder, settings, pages, !parsed->has("--all-pages"), ctx.frontend, tools));
}

int runDecompileCommand(CliContext& ctx) {
    Result<ParsedOptions> parsed = parseOptions(ctx.args, {}, {"--yes"});
    if (!parsed || parsed->operands.empty() || parsed->operands.size() > 2)
        return printUsageError("用法: velmo-cli decompile [--yes] BOOK [DIR]");
    ctx.frontend.setAssumeYes(parsed->has("--yes"));
    const std::string book = absolutePath(parsed->operands[0]);
    const std::string target = parsed->operands.size() > 1 ? absolutePath(parsed->operands[1]) : decompileTarget(book);
    Result<DecompileReport> report = decompileEbook(book, target, ctx.frontend);
    if (!report) {
        ctx.frontend.showMessage(MessageIcon::Critical, report.error().message);
        return kExitFailed;
    }
    for (const std::string& name : report->refused)
        ctx.frontend.showMessage(MessageIcon::Exclamation, "拒绝写到目标文件夹之外: " + name);
    for (const DecompileProblem& damaged : report->damaged)
        ctx.frontend.showMessage(MessageIcon::Exclamation,
                                 "内容已损坏, 未写出: " + damaged.name + ": " + damaged.reason);
    for (const DecompileProblem& failed : report->failed)
        ctx.frontend.showMessage(MessageIcon::Exclamation, "写入失败: " + failed.name + ": " + failed.reason);
    std::cout << target << '\n';
    std::cerr << "已写出 " << report->written << " 个文件\n";
    const bool whole = report->refused.empty() && report->damaged.empty() && report->failed.empty();
    return whole ? kExitOk : kExitFailed;
}

}  // namespace velmo::cli
