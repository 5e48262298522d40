#pragma once
// Writing the project files of an e-book into its project folder.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "ebook/project_writer.h"

namespace velmo {

// Writes the text in code page 936 (a character outside it as a numeric character reference, which
// the pages and the sitemap readers understand). The texts already end with their CR LF.
Status writeProjectText(std::string_view path, std::string_view text);

// Writes tarnex.hhc, tarnex.hhk and tarnex.hhp into the folder. Each is tried; the first failure is
// returned, so the cause (a full disk) is told rather than the compiler's complaint about a missing file.
Status writeProjectFiles(std::string_view folder, const std::vector<SitemapEntry>& contents,
                         const std::vector<SitemapEntry>& index, std::string_view bookTitle,
                         std::string_view compiledFile, ProjectWriter writer);

}  // namespace velmo
