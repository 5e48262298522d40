// velmo-cli template [--image] [--yes] list | show NAME [--style-sheet] | import FILE [NAME] [--css FILE] |
//   save NAME [FILE|-] [--css FILE] | rename OLD NEW | delete NAME | preview NAME
// The text templates, or with --image the image templates. A template's readable form is its three
// sections separated by two [QuibVelmo] markers; style sheets are the companion folder's style.css.
#include <iostream>

#include "cli_commands.h"
#include "library/template_library.h"
#include "library/template_text.h"
#include "library_cli.h"

namespace velmo::cli {
namespace {

constexpr const char* kUsage =
    "用法: velmo-cli template [--image] [--yes] list | show NAME [--style-sheet] |\n"
    "      import FILE [NAME] [--css CSS文件] |\n"
    "      save NAME [FILE|-] [--css CSS文件] | rename OLD NEW | delete NAME | preview NAME";

// The style sheet a stored template gets: the given file, else the one the name already has.
Result<std::string> styleSheetFor(const TemplateLibrary& library, const ParsedOptions& args, std::string_view name) {
    if (const std::optional<std::string> css = args.value("--css")) return readSourceText(*css);
    return storedTextFromSource(library.load(name).styleSheet);
}

int saveSections(CliContext& ctx, const TemplateLibrary& library, const ParsedOptions& args, std::string_view name,
                 const TemplateSections& sections) {
    Result<std::string> styleSheet = styleSheetFor(library, args, name);
    if (!styleSheet) return failWith(ctx, styleSheet.error().message);
    return exitStatusFor(library.save(name, sections, *styleSheet, ctx.frontend), ctx,
                         "模板的三个部分都不能为空, 没有保存", true);
}

// Sections as read back from a file end in the line end that storing adds; without it, storing them
// again gives the same file.
TemplateSections asStored(const TemplateSections& sections) {
    return templateFromSource(joinTemplateText(sections)).valueOr(sections);
}

int requireTemplate(CliContext& ctx, const TemplateLibrary& library, std::string_view name) {
    return library.exists(name) ? kExitOk : failWith(ctx, "找不到模板: " + std::string(name));
}

}  // namespace

int runTemplateCommand(CliContext& ctx) {
    const std::optional<ParsedOptions> parsed = parseLibraryArgs(ctx, {"--css"}, {"--image", "--style-sheet"}, kUsage);
    if (!parsed) return kExitUsage;
    const ParsedOptions& args = *parsed;
    Result<TemplateLibrary> opened =
        TemplateLibrary::open(ctx.folder, args.has("--image") ? TemplateKind::Image : TemplateKind::Text);
    if (!opened) return failWith(ctx, opened.error().message);
    const TemplateLibrary& library = *opened;
    const std::string action = positionalAt(args, 0);
    const std::size_t count = args.operands.size();

    if (action == "list" && count == 1) {
        for (const std::string& name : library.names()) std::cout << name << '\n';
        return kExitOk;
    }
    if (action == "show" && count == 2) {
        if (int status = requireTemplate(ctx, library, positionalAt(args, 1)); status != kExitOk) return status;
        const LoadedTemplate loaded = library.load(positionalAt(args, 1));
        if (args.has("--style-sheet")) {
            printText(loaded.styleSheet);
            return kExitOk;
        }
        if (!loaded.wellFormed)
            return failWith(ctx, "模板不能分成三个部分(模板文件已损坏或密钥不对): " + positionalAt(args, 1));
        printText(joinTemplateText(loaded.sections));
        return kExitOk;
    }
    if (action == "import" && (count == 2 || count == 3)) {
        const std::optional<TemplateSections> sections = library.importFile(positionalAt(args, 1), ctx.frontend);
        if (!sections) return kExitFailed;
        const std::string name = count == 3 ? positionalAt(args, 2) : fileNameOf(positionalAt(args, 1));
        return saveSections(ctx, library, args, name, asStored(*sections));
    }
    if (action == "save" && (count == 2 || count == 3)) {
        Result<std::string> source = readSourceText(count == 3 ? positionalAt(args, 2) : "-");
        if (!source) return failWith(ctx, source.error().message);
        Result<TemplateSections> sections = templateFromSource(*source);
        if (!sections) return failWith(ctx, sections.error().message);
        return saveSections(ctx, library, args, positionalAt(args, 1), *sections);
    }
    if (action == "rename" && count == 3) {
        if (int status = requireTemplate(ctx, library, positionalAt(args, 1)); status != kExitOk) return status;
        const LoadedTemplate loaded = library.load(positionalAt(args, 1));
        if (!loaded.wellFormed) return failWith(ctx, "模板不能分成三个部分, 没有更名: " + positionalAt(args, 1));
        return exitStatusFor(
            library.rename(positionalAt(args, 1), positionalAt(args, 2), asStored(loaded.sections), ctx.frontend), ctx,
            "名称没有改变, 模板保持原样", false);
    }
    if (action == "delete" && count == 2) {
        return exitStatusFor(library.remove(positionalAt(args, 1), ctx.frontend), ctx, {}, true);
    }
    if (action == "preview" && count == 2) {
        if (int status = requireTemplate(ctx, library, positionalAt(args, 1)); status != kExitOk) return status;
        const LoadedTemplate loaded = library.load(positionalAt(args, 1));
        Result<std::string> page =
            library.preview(loaded.sections, storedTextFromSource(loaded.styleSheet), positionalAt(args, 1));
        if (!page) return failWith(ctx, page.error().message);
        std::cout << *page << '\n';
        return kExitOk;
    }
    return printUsageError(kUsage);
}

}  // namespace velmo::cli
