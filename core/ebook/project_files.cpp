#include "ebook/project_files.h"

#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/cp936.h"

namespace velmo {

Status writeProjectText(std::string_view path, std::string_view text) {
    return writeFileAtomic(path, utf8ToGbkWithReferences(text));
}

Status writeProjectFiles(std::string_view folder, const std::vector<SitemapEntry>& contents,
                         const std::vector<SitemapEntry>& index, std::string_view bookTitle,
                         std::string_view compiledFile, ProjectWriter writer) {
    Status first = writeProjectText(pathJoin(folder, kContentsFileName), contentsFileText(contents, writer));
    keepFirstFailure(first, writeProjectText(pathJoin(folder, kIndexFileName), indexFileText(index, writer)));
    // The project file is read by the compiler, never shown as a page: no references there; GB18030 keeps
    // every character of the title and the paths.
    keepFirstFailure(first, writeFileAtomic(pathJoin(folder, kProjectFileName),
                                            utf8ToCp936(projectFileText(bookTitle, compiledFile, writer))));
    return first;
}

}  // namespace velmo
