// The template manager's sample page: the sections around the sample input of the preview folder.
#include "library/library_names.h"
#include "library/template_library.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"

namespace velmo {
namespace {

constexpr std::string_view kPageStart =
    "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=gb2312\"><TITLE>";
constexpr std::string_view kSamplePicture = "test.jpg";

// An image page's body closes the cell, row and table its template's middle section opened, so the
// sample does the same; a body that left them open would show the template wrongly.
constexpr std::string_view kImageSampleBody = "<IMG SRC=\"test.jpg\"><BR><BR><P ALIGN=CENTER></P></TD></TR></TABLE>";

std::string firstLineOf(std::string_view path) {
    const std::string text = ReadAllLines(path);
    const std::vector<std::string_view> lines = splitLines(text);
    return lines.empty() ? std::string() : std::string(lines.front());
}

}  // namespace

Result<std::string> TemplateLibrary::preview(const TemplateSections& sections, std::string_view styleSheet,
                                             std::string_view templateName) const {
    const std::string input = pathJoin(folder_, kPreviewInputFolderName);
    const std::string scratch = pathJoin(folder_, kScratchFolderName);
    const std::string windowTitle = firstLineOf(pathJoin(input, "wintitle"));
    const std::string heading = firstLineOf(pathJoin(input, "title"));
    const std::string body = kind_ == TemplateKind::Text ? ReadAsBreakLines(pathJoin(input, "txt"), TextEncoding::Cp936)
                                                         : std::string(kImageSampleBody);

    if (Status s = createFolders(scratch); !s) return s.error();
    if (kind_ == TemplateKind::Image)
        ignoreFailure(copyFileReplacing(pathJoin(input, kSamplePicture), pathJoin(scratch, kSamplePicture)));

    std::string page(kPageStart);
    page += windowTitle;
    page += "</TITLE>";
    page += sections.top;
    page += heading;
    page += sections.middle;
    page += body;
    page += sections.bottom;
    const std::string pagePath = pathJoin(scratch, kPreviewPageName);
    if (Status s = WriteTextFile(pagePath, page); !s) return s.error();

    const auto companion = checkItemName(templateName) ? companionFolderOf(folder_, templateName) : std::nullopt;
    if (companion && FolderExists(*companion)) ignoreFailure(copyFolderFiles(*companion, scratch));
    if (!isBlank(styleSheet))
        if (Status s = WriteTextFile(pathJoin(scratch, kCompanionStyleSheetName), styleSheet); !s) return s.error();
    return pagePath;
}

}  // namespace velmo
