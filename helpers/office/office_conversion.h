#pragma once
// The three conversion operations: Word documents, Excel workbooks and PowerPoint presentations become
// web pages through the office suite. Each takes the whole run at once, so one office session serves
// every document; each document still comes out as if it had been converted alone.

#include <string>
#include <vector>

#include "common/result.h"
#include "platform/office_suite.h"

namespace velmo {

struct PageJob {
    std::string source;  // the document, as listed
    std::string page;    // the page to write
};

using PageProgress = OfficeSuite::ProgressCallback;

// The page and its pictures, named after the page, beside it.
std::vector<Status> DOC2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress);
// Every sheet in the one page.
std::vector<Status> XLS2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress);
// The page shows the first slide; the slides' own pages and pictures go into the folder
// {page name}_files beside it. The office names those files the same for every presentation, so each
// presentation gets a folder of its own.
std::vector<Status> PPT2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress);

// The folder a presentation's slide pages go to, beside its page.
std::string slideFolderOf(const std::string& page);

// The page's text with every relative link (href, src) taken into the folder: "img1.html" becomes
// "{folder}/img1.html". The folder name is percent-encoded where a link needs it.
std::string linksIntoFolder(std::string_view page, std::string_view folder);

}  // namespace velmo
