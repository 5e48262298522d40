// velmo-cli encrypt --save DIR [--legacy] [--delete-source] [--password-stdin] [--yes] FILE...
// velmo-cli decrypt --save DIR [--delete-source] [--password-stdin] [--yes] FILE...
#include "batch_options.h"
#include "cli_commands.h"
#include "password_input.h"
#include "toolbox/file_encryptor.h"

namespace velmo::cli {
namespace {

int runCryptCommand(CliContext& ctx, CryptDirection direction) {
    std::set<std::string_view> flags = {"--delete-source", "--password-stdin", "--yes"};
    if (direction == CryptDirection::Encrypt) flags.insert("--legacy");
    Result<ParsedOptions> options = parseOptions(ctx.args, {"--save"}, flags);
    if (!options) {
        if (direction == CryptDirection::Decrypt && options.error().message.ends_with("--legacy"))
            return printUsageError("decrypt 按文件内容自动识别新旧格式,不需要 --legacy");
        return printUsageError(options.error().message);
    }
    Result<BatchArguments> arguments = batchArguments(*options);
    if (!arguments) return printUsageError(arguments.error().message);
    Result<PasswordEntry> entry = options->has("--password-stdin") ? readPasswordFromStdin() : askPasswordOnTerminal();
    if (!entry) return printUsageError(entry.error().message);
    ctx.frontend.setAssumeYes(options->has("--yes"));

    EncryptBatch batch;
    batch.sources = arguments->files;
    batch.saveFolder = arguments->saveFolder;
    batch.password = entry->password;
    batch.confirmation = entry->confirmation;
    batch.direction = direction;
    batch.format = options->has("--legacy") ? EncryptFormat::Legacy : EncryptFormat::Sealed;
    batch.keepSource = !options->has("--delete-source");
    return finishBatch(runEncryptBatch(batch, ctx.frontend));
}

}  // namespace

int runEncryptCommand(CliContext& ctx) {
    return runCryptCommand(ctx, CryptDirection::Encrypt);
}
int runDecryptCommand(CliContext& ctx) {
    return runCryptCommand(ctx, CryptDirection::Decrypt);
}

}  // namespace velmo::cli
