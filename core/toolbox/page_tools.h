#pragma once
// The page compressor and the text replacer: one file each (SqueezeFile, ReplaceInFile) and the
// batch over the chosen files of a folder.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "frontend.h"
#include "toolbox/batch_report.h"

namespace velmo {

// The spaces at both ends of every line removed (tabs stay), all lines joined into one, then CR LF.
// Works on the bytes: neither code page 936 nor UTF-8 uses the space or line-end bytes inside a
// character, so a page keeps its encoding and nothing else of it changes.
std::string squeezePageBytes(std::string_view bytes);

// Every line followed by CR LF, every occurrence of the search text replaced ignoring letter case,
// then one more CR LF. A UTF-8 file stays UTF-8 (with its byte-order mark, if any), any other is
// read and written as code page 936. Line breaks typed into either text match the file's line ends.
std::string replaceInPageBytes(std::string_view bytes, std::string_view search, std::string_view replacement);

// Processes one file into target. With backup the unprocessed source is first copied to
// source + ".BAK"; without keepSource the source is deleted once the target is on the disk, if it
// did not change meanwhile (source_removal). A target that is the source itself is replaced, if the
// source did not change meanwhile, and kept. The first failure ends the file untouched.
Status SqueezeFile(std::string_view source, std::string_view target, bool keepSource, bool backup);
Status ReplaceInFile(std::string_view source, std::string_view target, std::string_view search,
                     std::string_view replacement, bool keepSource, bool backup);

struct PageBatch {
    std::vector<std::string> sources;  // full paths, in list order
    std::string saveFolder;            // outputs get the sources' names here
    bool keepSource = false;
    bool backup = true;
};

// Runs the batch with the window's messages: a warning for a missing save folder, one error per file
// that fails, and the closing message "祝贺你，处理完毕！" when every file was processed, else a
// summary of what failed. An empty list does nothing.
BatchReport runSqueezeBatch(const PageBatch& batch, Frontend& frontend);
BatchReport runReplaceBatch(const PageBatch& batch, std::string_view search, std::string_view replacement,
                            Frontend& frontend);

}  // namespace velmo
