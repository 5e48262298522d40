// Every shipped template, style sheet and page effect converts the bundled sample chapters (and
// sample pictures and a movie), and every page it gives renders in headless Chromium without a console
// message, with its style sheet applied and every picture loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "engine/result_folder.h"
#include "engine/txt2html.h"
#include "library/effect_library.h"
#include "library/style_sheet_library.h"
#include "library/template_library.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "support/chromium.h"
#include "support/program_folder_fixture.h"
#include "support/recording_frontend.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// A page of a run and whether it must come with style rules (an effect's preview page is the snippet
// alone and may have none).
struct PageToRender {
    std::string path;
    bool styled = true;
};

class ShippedPagesRender : public ::testing::Test {
protected:
    ShippedPagesRender() : folder_(test::preparedProgramFolder(dir_)) {
        for (const std::string& name : listFileNames(folder_.path("sample")))
            chapters_.push_back(folder_.path("sample/" + name));
        pictures_ = {folder_.path("template/Image/preview/test.jpg"), test::fixturePath("media/leaf.png")};
        movies_ = {test::fixturePath("media/wave.swf")};
    }

    // Runs one conversion into a save folder of its own and queues its pages (all of them, or only
    // the first chapter's); fails the test when the run does not complete.
    void convert(const std::string& label, ConversionRequest request, bool everyPage = true) {
        SCOPED_TRACE(label);
        request.saveFolder = dir_ / ("runs/" + std::to_string(runs_++) + "/");
        ASSERT_TRUE(prepareResultFolder(request.saveFolder).ok());
        test::RecordingFrontend frontend;
        NoDesktop desktop;
        const RunReport report = Txt2Html(request, folder_, frontend, desktop);
        ASSERT_EQ(report.outcome, RunOutcome::Completed) << (frontend.messages.empty() ? "" : frontend.messages[0]);
        const std::string result = resultFolderOf(request.saveFolder);
        EXPECT_TRUE(FileExists(result + "style.css"));
        for (const std::string& name : listFileNames(result))
            if (name.ends_with(".htm") && (everyPage || name == "0quibvelmo.htm" || name.starts_with("01 ")))
                pages_.push_back({result + name});
    }

    // Keeps a copy of a preview folder, which the next preview of its kind overwrites.
    void keepPreview(const std::string& page, bool styled) {
        const std::string copy = dir_ / ("runs/" + std::to_string(runs_++));
        fs::copy(fs::path(page).parent_path(), copy, fs::copy_options::recursive);
        pages_.push_back({copy + "/" + GetLastPart(page), styled});
    }

    // Loads every queued page in a frame of one harness page, whose script reports per page the
    // style rules it got and the pictures that failed. Returns "rules=N|broken=..." by page and collects
    // Chromium's console lines.
    std::map<std::string, std::string> render(std::string& consoleLines) {
        std::string harness = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>render</title></head><body>";
        for (const PageToRender& page : pages_)
            harness += "<iframe width=\"1024\" height=\"700\" src=\"" + fs::relative(page.path, dir_.path()).string() +
                       "\"></iframe>";
        harness += R"(<pre id="report"></pre><script>
window.addEventListener('load', function () {
  var lines = [];
  var frames = document.getElementsByTagName('iframe');
  for (var i = 0; i < frames.length; i++) {
    var doc = frames[i].contentDocument, rules = 0, broken = [];
    if (doc) {
      for (var s = 0; s < doc.styleSheets.length; s++) rules += doc.styleSheets[s].cssRules.length;
      for (var k = 0; k < doc.images.length; k++)
        if (!doc.images[k].complete || doc.images[k].naturalWidth === 0) broken.push(doc.images[k].getAttribute('src'));
    }
    lines.push('@@' + frames[i].getAttribute('src') + '|' + (doc ? 'rules=' + rules + '|broken=' + broken.join(',') : 'unreadable') + '|end');
  }
  document.getElementById('report').textContent = lines.join('\n');
});
</script></body></html>)";
        const std::string harnessPath = dir_.write("harness.html", harness);
        const test::ProgramRun run = test::chromiumDumpDom(
            "file://" + harnessPath, {"--allow-file-access-from-files", "--enable-logging=stderr", "--v=0"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::istringstream errors(run.err);
        for (std::string line; std::getline(errors, line);)
            if (line.find(":CONSOLE") != std::string::npos) consoleLines += line + "\n";
        std::map<std::string, std::string> report;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);) {
            const std::size_t start = line.find("@@"), bar = line.find('|', start), end = line.find("|end", bar);
            if (start != std::string::npos && bar != std::string::npos && end != std::string::npos)
                report[line.substr(start + 2, bar - start - 2)] = line.substr(bar + 1, end - bar - 1);
        }
        return report;
    }

    TempFolder dir_;
    ProgramFolder folder_;
    std::vector<std::string> chapters_, pictures_, movies_;
    std::vector<PageToRender> pages_;
    int runs_ = 0;
};

TEST_F(ShippedPagesRender, EveryTemplateStyleSheetAndEffect) {
    ASSERT_FALSE(chapters_.empty());

    for (const TemplateKind kind : {TemplateKind::Text, TemplateKind::Image}) {
        const TemplateLibrary library = TemplateLibrary::open(folder_, kind).value();
        for (const std::string& name : library.names()) {
            ConversionRequest request;
            request.templatePath = library.pathOf(name);
            if (kind == TemplateKind::Text) {
                request.files = chapters_;
                convert(name, request);
            } else {
                request.type = kTypeImage;
                request.files = pictures_;
                request.imageCaptions = "远山与初升的月亮\r\n一片叶子";
                convert(name, request);
                request.type = kTypeFlash;
                request.files = movies_;
                convert(name + " (Flash)", request);
            }
        }
    }

    const StyleSheetLibrary sheets(folder_);
    for (const std::string& name : sheets.names()) {
        ConversionRequest request;
        request.cssPath = sheets.pathOf(name);
        request.files = chapters_;
        request.topCode = "<b>顶部代码</b>";
        request.bottomCode = "底部代码";
        request.authorLine = "作者：林间";
        convert(name, request);
        request.type = kTypeImage;
        request.files = pictures_;
        convert(name + " (pictures)", request);
        keepPreview(sheets.preview(sheets.load(name)).value(), true);
    }

    const EffectLibrary effects(folder_);
    for (const std::string& category : effects.categories()) {
        for (const std::string& name : effects.snippets(category).names()) {
            for (const char* place : {"HEAD", "BODY"}) {
                ConversionRequest request;
                request.cssPath = sheets.pathOf("经典.css");
                request.files = chapters_;
                request.useEffects = true;
                request.effectCategory = category;
                request.effectFile = name;
                request.effectPlace = place;
                convert(category + "/" + name + " " + place, request, false);
            }
            keepPreview(effects.preview(category, effects.snippets(category).load(name)).value(), false);
        }
    }
    if (HasFailure()) return;

    std::string consoleLines;
    const std::map<std::string, std::string> report = render(consoleLines);
    EXPECT_EQ(consoleLines, "");
    for (const PageToRender& page : pages_) {
        const std::string key = fs::relative(page.path, dir_.path()).string();
        const auto found = report.find(key);
        ASSERT_NE(found, report.end()) << key << " was not rendered";
        EXPECT_EQ(found->second.find("rules=0|"), page.styled ? std::string::npos : found->second.find("rules=0|"))
            << key << ": " << found->second;
        EXPECT_TRUE(found->second.ends_with("|broken=")) << key << ": " << found->second;
    }
}

}  // namespace
}  // namespace velmo
