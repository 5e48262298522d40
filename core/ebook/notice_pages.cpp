// The two notice pages of an e-book: "版权声明" and "补充说明".
#include <ctime>

#include "ebook/style_files.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/cp936.h"
#include "text/strings.h"

namespace velmo {
namespace {

const std::string kRule(59, '-');

constexpr const char* kPageTitle = "Velmo 电子书 -- 说明";

// A small picture of an open book, drawn with characters.
constexpr const char* kTextArt =
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;______&nbsp;&nbsp;&nbsp;______<BR>"
    "&nbsp;&nbsp;&nbsp;&nbsp;/&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\\&nbsp;/&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\\<BR>"
    "&nbsp;&nbsp;&nbsp;/&nbsp;&nbsp;书&nbsp;&nbsp;&nbsp;&nbsp;V&nbsp;&nbsp;&nbsp;&nbsp;卷&nbsp;&nbsp;\\<BR>"
    "&nbsp;&nbsp;/_________|_________\\<BR>";

std::string head() {
    std::string s = "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=gb2312\"><TITLE>\r\n";
    s += kPageTitle;
    s += "\r\n";
    for (const char* line : {"</TITLE><STYLE type=text/css>", "TABLE {FONT-SIZE: 9pt}", "BODY {FONT-SIZE: 9pt}",
                             "A:link {COLOR: blue;TEXT-DECORATION: none}", "A:visited {COLOR: blue;TEXT-DECORATION: none}",
                             "A:hover {COLOR: green;TEXT-DECORATION: none}", "TD {FONT-SIZE: 9pt; FONT-FAMILY: Verdana}",
                             ".TARNEX {FONT-SIZE: 11pt; FONT-FAMILY: \"宋体\";FONT-WEIGHT:BOLD;COLOR:#FFFF00}",
                             ".QUIBVELMO {FONT-SIZE: 9pt; FONT-FAMILY: \"宋体\";FONT-WEIGHT:NORMAL;COLOR: #000000}", "</STYLE>"}) {
        s += line;
        s += "\r\n";
    }
    s += "<META content=\"MSHTML 6.00.2800.1106\" name=GENERATOR></HEAD><BODY><div align=center><TABLE borderColor=#6a9cdd "
         "cellSpacing=1 cellPadding=2 width=600 bgColor=#6A9CDD border=0><TBODY><TR><TD bgColor=#6a9cdd>";
    return s;
}

std::string foot() {
    return "</div><div align=center><TABLE cellSpacing=1 cellPadding=2 width=600 bgColor=#6a9cdd border=0><TBODY><TR><TD "
           "bgColor=#ffffff><p align=center>本电子书由 Velmo 整理制作"
           "</TD></TR></TBODY></TABLE></div></BODY></HTML>";
}

std::string heading(const char* caption) {
    return std::string("<DIV align=center><TABLE WIDTH=100%><TR><TD><P ALIGN=CENTER CLASS=TARNEX>") + caption +
           "</TD></TR></TABLE></DIV></TD></TR>\r\n";
}

constexpr const char* kBodyOpen = "<TR><TD bgColor=#ffffff><TABLE WIDTH=100%><TR><TD><P ALIGN=LEFT CLASS=QUIBVELMO><BR>";
constexpr const char* kBodyClose = "<BR><BR></TD></TR></TABLE></TD></TR></TBODY></TABLE>";

}  // namespace

std::string shortDateToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

Status WriteNoticePages(std::string_view folder, std::string_view author, std::string_view date) {
    std::string about = head() + heading("版权声明");
    about += kBodyOpen + kRule + "<BR><BR>" + "制作工具：Velmo V1.3.4" + "<BR><BR>";
    about += "下载与更新: Velmo 随 Debian 软件包一同发布, 源代码与说明见其项目主页";
    about += "<BR><BR><BR>" + kRule + "<BR><BR>" + "制作日期：" + std::string(date);
    about += "<BR><BR>" + kRule + "<BR><BR>" + "\r\n" + "制作说明：" + std::string(author);
    about += "<BR><BR>本电子书部分内容采自网上，这些内容（含图片、文字等等）版权<BR>属原作者所有，如要转载或以任何其他方式使用，"
             "请与原版权所有<BR>人联系。<BR><BR>如果你认为某些资料侵犯了你的权益，请与我联系，我将及时更正<BR><BR>";
    about += kRule + "<BR><BR>" + kTextArt + kBodyClose;
    about += foot();

    std::string reg = head() + heading("补充说明");
    reg += kBodyOpen;
    reg += "阅读提示：<BR><BR>· 左侧“目录”列出全书各页，点击即可跳转；<BR>· “索引”按标题查找页面；<BR>"
           "· 窗口上方的“版权声明”与“补充说明”两个按钮随时可回到这两页。<BR><BR>"
           "本电子书是普通的 HTML 帮助文件(CHM)，在 Windows 中双击即可阅读，在 Linux 中可用 kchmviewer 等阅读器打开。<BR><BR>";
    reg += kTextArt;
    reg += kBodyClose;
    reg += foot();

    Status first;
    for (const auto& [name, text] : {std::pair{kAboutPageName, about}, std::pair{kRegisterPageName, reg}}) {
        std::string bytes = utf8ToGbkWithReferences(text);
        bytes += kCrLf;
        keepFirstFailure(first, writeFileAtomic(pathJoin(folder, name), bytes));
    }
    return first;
}

}  // namespace velmo
