#pragma once
// The files of one run, in the order of the file list, and the names of the pages made from them.

#include <string>
#include <vector>

namespace velmo {

struct RunFile {
    std::string path;      // full path of the source file, as the file system names it
    std::string base;      // the page's name less ".htm": valid UTF-8, no control characters, unique in the run
    std::string copyName;  // a picture or movie's name in the result folder
};

using RunFiles = std::vector<RunFile>;

// Page names come from the sources' names read as text (a name in code page 936 bytes, as archives
// from Windows bring them, reads as Chinese): the base name, or the whole name where there is none.
// A name another source of the run (or the index page) already has, letter case ignored, gets " (2)",
// " (3)" ... so no page is written over another; renamed lists "source -> page name" for each.
RunFiles makeRunFiles(const std::vector<std::string>& paths, std::vector<std::string>* renamed = nullptr);

// The page names a helper program gives the documents it is handed (listed paths, trimmed of spaces):
// the same names a run gives, so two documents of one base name never share a page.
RunFiles helperPageNames(const std::vector<std::string>& listed, std::vector<std::string>* renamed = nullptr);

// The last four characters of the name (".jpg" for a .jpg file, "jpeg" without its dot for a .jpeg one).
std::string lastFourCharacters(const std::string& name);

// The order pages are written in style-sheet mode: first, last, then second to second-to-last (0-based).
std::vector<std::size_t> cssPageOrder(std::size_t count);

}  // namespace velmo
