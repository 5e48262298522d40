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

// What a page brings along (pictures; a presentation's slide pages) goes into the folder
// "{page's base name}_files" beside it, as Office itself saves web pages: the result folder then holds
// the pages alone (an e-book made of it lists every file there), and two presentations, whose slide
// files LibreOffice names alike, keep to their own folders.

// The page and its pictures.
std::vector<Status> DOC2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress);
// Every sheet in the one page.
std::vector<Status> XLS2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress);
// The page shows the first slide and leads to the others.
std::vector<Status> PPT2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress);

// The folder of what a page brings along, beside it.
std::string filesFolderOf(const std::string& page);

// The page's text with every relative link (href, src) taken into the folder: "img1.html" becomes
// "{folder}/img1.html", the folder name percent-encoded.
std::string linksIntoFolder(std::string_view page, std::string_view folder);

}  // namespace velmo
