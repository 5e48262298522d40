// velmo-cli settings              prints every field of the loaded settings, name=value
// velmo-cli settings set NAME VALUE   changes one kept field and saves it as the main window would
#include <iostream>

#include "cli_commands.h"
#include "settings/main_settings.h"
#include "text/text_files.h"
#include "settings_fields.h"

namespace velmo::cli {

int runSettingsCommand(CliContext& ctx) {
    ConversionSettings settings = LoadMainSettings(ctx.folder, ctx.frontend);
    if (ctx.args.empty()) {
        for (const auto& [name, value] : describeSettings(settings)) std::cout << name << '=' << value << '\n';
        return kExitOk;
    }
    if (ctx.args[0] != "set" || ctx.args.size() != 3)
        return printUsageError("用法: velmo-cli settings [set NAME VALUE]");
    // A terminal that is not UTF-8 hands over its own bytes; they are read as any outside text is.
    if (Status s = setSettingsField(ctx.folder, settings, ctx.args[1], shortTextAsUtf8(ctx.args[2])); !s) {
        ctx.frontend.showMessage(MessageIcon::Critical, s.error().message);
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace velmo::cli
