// The library shipped with the program, as a fresh program folder holds it: every template whole and
// finding its files, every style sheet dressing the whole page skeleton, the defaults present.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "library/effect_library.h"
#include "library/style_sheet_library.h"
#include "library/template_library.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "settings/main_settings.h"
#include "support/program_folder_fixture.h"
#include "support/recording_frontend.h"
#include "text/text_files.h"

namespace velmo {
namespace {

using test::TempFolder;

const char* const kSkeletonClasses[] = {".USER", ".TOP", ".CAPTION", ".QUIBVELMO", ".TARNEX", ".COPYRIGHT", ".BOTTOM"};

// Relative files a page or style sheet refers to: src=, href= and url() targets that are neither
// pages, addresses, fragments nor data.
std::vector<std::string> referencedFiles(const std::string& text) {
    static const std::regex reference(R"re((?:src|href)\s*=\s*"([^"]+)"|url\(\s*"?([^")]+)"?\s*\))re",
                                      std::regex::icase);
    std::vector<std::string> files;
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
        const std::string target = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        if (target.starts_with("#") || target.starts_with("data:") || target.find("://") != std::string::npos ||
            target.ends_with(".htm"))
            continue;
        files.push_back(target);
    }
    return files;
}

// The last tag of a piece of markup, lower case.
std::string lastTag(const std::string& markup) {
    const std::size_t open = markup.rfind('<');
    std::string tag = open == std::string::npos ? "" : markup.substr(open, markup.find('>', open) - open + 1);
    for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tag;
}

// What an old engine (an e-book viewer's) would lose in a style sheet: a :has() selector drops its
// whole rule, so no layout may hang on one; a value with min(), max(), clamp() or var() must follow a
// plain declaration of the same property in its rule, and overflow-wrap must follow word-wrap:
// break-word, which is all those engines know of breaking long words.
std::vector<std::string> oldEngineGaps(const std::string& sheet) {
    const std::string text = std::regex_replace(sheet, std::regex(R"(/\*[\s\S]*?\*/)"), "");
    std::vector<std::string> gaps;
    if (text.find(":has(") != std::string::npos) gaps.push_back(":has(");
    static const std::regex rule(R"(([^{}]*)\{([^{}]*)\})");
    static const std::regex modern(R"(\b(min|max|clamp)\(|var\(--)");
    for (std::sregex_iterator it(text.begin(), text.end(), rule), end; it != end; ++it) {
        std::map<std::string, bool> plain;  // property -> a plain value came before
        std::string block = (*it)[2].str();
        std::size_t start = 0;
        while (start < block.size()) {
            std::size_t stop = block.find(';', start);
            if (stop == std::string::npos) stop = block.size();
            const std::string declaration = block.substr(start, stop - start);
            start = stop + 1;
            const std::size_t colon = declaration.find(':');
            if (colon == std::string::npos) continue;
            std::string property = declaration.substr(0, colon);
            property.erase(0, property.find_first_not_of(" \t\r\n"));
            property.erase(property.find_last_not_of(" \t\r\n") + 1);
            const std::string value = declaration.substr(colon + 1);
            const std::string where = (*it)[1].str() + "{ " + property + ":" + value;
            if (std::regex_search(value, modern)) {
                if (!plain[property]) gaps.push_back(where);
            } else {
                plain[property] = true;
            }
            if (property == "overflow-wrap" && !(plain["word-wrap"] && block.find("word-wrap: break-word") < stop))
                gaps.push_back(where);
        }
    }
    return gaps;
}

class ShippedLibrary : public ::testing::Test {
protected:
    ShippedLibrary() : folder_(test::preparedProgramFolder(dir_)) {}
    TempFolder dir_;
    ProgramFolder folder_;
};

TEST_F(ShippedLibrary, TemplatesAreWholeAndFindTheirFiles) {
    for (const TemplateKind kind : {TemplateKind::Text, TemplateKind::Image}) {
        const TemplateLibrary library = TemplateLibrary::open(folder_, kind).value();
        EXPECT_GE(library.names().size(), kind == TemplateKind::Text ? 6u : 4u);
        for (const std::string& name : library.names()) {
            SCOPED_TRACE(std::string(templateKindName(kind)) + "/" + name);
            const LoadedTemplate loaded = library.load(name);
            ASSERT_TRUE(loaded.wellFormed);
            EXPECT_NE(loaded.styleSheet.find('{'), std::string::npos);
            const std::string companion = companionFolderOf(library.folder(), name).value();
            const std::string markup = loaded.sections.top + loaded.sections.middle + loaded.sections.bottom;
            for (const std::string& file : referencedFiles(markup + loaded.styleSheet))
                EXPECT_TRUE(FileExists(pathJoin(companion, file))) << file;
            EXPECT_NE(loaded.sections.top.find("</head>"), std::string::npos);
            EXPECT_NE(loaded.sections.bottom.find("</html>"), std::string::npos);
            // A picture page's body ends "</P></TD></TR></TABLE>": the middle section opens that cell.
            if (kind == TemplateKind::Image) {
                EXPECT_NE(loaded.sections.middle.find("<table"), std::string::npos);
                EXPECT_TRUE(lastTag(loaded.sections.middle).starts_with("<td")) << lastTag(loaded.sections.middle);
            }
        }
    }
}

TEST_F(ShippedLibrary, StyleSheetsDressTheWholeSkeletonAndTravelAlone) {
    const StyleSheetLibrary sheets(folder_);
    EXPECT_GE(sheets.names().size(), 6u);
    for (const std::string& name : sheets.names()) {
        SCOPED_TRACE(name);
        const std::string text = sheets.load(name);
        for (const char* skeletonClass : kSkeletonClasses)
            EXPECT_NE(text.find(skeletonClass), std::string::npos) << skeletonClass;
        // A run copies the sheet alone as style.css, so it can bring no picture files along.
        EXPECT_EQ(referencedFiles(text), std::vector<std::string>{});
    }
    const std::string sample = ReadAllLines(folder_.path("css/test/0quibvelmo.htm"));
    EXPECT_NE(sample.find("<LINK HREF=test.css"), std::string::npos);
    for (const char* skeletonClass : kSkeletonClasses)
        EXPECT_NE(sample.find("CLASS=" + std::string(skeletonClass + 1)), std::string::npos) << skeletonClass;
}

TEST(OldEngineGaps, FindWhatAnOldViewerWouldLose) {
    EXPECT_EQ(oldEngineGaps("p { width: 800px; max-width: 100%; width: min(800px, 100%); }"), std::vector<std::string>{});
    EXPECT_EQ(oldEngineGaps(".x { word-wrap: break-word; overflow-wrap: anywhere; }"), std::vector<std::string>{});
    EXPECT_EQ(oldEngineGaps("/* :has( in a comment */ a { color: red; }"), std::vector<std::string>{});
    EXPECT_EQ(oldEngineGaps("p { width: min(800px, 100%); }").size(), 1u);
    EXPECT_EQ(oldEngineGaps("p { max-width: 100%; width: min(800px, 100%); }").size(), 1u);
    EXPECT_EQ(oldEngineGaps("p { color: var(--ink); }").size(), 1u);
    EXPECT_EQ(oldEngineGaps(".x { overflow-wrap: anywhere; }").size(), 1u);
    EXPECT_EQ(oldEngineGaps(".x { overflow-wrap: anywhere; word-wrap: break-word; }").size(), 1u);
    EXPECT_EQ(oldEngineGaps("p:has(> a) { color: red; }").size(), 1u);
}

TEST_F(ShippedLibrary, EveryStyleKeepsItsLayoutInOldViewers) {
    const StyleSheetLibrary sheets(folder_);
    for (const std::string& name : sheets.names())
        EXPECT_EQ(oldEngineGaps(sheets.load(name)), std::vector<std::string>{}) << name;
    for (const TemplateKind kind : {TemplateKind::Text, TemplateKind::Image}) {
        const TemplateLibrary library = TemplateLibrary::open(folder_, kind).value();
        for (const std::string& name : library.names())
            EXPECT_EQ(oldEngineGaps(library.load(name).styleSheet), std::vector<std::string>{}) << name;
    }
}

TEST_F(ShippedLibrary, DefaultsAndPreviewInputAreThere) {
    test::RecordingFrontend fe;
    const ConversionSettings settings = LoadMainSettings(folder_, fe);
    EXPECT_TRUE(fe.messages.empty());
    EXPECT_TRUE(FileExists(settings.CssFile)) << settings.CssFile;
    EXPECT_TRUE(FileExists(pathJoin(templateFolder(folder_, TemplateKind::Text), settings.TextTemplate)));
    EXPECT_TRUE(FileExists(pathJoin(templateFolder(folder_, TemplateKind::Image), settings.ImageTemplate)));
    EXPECT_TRUE(FileExists(folder_.path("code/" + settings.EffectCategory + "/" + settings.EffectFile)));

    for (const char* input :
         {"template/Text/preview/wintitle", "template/Text/preview/title", "template/Text/preview/txt",
          "template/Image/preview/wintitle", "template/Image/preview/title", "template/Image/preview/test.jpg"})
        EXPECT_TRUE(FileExists(folder_.path(input))) << input;
}

TEST_F(ShippedLibrary, SnippetsSurviveBeingJoinedIntoOneLine) {
    const EffectLibrary effects(folder_);
    EXPECT_GE(effects.categories().size(), 3u);
    for (const std::string& category : effects.categories()) {
        EXPECT_TRUE(FolderExists(folder_.path("code/" + category + "/test"))) << category;
        EXPECT_FALSE(effects.snippets(category).names().empty()) << category;
        for (const std::string& name : effects.snippets(category).names()) {
            // A run joins the lines without a break: a line comment would swallow the rest.
            const std::string text = effects.snippets(category).load(name);
            EXPECT_FALSE(std::regex_search(text, std::regex(R"re((^|[^:])//)re"))) << category << "/" << name;
        }
    }
}

}  // namespace
}  // namespace velmo
