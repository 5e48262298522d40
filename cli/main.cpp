// velmo-cli: Velmo's batch operations for scripts and tests.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_commands.h"
#include "cli_context.h"
#include "settings/program_folder.h"

namespace velmo::cli {
namespace {

struct Command {
    std::string_view name;
    int (*run)(CliContext&);
    std::string_view summary;
};

constexpr Command kCommands[] = {
    {"settings", runSettingsCommand, "settings [set NAME VALUE]   显示或修改转换设置"},
    {"convert", runConvertCommand,
     "convert --type text|image|flash|web|word|excel|ppt [--css FILE | --template NAME] [--save DIR]\n"
     "          [--recognize-links] [--effect-place HEAD|BODY] [--method 1|2] [--office2000] [--open] [--quiet]\n"
     "          FILE...   转换文件为网页 (网页型转换为文本)"},
    {"encode", runEncodeCommand, "encode --key KEY [--yes] SRC DST   用密钥加密(或解密)文件, 保留源文件"},
    {"ebook", runEbookCommand,
     "ebook --type text|image|flash|web|word|excel|ppt [--title T] [--style S] [--save DIR] [--office2000]\n"
     "          [--open] FILE...   生成电子书"},
    {"make-ebook", runMakeEbookCommand, "make-ebook [--all-pages] [--title T] [--save DIR] [--open] PAGE...   把网页直接编译成电子书"},
    {"decompile", runDecompileCommand, "decompile [--yes] BOOK [DIR]   反编译电子书"},
    {"squeeze", runSqueezeCommand, "squeeze --save DIR [--backup] [--delete-source] FILE...   压缩网页"},
    {"replace", runReplaceCommand,
     "replace --save DIR --find TEXT [--with TEXT] [--backup] [--delete-source] FILE...   替换文本"},
    {"split", runSplitCommand, "split --size KB --save DIR [--delete-source] FILE...   分割文件"},
    {"join", runJoinCommand, "join --save DIR PIECE...   合并分割碎片(.whb)"},
    {"encrypt", runEncryptCommand,
     "encrypt --save DIR [--legacy] [--delete-source] [--password-stdin] [--yes] FILE...   加密为 .qrz"},
    {"decrypt", runDecryptCommand,
     "decrypt --save DIR [--delete-source] [--password-stdin] [--yes] FILE...   解密 .qrz"},
    {"s2t", runToTraditionalCommand, "s2t --save DIR FILE...   简体--〉繁体"},
    {"t2s", runToSimplifiedCommand, "t2s --save DIR FILE...   繁体--〉简体"},
    {"colour", runColourCommand, "colour VALUE   颜色值的网页、RGB 和十进制形式"},
    {"merge-docs", runMergeDocsCommand,
     "merge-docs (--merge OUT | --convert txt|htm|rtf|doc|xml --save DIR) FILE...   文档合并转换"},
    {"template", runTemplateCommand,
     "template [--image] [--yes] list|show|import|save|rename|delete|preview ...   管理模板库"},
    {"css", runCssCommand, "css [--yes] list|show|import|save|rename|delete|preview ...   管理样式表库"},
    {"effect", runEffectCommand,
     "effect [--yes] list|show|import|save|rename|delete|preview|add-category|delete-category ...\n"
     "          管理网页特效库"},
};

void printHelp(std::ostream& out) {
    out << "用法: velmo-cli <命令> [参数...]\n\n命令:\n";
    for (const Command& c : kCommands) out << "  " << c.summary << '\n';
    out << "\n程序文件夹: $VELMO_HOME (默认 ~/.local/share/velmo)\n";
}

}  // namespace

int printUsageError(const std::string& message) {
    std::cerr << "error: " << message << '\n';
    return kExitUsage;
}

}  // namespace velmo::cli

int main(int argc, char** argv) {
    using namespace velmo::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? kExitUsage : kExitOk;
    }
    for (const Command& command : kCommands) {
        if (args[0] != command.name) continue;
        velmo::ProgramFolder folder(velmo::programFolderFromEnvironment(), velmo::runtimeTreeFor("/proc/self/exe"));
        if (velmo::Status ready = velmo::prepareProgramFolder(folder); !ready) {
            std::cerr << "error: 无法准备程序文件夹 " << folder.root() << ": " << ready.error().message << '\n';
            return kExitFailed;
        }
        CliFrontend frontend;
        CliContext ctx{folder, frontend, std::vector<std::string>(args.begin() + 1, args.end())};
        return command.run(ctx);
    }
    return printUsageError("未知命令: " + args[0] + " (velmo-cli --help 列出全部命令)");
}
