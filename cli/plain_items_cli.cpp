#include "plain_items_cli.h"

#include "library/template_text.h"
#include "library_cli.h"

namespace velmo::cli {
namespace {

int store(CliContext& ctx, const PlainItemFolder& items, std::string_view name, std::string_view sourcePath) {
    Result<std::string> text = readSourceText(sourcePath);
    if (!text) return failWith(ctx, text.error().message);
    return exitStatusFor(items.save(name, *text, ctx.frontend), ctx, "内容为空, 没有保存", true);
}

}  // namespace

int runPlainItemAction(CliContext& ctx, const PlainItemFolder& items, const std::string& action,
                       const std::vector<std::string>& operands) {
    const std::size_t count = operands.size();
    if (count == 0) return -1;
    const std::string& name = operands[0];

    if (action == "show" && count == 1) {
        if (!items.exists(name)) return failWith(ctx, "找不到: " + name);
        printText(items.load(name));
        return kExitOk;
    }
    if (action == "import" && count <= 2) return store(ctx, items, count == 2 ? operands[1] : fileNameOf(name), name);
    if (action == "save" && count <= 2) return store(ctx, items, name, count == 2 ? operands[1] : "-");
    if (action == "rename" && count == 2) {
        // The renamed item keeps its stored text; its last line end is the one writing adds back.
        const std::string text = items.exists(name) ? storedTextFromSource(items.load(name)) : std::string();
        return exitStatusFor(items.rename(name, operands[1], text, ctx.frontend), ctx, "名称没有改变, 保持原样", false);
    }
    if (action == "delete" && count == 1) return exitStatusFor(items.remove(name, ctx.frontend), ctx, {}, true);
    return -1;
}

}  // namespace velmo::cli
