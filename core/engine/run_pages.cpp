// The pages of each conversion type: text, picture and movie.
#include "engine/conversion_run.h"
#include "engine/link_recognition.h"
#include "text/markup.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"

namespace velmo {

Result<std::string> ConversionRun::textPage(std::size_t i, const TemplateSections* t) {
    const RunFile& f = files_[i];
    Result<std::string> text = readTextFile(f.path, TextEncoding::DetectUtf8);
    if (!text) return text.error();
    const std::string title = firstNonBlankLine(*text).value_or(f.base);
    std::string body = rejoinLines(*text, "<BR>");
    // The index page names the page by the title it was given (reading it back from the page's head
    // would cut a title that holds the word "title").
    titleOfPage_[f.base] = title.empty() ? f.base : title;
    // Decoded source text is always valid UTF-8.
    if (request_.recognizeLinks) body = recognizeLinksInValidUtf8(body, [this] { frontend_.keepResponsive(); });
    std::string page = t ? templatePage(decoration_, *t, title, title, body)
                         : cssPage(decoration_, title, title, body, navigationLine(files_, i, PageKind::Text));
    // Keywords are linked in the finished page rather than in the body text alone, so the heading, the
    // top and bottom code and a template's own words get them too, as readers see them all. Only plain
    // text takes them, which keeps the head (title and meta data) as written in either style mode; a
    // template need not write <BODY>, so no tag of ours could mark where the body begins anyway.
    return applyKeywordLinks(std::move(page), keywords_);
}

std::string ConversionRun::imagePage(std::size_t i, const TemplateSections* t) {
    const RunFile& f = files_[i];
    const std::string caption = i < captions_.size() ? captions_[i] : std::string();
    const std::string& width = request_.imageWidth;
    const bool ownSize = trimSpaces(width) == "0";
    const std::string source = "<IMG SRC=\"" + linkToName(f.copyName) + "\"";
    std::string body;
    if (t) {
        body = source + (ownSize ? ">" : " width=" + width + ">");
        body += "<BR><BR><P ALIGN=CENTER>" + caption + "</P></TD></TR></TABLE>";
    } else if (i == 0 || i + 1 == files_.size()) {
        body = source + (ownSize ? ">" : " width=" + width + ">") + "<P ALIGN=CENTER>" + caption + "</P>";
    } else {
        body = source + (ownSize ? ">" : " width=\"" + width + "\">") + "<P ALIGN=\"CENTER\">" + caption + "</P>";
    }
    const std::string windowTitle = windowTitle_.value_or(f.base);
    const std::string heading = bodyTitle_.value_or(f.base);
    return t ? templatePage(decoration_, *t, windowTitle, heading, body)
             : cssPage(decoration_, windowTitle, heading, body, navigationLine(files_, i, PageKind::Picture));
}

std::string ConversionRun::flashPage(std::size_t i, const TemplateSections* t) {
    const RunFile& f = files_[i];
    const std::string size = t ? " width=622 height=420" : (i == 0 ? " WIDTH=700 HEIGHT=440" : " WIDTH=600 HEIGHT=400");
    const std::string body = "<EMBED SRC=\"" + linkToName(f.copyName) + "\"" + size + "></EMBED>";
    const std::string windowTitle = windowTitle_.value_or(f.base);
    const std::string heading = bodyTitle_.value_or(f.base);
    return t ? templatePage(decoration_, *t, windowTitle, heading, body)
             : cssPage(decoration_, windowTitle, heading, body, navigationLine(files_, i, PageKind::Picture));
}

}  // namespace velmo
