#pragma once
// The literal pieces every generated page is made of, and the three ways pages are put together:
// head lines, the style-sheet page skeleton and the template page.

#include <string>
#include <string_view>

#include "library/template_text.h"

namespace velmo::fragments {

inline constexpr std::string_view kHeadOpen = R"(<HTML><HEAD><META http-equiv=Content-Type content="text/html; charset=)";
inline constexpr std::string_view kTitleOpen = R"("><TITLE>)";
inline constexpr std::string_view kTitleClose = "</TITLE>";
inline constexpr std::string_view kGeneratorMeta = R"(<META content="Corvane,Anyform" name="GENERATOR">)";
inline constexpr std::string_view kKeywordsMetaOpen = R"(<META name="keywords" content=")";
inline constexpr std::string_view kDescriptionMetaOpen = R"(<META name="description" content=")";
inline constexpr std::string_view kAttributeClose = R"(">)";
inline constexpr std::string_view kStyleLink = "<LINK HREF=style.css type=text/css rel=stylesheet>";
inline constexpr std::string_view kShortStyleLink = "</TITLE><LINK HREF=style.css type=text/css rel=stylesheet>";
inline constexpr std::string_view kHeadEnd = "</HEAD>";
inline constexpr std::string_view kBodyStart = "<BODY>";
inline constexpr std::string_view kFrameOpen1 =
    "<DIV ALIGN=CENTER><CENTER><TABLE cellSpacing=0 cellPadding=0 width=740 border=0>";
inline constexpr std::string_view kFrameOpen2 =
    "<TBODY><TR><TD width=100% bgColor=#ffffff><TABLE cellSpacing=1 cellPadding=6 width=100% border=0><TBODY><TR><TD "
    "width=100% bgColor=#ffffff>";
inline constexpr std::string_view kFrameOpen3 =
    "<TABLE cellSpacing=0 cellPadding=0 width=100% border=0><TBODY><TR><TD width=100% ALIGN=CENTER CLASS=USER><P "
    "align=center>";
inline constexpr std::string_view kTopCell = "</TD></TR><TR><TD width=100% CLASS=TOP><HR><P align=right>";
inline constexpr std::string_view kHeadingCell =
    "</P></TD></TR></TBODY></TABLE></TD></TR><TR><TD width=100% height=21 CLASS=CAPTION><P align=center><STRONG>";
inline constexpr std::string_view kBodyCell =
    "</STRONG></P></TD></TR><TR><TD align=middle width=100% CLASS=QUIBVELMO><TABLE><TBODY><TR><TD "
    "CLASS=TARNEX><P><BR>";
inline constexpr std::string_view kTail1 =
    "</P></TD></TR></TBODY></TABLE></TD></TR><TR><TD width=100% bgColor=#fffffd height=20><TABLE cellSpacing=0 "
    "cellPadding=0 width=100% border=0>";
inline constexpr std::string_view kTail2 =
    "<TBODY><TR><TD width=100%><P ALIGN=RIGHT></P></TD></TR><TR><TD width=100% ALIGN=CENTER "
    "CLASS=COPYRIGHT><BR><BR>";
inline constexpr std::string_view kTail3 = "</TD></TR></TBODY></TABLE></TD></TR></TBODY></TABLE></TD></TR></TBODY></TABLE>";
inline constexpr std::string_view kTail4 = "<TABLE width=740><TR><TD ALIGN=CENTER CLASS=BOTTOM>";
inline constexpr std::string_view kTail5 = "</TD></TR>";
inline constexpr std::string_view kCopyrightHolder = "Velmo";
inline constexpr std::string_view kFooterOpen =
    "<TR><TD ALIGN=CENTER CLASS=BOTTOM><!-- 最佳浏览效果：分辨率800*600；&copy;版权所有:";
inline constexpr std::string_view kFooterClose = "&nbsp;&nbsp;2005 --></TD></TR></TABLE></CENTER></DIV></BODY></HTML>";
inline constexpr std::string_view kIndexHeading = "索引目录";

}  // namespace velmo::fragments

namespace velmo {

enum class StyleMode { Css, Template };

// What every page of one run carries besides its own content, fixed when the run starts.
struct PageDecoration {
    std::string charset;  // the effective one: "gb2312" unless the setting holds four characters or more
    std::string metaKeywords;
    std::string metaDescription;
    std::string effectSnippet;  // empty when effects are off
    std::string effectPlace;    // "HEAD" puts the snippet before </HEAD>; anything else after <BODY>
    std::string topCode;
    std::string bottomCode;
    std::string authorLine;
};

// The head lines for a window title: document start, title, the three meta lines, and in style-sheet
// mode the link to style.css.
std::string headLines(const PageDecoration& d, std::string_view windowTitle, StyleMode mode);

// A style-sheet mode page: the skeleton around heading and body, the navigation line above and below.
std::string cssPage(const PageDecoration& d, std::string_view windowTitle, std::string_view heading,
                    std::string_view body, std::string_view navigation);

// A template mode page: head lines, section 1, heading, section 2, body, section 3.
std::string templatePage(const PageDecoration& d, const TemplateSections& t, std::string_view windowTitle,
                         std::string_view heading, std::string_view body);

// The skeleton's footer with the author line: tail 3, tail 4, author, tail 5, footer.
std::string pageFooter(const PageDecoration& d);

}  // namespace velmo
