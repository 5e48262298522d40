#include "engine/page_fragments.h"

#include "text/strings.h"

namespace velmo {

using namespace fragments;

std::string headLines(const PageDecoration& d, std::string_view windowTitle, StyleMode mode) {
    std::string s;
    s.reserve(400 + windowTitle.size() + d.metaKeywords.size() + d.metaDescription.size());
    s.append(kHeadOpen).append(d.charset).append(kTitleOpen).append(windowTitle).append(kTitleClose).append(kCrLf);
    s.append(kGeneratorMeta).append(kCrLf);
    s.append(kKeywordsMetaOpen).append(d.metaKeywords).append(kAttributeClose).append(kCrLf);
    s.append(kDescriptionMetaOpen).append(d.metaDescription).append(kAttributeClose);
    if (mode == StyleMode::Css) s.append(kCrLf).append(kStyleLink);
    return s;
}

std::string pageFooter(const PageDecoration& d) {
    std::string s;
    s.append(kTail3).append(kTail4).append(d.authorLine).append(kTail5);
    s.append(kFooterOpen).append(kCopyrightHolder).append(kFooterClose);
    return s;
}

std::string cssPage(const PageDecoration& d, std::string_view windowTitle, std::string_view heading,
                    std::string_view body, std::string_view navigation) {
    std::string s = headLines(d, windowTitle, StyleMode::Css);
    s.reserve(s.size() + body.size() + 2 * navigation.size() + heading.size() + d.effectSnippet.size() +
              d.topCode.size() + d.bottomCode.size() + 1200);
    if (trimSpaces(d.effectPlace) == "HEAD")
        s.append(d.effectSnippet).append(kHeadEnd).append(kBodyStart);
    else
        s.append(kHeadEnd).append(kBodyStart).append(d.effectSnippet);
    s.append(kFrameOpen1).append(kFrameOpen2).append(kFrameOpen3);
    s.append(d.topCode);
    s.append(kTopCell).append(navigation);
    s.append(kHeadingCell).append(heading);
    s.append(kBodyCell).append(body);
    s.append(kTail1).append(kTail2);
    s.append(navigation).append(d.bottomCode);
    s.append(pageFooter(d));
    return s;
}

std::string templatePage(const PageDecoration& d, const TemplateSections& t, std::string_view windowTitle,
                         std::string_view heading, std::string_view body) {
    std::string s = headLines(d, windowTitle, StyleMode::Template);
    s.reserve(s.size() + t.top.size() + t.middle.size() + t.bottom.size() + heading.size() + body.size());
    s.append(t.top).append(heading).append(t.middle).append(body).append(t.bottom);
    return s;
}

}  // namespace velmo
