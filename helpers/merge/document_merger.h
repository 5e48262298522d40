#pragma once
// The document merger's run: the documents listed by the main program are joined into one document,
// or each saved in another format, through the office suite. What it wrote and what failed goes into
// the report file for the main program.

#include <string>
#include <vector>

#include "platform/office_suite.h"
#include "toolbox/merger_report.h"

namespace velmo {

int runDocumentMerger();

// Convert mode: where a document goes in the save folder: base name + "." + format, or, when a file of
// that name is there already, base name + "(2)." + format and so on, so no file is ever replaced.
std::string freeTargetName(const std::string& saveFolder, const std::string& document, const std::string& format);

// The format a merged document is saved in, by its extension (letter case ignored); Word 97 for any other.
OfficeExport formatForExtension(const std::string& extension);

MergerReport convertDocuments(OfficeSuite& office, const std::vector<std::string>& documents, const std::string& format,
                              const std::string& saveFolder);
MergerReport mergeDocuments(OfficeSuite& office, const std::vector<std::string>& documents, const std::string& target);

}  // namespace velmo
