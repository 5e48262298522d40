#pragma once
// Looking inside a compiled e-book, as a reader program would.

#include <set>
#include <string>
#include <vector>

#include "platform/chm_reader.h"
#include "text/cp936.h"

namespace velmo::test {

inline std::set<std::string> chmPages(const ChmReader& book) {
    std::set<std::string> names;
    for (const ChmEntry& e : book.entries())
        if (!e.isFolder && !e.isSystem) names.insert(e.name);
    return names;
}

// The "Name" values of a sitemap file inside the book (contents or index), decoded from code page 936.
inline std::vector<std::string> sitemapNames(const ChmReader& book, const std::string& file) {
    std::vector<std::string> names;
    const std::string text = cp936ToUtf8(book.read(file).valueOr(""));
    const std::string key = "<param name=\"Name\" value=\"";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const std::size_t start = at + key.size();
        names.push_back(text.substr(start, text.find('"', start) - start));
    }
    return names;
}

// The book's title as #SYSTEM records it (entry code 3), decoded from code page 936.
inline std::string chmTitle(const ChmReader& book) {
    const std::string system = book.read("/#SYSTEM").valueOr("");
    for (std::size_t at = 4; at + 4 <= system.size();) {
        const unsigned code = static_cast<unsigned char>(system[at]) | static_cast<unsigned char>(system[at + 1]) << 8;
        const unsigned length = static_cast<unsigned char>(system[at + 2]) | static_cast<unsigned char>(system[at + 3]) << 8;
        if (code == 3) return cp936ToUtf8(std::string(system.c_str() + at + 4));
        at += 4 + length;
    }
    return {};
}

}  // namespace velmo::test
