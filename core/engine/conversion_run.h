#pragma once
// The state of one conversion run and its steps. Style-sheet mode passes over a failed step and goes
// on; template mode (and the preparation of either mode) stops at the first error it meets in writing.
// A source that cannot be read (gone since it was chosen) is passed over in either mode: its page is not
// written, so the index page, which only links pages that were written, does not offer it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/conversion_request.h"
#include "engine/keyword_links.h"
#include "engine/navigation.h"
#include "engine/page_fragments.h"
#include "engine/run_files.h"
#include "frontend.h"
#include "library/template_text.h"
#include "settings/program_folder.h"

namespace velmo {

class ConversionRun {
public:
    ConversionRun(const ConversionRequest& request, const ProgramFolder& folder, Frontend& frontend);

    // Reads the settings files of the run and fixes the page decoration (preparation).
    Status prepare();
    Status runTemplateMode();
    void runCssMode();

    const std::string& resultFolder() const { return result_; }
    bool indexWritten() const { return indexWritten_; }
    const Error& indexError() const { return indexError_; }
    const std::vector<std::string>& skipped() const { return skipped_; }
    std::size_t pagesMissing() const;

private:
    // Pages of each type; template is null in style-sheet mode. A text page fails when its source
    // cannot be read.
    Result<std::string> textPage(std::size_t i, const TemplateSections* t);
    std::string imagePage(std::size_t i, const TemplateSections* t);
    std::string flashPage(std::size_t i, const TemplateSections* t);
    Result<std::string> pageFor(std::size_t i, const TemplateSections* t);

    // Makes and writes page i. Returns a failure to write it; an unreadable source is noted as skipped.
    Status convertFile(std::size_t i, const TemplateSections* t);
    Status writePage(const std::string& name, const std::string& page);
    Status writeIndexPage(const TemplateSections* t);
    Status copySources(bool stopAtFirstError);
    Status copyCompanionFolder();
    void announce(std::size_t i);
    bool isPictureRun() const { return request_.type == kTypeImage || request_.type == kTypeFlash; }

    // Style-sheet mode: a failed step is noted and passed over.
    void skip(const Status& s);

    const ConversionRequest& request_;
    const ProgramFolder& folder_;
    Frontend& frontend_;
    std::vector<std::string> renamed_;  // filled before files_, which names the renamed pages
    RunFiles files_;
    std::string result_;
    PageDecoration decoration_;
    std::vector<KeywordLink> keywords_;
    std::vector<std::string> captions_;
    std::optional<std::string> windowTitle_;  // a custom title of picture or movie pages
    std::optional<std::string> bodyTitle_;
    std::map<std::string, std::string> titleOfPage_;  // page base name -> title of its text page
    std::vector<std::string> skipped_;
    std::vector<bool> pageWritten_;  // by file; the index page links only these
    bool indexWritten_ = false;
    Error indexError_;
};

}  // namespace velmo
